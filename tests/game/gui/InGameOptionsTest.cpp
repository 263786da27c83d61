// The in-game menu over a running game: pause, pending actions, the options
// window, the main menu, the guide and leaving the game (tests/fixtures/gui).
#include <gtest/gtest.h>

#include <string>

#include "foundation/cWin32Application.h"
#include "game/gui/HelpMenuTestSupport.h"
#include "gui/cGameModeOptions.h"
#include "minigame/MinigamesParentObject.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/cEditionFlags.h"

namespace {

// Drives the in-game menu over a running game and checks when the game is paused, which button
// press wins, and how the menu gives way to the options window, the guide, the main menu or
// quitting. The fixture takes the menu from the game panel instead of building one. Most tests
// call Open first, which shows the menu and runs it to its working state, then Press, which fires
// a button's event directly. Results are read back from the menu's state and pending action, the
// main form's pause flag, the modal top and the bench log.
class InGameOptionsTest : public helpmenutest::HelpMenuTest {
 protected:
  void SetUp() override {
    HelpMenuTest::SetUp();
    menu = FindGamePanel()->GetMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetParent(), GetSceneManager()->GetDefaultCamera());
  }
  // Shown and working.
  void Open() {
    menu->Show();
    bench.Run(0.4);
    ASSERT_EQ(menu->GetState(), gfsWorking);
  }
  // Fires the handler without a pointer, a hit test or a frame, so two presses in a row land in
  // the same frame. The click test sends real mouse input instead.
  void Press(const char* button) { menu->FindChildRecursive(button)->FireEvent("on_click"); }
  // Also false when the objects manager has another type or holds no minigames parent, so a false
  // result means something only after an earlier true one, as in the first test.
  bool MinigamesPaused() {
    auto* objects = dynamic_cast<cGameObjectsManager*>(GetGameMainForm()->GetGameObjectsManager());
    return objects && objects->GetMinigamesParent() && objects->GetMinigamesParent()->IsPaused();
  }

  InGameOptions* menu = nullptr;
};

TEST_F(InGameOptionsTest, TheGameStaysPausedUntilTheMenuHasClosed) {
  // No frame runs between Show and the checks below, so the pause, the modal top and the log line
  // must all come from the call itself.
  menu->Show();
  EXPECT_TRUE(bench.LogHas("Ingame menu started"));
  EXPECT_TRUE(GetGameMainForm()->IsPaused());
  EXPECT_TRUE(MinigamesPaused());
  EXPECT_EQ(GetSceneManager()->GetModalTop(), menu);
  EXPECT_TRUE(menu->IsOpen());
  bench.Run(0.4);

  Press("close");
  // One frame carries out the pending close and starts the disappearing; the pause has to outlast
  // that, and ends together with the "stopped" line once the menu is gone.
  bench.Step();
  EXPECT_EQ(menu->GetState(), gfsDisappear);
  EXPECT_FALSE(bench.LogHas("Ingame menu stopped"));
  EXPECT_TRUE(GetGameMainForm()->IsPaused());
  bench.Run(0.5);
  EXPECT_EQ(bench.LogCount("Ingame menu stopped"), 1);
  EXPECT_FALSE(GetGameMainForm()->IsPaused());
  EXPECT_FALSE(MinigamesPaused());
  EXPECT_FALSE(menu->IsOpen());
}

// Escape on the game opens the menu; Escape again goes back to the game.
TEST_F(InGameOptionsTest, EscapeOpensTheMenuAndEscapeAgainResumes) {
  // The same key does both jobs: the first pass must end with the menu working and the game
  // paused, the second with the menu closed and the game running. The key is held for one frame
  // before its release.
  for (int time = 0; time < 2; ++time) {
    bench.KeyDown(GameMainForm::kKeyEscape);
    bench.Step();
    bench.KeyUp(GameMainForm::kKeyEscape);
    bench.Run(0.5);
    if (time == 0) {
      ASSERT_NE(GetGameMainForm(), nullptr) << "the game stays";
      EXPECT_EQ(menu->GetState(), gfsWorking);
      EXPECT_TRUE(GetGameMainForm()->IsPaused());
    }
  }
  EXPECT_FALSE(menu->IsOpen());
  EXPECT_EQ(bench.LogCount("Ingame menu stopped"), 1);
  EXPECT_FALSE(GetGameMainForm()->IsPaused());
}

TEST_F(InGameOptionsTest, OneActionAFrame) {
  Open();
  // Both presses come before any frame, so the first one occupies the pending slot and the second
  // is dropped. If "close" had replaced it or been queued, the menu would not still be working two
  // frames later.
  Press("options");
  Press("close");
  EXPECT_EQ(menu->GetPending(), InGameOptions::kOpenOptions);
  bench.Step();
  bench.Step();
  EXPECT_EQ(menu->GetPending(), InGameOptions::kNone);
  EXPECT_EQ(menu->GetState(), gfsWorking);
  ASSERT_NE(dynamic_cast<cGameModeOptions*>(menu->GetOptionsSlot().GetForm()), nullptr);
  EXPECT_EQ(menu->GetOptionsSlot().GetForm()->GetParent(), GetSceneManager()->GetDefaultCamera());
}

TEST_F(InGameOptionsTest, EachOpeningOfTheOptionsGetsAFreshWindow) {
  Open();
  // Handles, unlike raw pointers, can be tested after the window is deleted: they then convert to
  // false.
  cGameObjectHandle windows[2];
  for (cGameObjectHandle& window : windows) {
    Press("options");
    bench.Run(0.4);
    cGameForm* shown = menu->GetOptionsSlot().GetForm();
    ASSERT_NE(shown, nullptr);
    window = shown->GetHandle();
    EXPECT_TRUE(shown->IsVisible());
    shown->Hide();
    bench.Run(0.5);
    EXPECT_FALSE(window) << "deleted after closing";
  }
  // IsSet stays true after the object has gone, so this shows that both passes really stored a
  // window and that the false handles above were not merely unassigned.
  EXPECT_TRUE(windows[0].IsSet() && windows[1].IsSet());
}

// Real clicks: the menu's "options", the window's "close", the menu's "close".
TEST_F(InGameOptionsTest, ClicksReachTheWindowOnTopThenTheMenuAgain) {
  Open();
  // The pointer rests on the point for a frame before the click, and 0.4 s then lets the window
  // concerned finish appearing or disappearing before the next click.
  const auto click = [&](const std::string& path) {
    const testsupport::sScreenPoint point = bench.ScreenPointOf(path);
    bench.MoveMouse(point);
    bench.Step();
    bench.Click(point);
    bench.Run(0.4);
  };
  click("In Game Options Menu/options");
  cGameForm* window = menu->GetOptionsSlot().GetForm();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetSceneManager()->GetModalTop(), window);
  // A smaller z is nearer to the viewer.
  EXPECT_LT(window->GetTransform().m_world.GetTranslation().z, menu->GetTransform().m_world.GetTranslation().z)
      << "drawn in front of the menu";
  const cGameObjectHandle handle = window->GetHandle();
  click("Options Menu/window_options/close");
  EXPECT_FALSE(handle) << "closed and deleted";
  EXPECT_EQ(GetSceneManager()->GetModalTop(), menu);
  click("In Game Options Menu/close");
  EXPECT_FALSE(menu->IsOpen());
}

TEST_F(InGameOptionsTest, TheMenuCountsAsOpenWhileItsOptionsWindowShows) {
  Open();
  Press("options");
  // This frame consumes the pending "options" action. Without it the following "close" would be
  // ignored, as in OneActionAFrame, and the menu would stay visible.
  bench.Step();
  Press("close");
  bench.Run(0.5);
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(menu->IsOpen());
  EXPECT_TRUE(FindGamePanel()->IsMenuOpen());
}

TEST_F(InGameOptionsTest, ToTheMainMenuLeavesTheGameWithTheMenuUnderThePanel) {
  Open();
  // The press moves the menu from the camera to the panel. Its world depth is compared before and
  // after, because a changed parent would shift it unless the local transform were adjusted.
  const cVector3 before = menu->GetTransform().m_world.GetTranslation();
  Press("to_main_menu");
  EXPECT_EQ(menu->GetParent(), FindGamePanel());
  const cVector3 after = menu->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(after.z, before.z);
  EXPECT_EQ(menu->GetState(), gfsDisappear);
  Press("close");  // pending: ignored
  EXPECT_EQ(menu->GetPending(), InGameOptions::kToMainMenu);
  bench.Run(3.0);
  EXPECT_EQ(GetGameMainForm(), nullptr);
}

TEST_F(InGameOptionsTest, LeavingTheGamePlaysTheWoodsThenQuits) {
  Open();
  Press("exit_game");
  EXPECT_TRUE(IsAnimationPlaying(menu, "woods_disappear"));
  // The quit request must come between 0.3 s and 0.7 s after the press: the first check proves
  // that it waits, the second that it does come.
  bench.Run(0.3);
  EXPECT_FALSE(cWin32Application::Existing()->IsQuitting());
  bench.Run(0.4);
  EXPECT_TRUE(cWin32Application::Existing()->IsQuitting());
}

TEST_F(InGameOptionsTest, TheGuideButtonOnlyInTheCollectorsEdition) {
  // The bench plays the collector's edition.
  GetFormsManager()->SetScreenCreator(FormsManager::kStrategyGuide, MakeFormCreator<cClosableScreenBase>());
  cGameObject* guide = menu->FindChildRecursive("strategy_guide");
  EXPECT_TRUE(guide->IsVisible());
  Open();
  Press("strategy_guide");
  EXPECT_TRUE(GetFormsManager()->IsStrategyGuideOverlay());
  EXPECT_EQ(menu->GetParent(), FindGamePanel());
  EXPECT_EQ(menu->GetState(), gfsDisappear);

  GetEditionFlags()->Set(0);
  // A second menu is built after the flags are cleared. Its button is already hidden before any
  // frame runs, so the edition is looked at during construction; the menu joins the camera only
  // with the next frame.
  auto* standard = new InGameOptions(InGameOptions::kModelName);
  EXPECT_FALSE(standard->FindChildRecursive("strategy_guide")->IsVisible());
  bench.Step();
  EXPECT_EQ(standard->GetParent(), GetSceneManager()->GetDefaultCamera());
}

}  // namespace
