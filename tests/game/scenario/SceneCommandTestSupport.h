#pragma once
// The world of the click, location, close-up and minigame command tests: the
// real location forms of tests/fixtures/location entered on the game bench,
// the screen tests' panel double (its selected item stands for the
// inventory's), a minigame manager that knows only "test_game", and "press
// here" in the scene camera's centred units.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "foundation/XmlUtils.h"
#include "frontend/cFormLoaderThread.h"
#include "game/minigame/MinigameTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "gamepanel/cGamePanel.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "location/cSublocationList.h"
#include "scenario/cCommand.h"
#include "scenario/cCommandFactory.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace scenecmdtest {

// "test_cursor", named "command" for the footsteps rule: a "command"
// "cursor" naming the cursor of its attribute "name"; done at once.
class cTestCursorCmd : public cCommand {
 public:
  bool Parse(const cXmlNode& node) override {
    m_cursor = XmlGetAttribute(&node, "name", "");
    return cCommand::Parse(node);
  }
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  std::string GetName() const override { return "command"; }
  bool GetCursorName(std::string& name) const override {
    name = m_cursor;
    return true;
  }

 private:
  std::string m_cursor;
};

// "test_game" is the minigame fixture's scene under the scene camera, made
// again once deleted; every other name is unknown.
struct TestGameObjects : screentest::FakeObjectsManager {
  cMinigameBase* GetMinigame(const std::string& id) override {
    if (id != "test_game") return nullptr;
    if (cGameObject* held = game.Get()) return static_cast<cMinigameBase*>(held);
    ++made;
    auto* minigame = new minigametest::TestMinigame("frame_test", GetSceneManager()->GetDefaultCamera());
    game = minigame->GetHandle();
    return minigame;
  }
  minigametest::TestMinigame* Current() const { return static_cast<minigametest::TestMinigame*>(game.Get()); }
  cGameObjectHandle game;
  int made = 0;
};

// With a wave file the sounds really play (OpenAL Soft's wave writer); with
// the real panel its model comes from tests/fixtures/panel.
inline testsupport::sBenchOptions SceneCommandBenchOptions(const std::string& waveFile = "", bool realPanel = false) {
  testsupport::sBenchOptions options;
  const std::string fixtures = MV_FIXTURES_DIR;
  // The bench mounts tests/fixtures/frontend (the message windows, "window").
  options.extraFolders = {fixtures + "/location/data", fixtures + "/minigames"};
  if (realPanel) {
    options.extraFolders.push_back(fixtures + "/panel/shared");
    options.extraFolders.push_back(fixtures + "/panel/full");
  }
  options.profileCreator = &CreateGameProfile;
  options.realSound = !waveFile.empty();
  options.waveFile = waveFile;
  return options;
}

class SceneCommandTest : public ::testing::Test {
 protected:
  SceneCommandTest() = default;
  explicit SceneCommandTest(const std::string& waveFile, bool realPanel = false)
      : bench(SceneCommandBenchOptions(waveFile, realPanel)), m_realPanel(realPanel) {}
  explicit SceneCommandTest(testsupport::sBenchOptions options) : bench(std::move(options)) {}

  // A fixture may put its own doubles among the screen's creators.
  virtual void AddScreenCreators(sGameScreenCreators&) {}

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    GetCommandFactory()->Register("test_cursor", &NewCommand<cTestCursorCmd>);
    sGameScreenCreators creators;
    creators.panel = screentest::PostedMember(panel, "game_panel");
    creators.objects = [this] { return objects = new TestGameObjects(); };
    AddScreenCreators(creators);
    SetGameScreenCreators(creators);
    if (m_realPanel) InstallGamePanelCreator();
    room = bench.EnterLocation("room");
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(m_realPanel ? FindGamePanel() != nullptr : panel != nullptr);
    // A new game's panel stays hidden until a script shows it.
    Screen()->SetPanelVisible(true, true);
  }
  void TearDown() override {
    SetGameScreenCreators(sGameScreenCreators());
    cFormLoaderThread::SetBuildOnCallingThread(false);
  }

  GameMainForm* Screen() const { return GetGameMainForm(); }
  std::string& Var(const std::string& name) { return GetCurrentGameProfile()->GetVariable(name); }
  void Enter(cLocationForm* form, const std::string& state) { form->GetLogic().SetScriptState(state); }
  // A press and its release at a point of the scene camera's centred units.
  void PressAt(int x, int y) {
    bench.MoveMouse({512 + x, 384 - y});
    bench.Step();
    bench.Press();
    bench.Step();
    bench.Release();
    bench.Step();
  }
  // Frames until the condition holds (checked after each), or -1 past the limit.
  int FramesUntil(const std::function<bool()>& condition, int limit = 240) {
    for (int frame = 1; frame <= limit; ++frame) {
      bench.Step();
      if (condition()) return frame;
    }
    return -1;
  }
  // The current location once the switch to it is over, else null.
  cLocationForm* ReachedLocation(const std::string& name) {
    auto reached = [&] {
      cLocationForm* location = Screen() ? Screen()->GetCurrentLocation() : nullptr;
      return Screen() && Screen()->GetPhase() == 0 && location && location->GetName() == name;
    };
    return FramesUntil(reached) < 0 ? nullptr : Screen()->GetCurrentLocation();
  }
  cLocationForm* GoTo(const std::string& name) {
    Screen()->GoToLocation(name, "");
    return ReachedLocation(name);
  }
  cLocationForm* OpenCloseUp(const std::string& name) {
    cSublocationList& closeUps = room->GetSublocations();
    cLocationForm* closeUp = closeUps.Open(closeUps.GetOrCreate(name));
    if (closeUp) FramesUntil([&] { return closeUp->GetState() == gfsWorking; }, 60);
    return closeUp;
  }
  int SoundStarts(const std::string& name) const {
    int count = 0;
    for (const auto& entry : bench.Sounds()) count += entry.start && entry.name == name;
    return count;
  }

  testsupport::cGameBench bench{SceneCommandBenchOptions()};
  cLocationForm* room = nullptr;
  screentest::FakeGamePanel* panel = nullptr;
  TestGameObjects* objects = nullptr;

 private:
  bool m_realPanel = false;
};

}  // namespace scenecmdtest
