// The screen manager: ignored requests, the menu's way out (its buttons,
// the fade, hidden and kept), one loader per screen, leaving while the game
// is built, the bonus section rebuilt per visit, the guide over the game,
// the start-up preloading and the frozen logic.

#include "shell/FormsManager.h"

#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "location/cScreenFade.h"

namespace {

class FormsManagerTest : public screentest::ScreenTest {};

TEST_F(FormsManagerTest, ARequestForTheCurrentScreenOrDuringASwitchChangesNothing) {
  ASSERT_EQ(forms->GetCurrentScreen(), FormsManager::kMainMenu);
  cGameForm* menu = forms->GetScreen(FormsManager::kMainMenu);
  ASSERT_NE(menu, nullptr);
  forms->ShowMainMenu();
  EXPECT_FALSE(forms->IsSwitching());
  forms->ShowExtraContent();
  EXPECT_TRUE(forms->IsSwitching());
  forms->StartGame("A");  // ignored: a switch runs
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kExtraContent);
  for (int i = 0; i < 60 && forms->IsSwitching(); ++i) bench.Step();
  bench.Run(0.5);
  EXPECT_FALSE(menu->IsOpen()) << "hidden";
  EXPECT_EQ(forms->GetScreen(FormsManager::kMainMenu), menu) << "kept";
  EXPECT_EQ(GetGameMainForm(), nullptr);
}

// A screen nothing can build is not switched to: the menu stays, with no
// working form to wait on.
TEST_F(FormsManagerTest, AScreenWithoutACreatorLeavesTheMenuAsItIs) {
  forms->SetScreenCreator(FormsManager::kExtraContent, nullptr);
  forms->SetScreenCreator(FormsManager::kStrategyGuide, nullptr);
  forms->ShowExtraContent();
  forms->ShowStrategyGuide(false);
  forms->ShowStrategyGuide(true);
  EXPECT_FALSE(forms->IsSwitching());
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kMainMenu);
  bench.Run(0.5);
  EXPECT_TRUE(forms->GetScreen(FormsManager::kMainMenu)->IsOpen());
}

TEST_F(FormsManagerTest, TheMenuWaitsForItsButtonsThenFadesAndTheGameIsBuiltOnce) {
  cGameForm* menu = forms->GetScreen(FormsManager::kMainMenu);
  forms->StartGame("A");
  EXPECT_EQ(profile->GetCurrentLocation(), "A");
  bench.Run(0.1);
  EXPECT_TRUE(menu->GetAnimation().IsPlaying("disappear_buttons"));
  EXPECT_TRUE(GetScreenFade()->IsIdle()) << "the buttons still go";
  EXPECT_TRUE(menu->IsOpen());
  for (int i = 0; i < 30 && !forms->GetSlot(FormsManager::kGame).IsLoading() && !GetGameMainForm(); ++i) bench.Step();
  EXPECT_FALSE(menu->IsOpen() && menu->GetState() != gfsDisappear);
  forms->GetSlot(FormsManager::kGame).ShowOrLoad();  // a second request starts no second build
  forms->ShowMainMenu();  // leaving while the game is built: ignored
  for (int i = 0; i < 10 && !(GetGameMainForm() && GetGameMainForm()->GetPhase() == 0); ++i) bench.Step();
  ASSERT_NE(GetGameMainForm(), nullptr);
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kGame);
  EXPECT_FALSE(forms->IsSwitching());
  EXPECT_EQ(std::count(screentest::Events().begin(), screentest::Events().end(), "built A"), 1);

  forms->ShowMainMenu();  // handed over: now it closes the game
  EXPECT_TRUE(forms->IsSwitching());
  for (int i = 0; i < 30 && GetGameMainForm(); ++i) bench.Step();
  EXPECT_EQ(GetGameMainForm(), nullptr);
  bench.Step();
  EXPECT_TRUE(menu->IsOpen());
}

TEST_F(FormsManagerTest, TheBonusSectionIsBuiltPerVisitAndDeletedWhenLeft) {
  forms->ShowExtraContent();
  for (int i = 0; i < 60 && forms->IsSwitching(); ++i) bench.Step();
  bench.Step();
  auto* first = dynamic_cast<screentest::FakeScreen*>(forms->GetScreen(FormsManager::kExtraContent));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetParent(), bench.Scene()->GetDefaultCamera());

  first->Close();  // entered from the menu: back to it
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kMainMenu);
  for (int i = 0; i < 60 && forms->IsSwitching(); ++i) bench.Step();
  bench.Step();
  EXPECT_EQ(forms->GetScreen(FormsManager::kExtraContent), nullptr) << "deleted";
  EXPECT_EQ(bench.Scene()->GetRoot()->FindChildRecursive("extra_content"), nullptr);

  forms->ShowExtraContent();
  for (int i = 0; i < 60 && forms->IsSwitching(); ++i) bench.Step();
  bench.Step();
  EXPECT_NE(forms->GetScreen(FormsManager::kExtraContent), nullptr) << "a new one";
}

TEST_F(FormsManagerTest, TheGuideOverTheGameHidesAndRestoresThePanelAndSwitchesOnlyCloseIt) {
  profile->SetSysPanel(true);
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->IsPanelVisible());
  forms->ShowStrategyGuide(true);
  bench.Step();
  EXPECT_TRUE(forms->IsStrategyGuideOverlay());
  EXPECT_FALSE(game->IsPanelVisible());
  cGameForm* guide = forms->GetScreen(FormsManager::kStrategyGuide);
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->IsOpen());

  forms->ShowMainMenu();  // only closes the guide
  EXPECT_FALSE(forms->IsStrategyGuideOverlay());
  EXPECT_FALSE(forms->IsSwitching());
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kGame);
  EXPECT_TRUE(game->IsPanelVisible());
  EXPECT_EQ(guide->GetState(), gfsDisappear);
}

TEST_F(FormsManagerTest, PreloadingTakesTwoStepsAndLogicIsFrozenOnlyWhileSwitching) {
  EXPECT_EQ(preloadSteps, 3) << "false, false, true";
  EXPECT_TRUE(forms->PreloadStep());
  cGameForm* effect = forms->GetFormsParent();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetName(), "effect");
  EXPECT_EQ(effect->GetParent(), bench.Scene()->GetDefaultCamera());
  EXPECT_TRUE(effect->m_closeSound);

  profile->GetVariable("global.logic_freezed") = "true";
  EXPECT_FALSE(forms->IsLogicFrozen());
  forms->ShowExtraContent();
  EXPECT_TRUE(forms->IsLogicFrozen());
  profile->GetVariable("global.logic_freezed") = "false";
  EXPECT_FALSE(forms->IsLogicFrozen());
}

}  // namespace
