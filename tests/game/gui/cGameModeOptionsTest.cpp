// The difficulty boxes of the game's options window and the guide lines
// (tests/fixtures/gui/world "options"); the tutorial they end in a game.
#include <gtest/gtest.h>

#include <string>

#include "game/gui/HelpMenuTestSupport.h"
#include "gui/cGameModeOptions.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Checks how cGameModeOptions ties the casual and expert boxes to the current profile through the
// "checked" string and the "on_click" event. The fixture's SetUp starts the bench, and a test that
// needs a profile starts a player before Open, because the window reads the stored choice when it
// shows. The last test runs on the help fixture instead, where a tutorial can be active while the
// mode changes.
testsupport::sBenchOptions ModeOptionsBench() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/gui/world"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

std::string CheckedOf(cGameObject* box) { return GetStringProperty(box, "checked"); }

// The player's click: the box toggles, then raises its event.
void ClickBox(cGameObject* box) {
  // The value flips before the event fires, so the window's handler sees the box already toggled.
  // A click on a ticked box thus arrives as "false", which the window has to turn back to "true".
  SetStringPropertyFromCString(box, "checked", CheckedOf(box) == "true" ? "false" : "true");
  box->FireEvent("on_click");
}

class GameModeOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  cGameModeOptions* Open() {
    auto* window = new cGameModeOptions("options", GetSceneManager()->GetDefaultCamera());
    bench.Step();
    window->Show();
    return window;
  }
  testsupport::cGameBench bench{ModeOptionsBench()};
};

TEST_F(GameModeOptionsTest, WithoutAProfileTheBoxesKeepTheScene) {
  cGameModeOptions* window = Open();
  EXPECT_EQ(CheckedOf(window->GetCasualBox()), "true");
  EXPECT_EQ(CheckedOf(window->GetExpertBox()), "false");
}

TEST_F(GameModeOptionsTest, ShowTicksTheStoredChoice) {
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  profile->SetExpertMode(true);
  cGameModeOptions* window = Open();
  EXPECT_EQ(CheckedOf(window->GetCasualBox()), "false");
  EXPECT_EQ(CheckedOf(window->GetExpertBox()), "true");
}

TEST_F(GameModeOptionsTest, ExpertIsStoredInTheProfileFile) {
  ASSERT_NE(bench.StartGamePlayer(), nullptr);
  cGameModeOptions* window = Open();
  ClickBox(window->GetExpertBox());
  EXPECT_EQ(CheckedOf(window->GetCasualBox()), "false");
  EXPECT_EQ(CheckedOf(window->GetExpertBox()), "true");
  ClickBox(window->GetExpertBox());  // the ticked box again: still the choice
  EXPECT_EQ(CheckedOf(window->GetExpertBox()), "true");
  EXPECT_EQ(CheckedOf(window->GetCasualBox()), "false");
  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_NE(bench.RestartManager(), nullptr);
  // The profile is fetched again after the restart, so the check rests on what was saved and not
  // on the object the clicks changed.
  ASSERT_NE(GetCurrentGameProfile(), nullptr);
  EXPECT_TRUE(GetCurrentGameProfile()->IsExpertMode());
}

TEST_F(GameModeOptionsTest, TheLinesStandAtTheEndOfTheirClipAtOnce) {
  cGameModeOptions* window = Open();
  cGameObject* lines = window->FindChildRecursive("lines");
  for (bool show : {true, false}) {
    const char* clip = show ? "show_lines" : "hide_lines";
    SetLinesVisible(lines, show);
    EXPECT_FALSE(IsAnimationPlaying(lines, clip)) << clip;
    EXPECT_FLOAT_EQ(GetAnimationProgress(lines, clip), 1.0f) << clip;
  }
  // A null object has to be accepted; the call passes by returning.
  SetLinesVisible(nullptr, true);
}

using GameModeTutorialTest = helpmenutest::HelpMenuTest;

TEST_F(GameModeTutorialTest, ExpertEndsATutorialAndCasualLeavesItAlone) {
  auto* window = new cGameModeOptions("options", GetSceneManager()->GetDefaultCamera());
  bench.Step();
  help->ShowTutorial("rt", "3", Object("near"), Object("lock"), false);
  // Casual comes first, while the tutorial is still active, so that its lack of effect can be seen
  // before expert ends it.
  window->SetExpert(false);
  EXPECT_TRUE(help->IsActive());
  window->SetExpert(true);
  EXPECT_FALSE(help->IsActive());
  EXPECT_TRUE(profile->IsExpertMode());
  // The mode change ended the tutorial, not the player, so id "3" is not marked as shown.
  EXPECT_FALSE(profile->GetShownTutorials()["3"]);
}

}  // namespace
