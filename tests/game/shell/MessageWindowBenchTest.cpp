// The message windows as the game builds them at start-up, on the game test
// bench: under "camera" from the first frame, answered by keys the player
// presses, with their sounds reaching the sound player.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/Log.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cMessageBoxYesNo.h"
#include "scene/cGameCamera.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// These aliases take the codes from the window class itself, so a tap sends the very code that the
// windows compare against.
constexpr int kEnterKey = cMessageWindow::kKeyReturn, kEscapeKey = cMessageWindow::kKeyEscape;

// The handler holds its own copy of the line, so it can run long after this call has returned. An
// answer then shows up as a log line that a test can count.
SharedPtr<cObjectHandler> LogAnswer(const std::string& line) {
  return SharedPtr<cObjectHandler>(MakeObjectHandler([line](cGameObject*) { DK_LOG("%s", line.c_str()); }));
}

TEST(MessageWindowBenchTest, StartUpBuildsTheThreeWindowsUnderTheCameraFromTheirScenes) {
  cGameBench bench;
  ASSERT_TRUE(bench.Start());
  const sMessageWindows windows = GetMessageWindows();
  ASSERT_NE(windows.ok, nullptr);
  ASSERT_NE(windows.yesNo, nullptr);
  ASSERT_NE(windows.edit, nullptr);
  EXPECT_EQ(windows.ok->GetParent(), nullptr) << "attached by the first scene update";
  bench.Step();
  // Each window is paired with one part of its own. A part that is found shows that the window's
  // scene was loaded, not just that the object exists.
  const std::pair<cMessageWindow*, const char*> parts[] = {
      {windows.ok, "ok"}, {windows.yesNo, "no"}, {windows.edit, "edit_box"}};
  for (const auto& [window, part] : parts) {
    EXPECT_EQ(window->GetParent(), bench.Scene()->GetDefaultCamera()) << window->GetName();
    EXPECT_NE(window->Part(part), nullptr) << window->GetName() << " lacks " << part;
    EXPECT_FALSE(window->IsVisible()) << window->GetName();
    EXPECT_TRUE(window->m_openSound && window->m_closeSound) << window->GetName();
  }
  // Complaints about absent parts are looked for in the whole log, so a part that is not named in
  // the table above fails the test too.
  for (const std::string& line : bench.LogLines()) EXPECT_EQ(line.find("is missing"), std::string::npos) << line;
}

// Each show plays "window" and each answer "close_window"; Escape answers
// the Yes/No window with "No".
TEST(MessageWindowBenchTest, TheSoundsSetAtStartUpPlayOnShowAndHide) {
  cGameBench bench;
  ASSERT_TRUE(bench.Start());
  // The first update attaches the windows to the camera, so it has to come before the first show.
  bench.Step();
  ShowMessageOk(u"Note", u"Saved");
  bench.Run(0.5);
  bench.Tap(kEnterKey);
  bench.Run(0.5);
  ShowMessageYesNo(u"Leaving", u"Quit?", LogAnswer("answer: yes"), LogAnswer("answer: no"));
  bench.Run(0.5);
  bench.Tap(kEscapeKey);
  bench.Run(0.5);

  EXPECT_EQ(bench.LogCount("answer: no"), 1);
  EXPECT_EQ(bench.LogCount("answer: yes"), 0);
  std::vector<std::string> played;
  for (const testsupport::sSoundEntry& entry : bench.Sounds()) {
    EXPECT_TRUE(entry.start) << entry.name;
    EXPECT_EQ(entry.group, "sound") << entry.name;
    EXPECT_FALSE(entry.loop) << entry.name;
    played.push_back(entry.name);
  }
  // Comparing the whole list checks order and number at once: two shows and two answers give four
  // entries, and a sound played twice or left out fails.
  EXPECT_EQ(played, (std::vector<std::string>{"window", "close_window", "window", "close_window"}));
  EXPECT_FALSE(GetMessageWindows().yesNo->IsVisible());
}

}  // namespace
