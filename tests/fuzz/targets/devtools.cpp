// The developer's ways in: the console's command text (cheat mode, F4) and
// the scripted input of "-input FILE" and "-input -".
//
// Console: each line of the input is put in the edit box, whose change
// lists the candidates, and accepted as Enter accepts it, over the location
// "room" of tests/fixtures/console with the game panel and the game's own
// player. A message the command shows is closed before the next line; the
// game goes back to its main menu after the input.
//
// Input: the file is loaded and checked as the game does before its window
// opens; the live timeline is read from a stream as from standard input,
// the driver's lines taken before each frame. Either is then fed to the
// running game frame by frame; its shots are asked for, not written, and a
// "close" ends the feed as it ends the run.

#include <sstream>
#include <string>

#include "FuzzTarget.h"
#include "devtools/AutoPlayerConnector.h"
#include "devtools/CheatMode.h"
#include "devtools/cCheatsWindow.h"
#include "foundation/Log.h"
#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "gamepanel/cGamePanel.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/PlayerInput.h"
#include "shell/cBuildInfo.h"
#include "shell/cInputTimeline.h"
#include "support/cGameBench.h"

namespace {

// Commands run per input.
constexpr int kConsoleCommands = 8;
// Frames the game screen may take to close.
constexpr int kLeaveFrames = 120;
// Frames a timeline is fed per input.
constexpr int kTimelineFrames = 48;

cGamePanel* ConsolePanel() {
  if (cGamePanel* panel = FindGamePanel()) return panel;
  fuzz::KeepFixturesMounted({"console/data", "panel/shared", "panel/full"});
  if (!fuzz::GamePlayer()) return nullptr;
  GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
  InstallGamePanelCreator();
  return fuzz::Bench().EnterLocation("room") ? FindGamePanel() : nullptr;
}

// Back at the main menu, so that no location runs while the process's other
// targets do.
void LeaveConsoleRoom() {
  FormsManager* forms = GetFormsManager();
  forms->ShowMainMenu();
  for (int frame = 0; frame < kLeaveFrames && (GetGameMainLocation() || forms->IsSwitching()); ++frame)
    fuzz::Bench().Step();
}

bool g_timelineClosed = false;

void NoteTimelineClose(bool) { g_timelineClosed = true; }

// `takeFrame` runs before each frame (a live timeline's exchange); false
// ends the feed.
template <class TakeFrame>
void FeedTimeline(cInputTimeline& timeline, TakeFrame takeFrame) {
  testsupport::cGameBench& bench = fuzz::Bench();
  cWin32Application* app = GetWin32Application();
  g_timelineClosed = false;
  app->SetCloseHandler(cWin32Application::CloseHandler(&NoteTimelineClose));
  for (int frame = 0; frame < kTimelineFrames && !g_timelineClosed && takeFrame(frame); ++frame) {
    timeline.Feed(frame);
    timeline.ShotsOf(frame);
    bench.Step();
  }
  app->SetCloseHandler(cWin32Application::CloseHandler());
  // Nothing the input pressed stays down for the next one.
  playerinput::MouseButton(playerinput::kLeftButton, false);
  playerinput::MouseButton(playerinput::kRightButton, false);
  for (int code = 1; code <= 255; ++code) playerinput::Key(code, false);
  playerinput::ResetClicks();
  bench.Step();
}

}  // namespace

MV_FUZZ_TARGET(console) {
  cGamePanel* panel = ConsolePanel();
  cCheatsWindow* console = panel ? panel->GetCheatsWindow() : nullptr;
  if (!console) return;
  testsupport::cGameBench& bench = fuzz::Bench();
  SetCheatMode(true);
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  for (int n = 0; n < kConsoleCommands && std::getline(lines, line); ++n) {
    console->Show();
    console->SetEditText(line);
    console->Accept();
    bench.Step();
    HideMessageBoxes();
    bench.Step();
  }
  SetCheatMode(false);
  LeaveConsoleRoom();
}

MV_FUZZ_TARGET(input_file) {
  const std::string path = fuzz::WriteScratchFile("fuzz_input.txt", data, size);
  cInputTimeline timeline;
  if (!timeline.Load(path)) return;
  FeedTimeline(timeline, [](int) { return true; });
}

MV_FUZZ_TARGET(input_live) {
  fuzz::Bench();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  cInputTimeline timeline;
  timeline.BeginLive(in, out);
  FeedTimeline(timeline, [&timeline](int frame) {
    if (!timeline.IsLive() || timeline.Exchange(frame, GetAutoPlayerConnector()->GetSentCount())) return true;
    DK_ERROR("%s", timeline.GetError().c_str());
    return false;
  });
}
