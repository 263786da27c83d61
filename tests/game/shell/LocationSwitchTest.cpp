// Location switching on the game screen: the variables, the one profile
// write between the old form's end and the new form's build, the phases and
// the hand-over, requests during a switch, the doll's house, the transition
// sounds, leaving the game and a location whose script does not load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "ScreenTestSupport.h"
#include "foundation/cWin32Application.h"
#include "support/TestFolders.h"
#include "gui/PhraseBubbleForm.h"
#include "location/cGameLogic.h"
#include "shell/cHighScores.h"
#include "sound/cSoundPlayer.h"
#include "location/cScreenFade.h"
#include "shell/cSimpleFormList.h"
#include "support/OwnProcess.h"

// Drives the game screen through location changes one bench frame at a time. A test enters a first
// location and asks for another with GoToLocation, which moves the profile variables at once. It
// then steps until the screen is idle again, or until it is leaving when the main menu was asked
// for. Results are read from the ordered event list, the profile, the log and the count of sound
// starts. The event list keeps growing, so tests that check its order clear it just before the
// request.
MV_OWN_PROCESS_SUITE(TransitionSoundTest);

namespace {

using screentest::Events;

class LocationSwitchTest : public screentest::ScreenTest {};

TEST_F(LocationSwitchTest, ASwitchWritesTheProfileOnceBetweenTheOldFormsEndAndTheNewBuild) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->GetPhase(), GameMainForm::kPhaseIdle);
  testsupport::FakeLocationForm* a = Location(game);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(profile->GetVariable("global.location"), "A");
  // The first location came up in the last frame: its line carries the clock.
  char firstSwitch[64];
  // Built before another frame moves the clock on. A switch that began at 0 logs a duration equal
  // to the clock itself, so this exact text is what the first location's line must hold.
  std::snprintf(firstSwitch, sizeof firstSwitch, "Switch time : %f", cWin32Application::Existing()->GetTime());
  Events().clear();

  game->GoToLocation("B", "");
  EXPECT_TRUE(a->GetLogic().GetScenario().IsSwitchRequested());
  EXPECT_TRUE(a->IsLogicDisabled());
  EXPECT_FALSE(panel->IsEnabled());
  // RequestLocation refuses while a switch is pending. GoToLocation does not: a second call
  // replaces the first, as the next test shows.
  EXPECT_FALSE(game->RequestLocation("C", "")) << "refused while one is pending";
  EXPECT_TRUE(game->IsInputBlocked());

  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  // The order protects the data: the old form stores its values as it ends, so the save has to
  // come after that, and the new form is built from what is then in the profile.
  EXPECT_EQ(Events(), (std::vector<std::string>{"destroyed A", "save", "built B"}));
  EXPECT_EQ(profile->GetVariable("global.previous_location"), "A");
  EXPECT_EQ(profile->GetVariable("global.location"), "B");
  EXPECT_EQ(profile->GetCurrentLocation(), "B");
  EXPECT_EQ(LogLinesStartingWith("Switch time : "), 2) << "the first location and this one";
  EXPECT_EQ(LogLinesStartingWith(firstSwitch), 1) << "the first location's switch started at 0";
  cLocationForm* b = game->GetCurrentLocation();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetName(), "B");
  EXPECT_EQ(b->GetParent(), nullptr) << "attached at the next update";
  EXPECT_TRUE(panel->IsEnabled());
  bench.Step();
  EXPECT_EQ(b->GetParent(), forms->GetFormsParent());

  // The saved file holds what A's end stored: read it back.
  ASSERT_NE(bench.RestartManager(), nullptr);
  // Fetched again rather than through the fixture's pointer, because the restart loads the profile
  // from the file. The marker would be missing if the save had come before A's end.
  ASSERT_NE(GetCurrentGameProfile(), nullptr);
  EXPECT_EQ(GetCurrentGameProfile()->FindVariable("A.marker"), "stored");
}

TEST_F(LocationSwitchTest, TheLastRequestBeforeTheFadeWinsAndAFlyingItemHoldsTheFade) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  // While this is set the fade does not start, which leaves time for a second request to replace
  // the first.
  panel->flying = true;
  game->GoToLocation("B", "");
  game->GoToLocation("C", "fade_scene");
  bench.Run(0.1);
  EXPECT_EQ(game->GetPhase(), GameMainForm::kPhaseIdle) << "an item still flies";
  EXPECT_TRUE(GetScreenFade()->IsIdle());
  panel->flying = false;
  bench.Step();
  EXPECT_EQ(game->GetPhase(), GameMainForm::kPhaseFading);
  EXPECT_EQ(GetScreenFade()->GetEffectScene(), "fade_scene");
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), "C");
  // B was never built, yet it counts as the previous location: the variables went from A to B and
  // then from B to C as the calls were made.
  EXPECT_EQ(profile->GetVariable("global.previous_location"), "B") << "each request moved the variables";
}

TEST_F(LocationSwitchTest, TheDollsHouseKeepsTheLocationVariablesAndPlaysNoTransition) {
  GameMainForm* game = EnterGame("L");
  ASSERT_NE(game, nullptr);
  // Gives the previous location a value that no switch here would set, so it can be seen to stay.
  // The music of "L" must turn up under "pellacorn".
  profile->GetVariable("global.previous_location") = "K";
  profile->GetVariable("L.music") = "rain_theme";
  game->GoToLocation("pellacorn", "");
  EXPECT_EQ(panel->houseAndDiary, std::vector<bool>{false});
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), "pellacorn");
  EXPECT_EQ(profile->GetVariable("global.location"), "L");
  EXPECT_EQ(profile->GetVariable("global.previous_location"), "K");
  EXPECT_EQ(profile->GetVariable("pellacorn.music"), "rain_theme");

  game->GoToLocation("M", "");
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  // The location variable stayed at "L" during the visit, so the switch to "M" records "L" as the
  // previous one and not "pellacorn".
  EXPECT_EQ(profile->GetVariable("global.previous_location"), "L");
  EXPECT_EQ(profile->GetVariable("global.location"), "M");
  // Covers both switches, the one into the house and the one out of it.
  EXPECT_EQ(SoundStarts("top1") + SoundStarts("top2") + SoundStarts("top3"), 0);
}

// Sounds really play (into a wave file), so "still playing" is true.
class TransitionSoundTest : public screentest::ScreenTest {
 protected:
  TransitionSoundTest() : ScreenTest(testfolders::MakeProcessFolder("transition") + "/mix.wav") {}
};

TEST_F(TransitionSoundTest, OtherSwitchesPlayOneTransitionSoundButNoneWhileOnePlays) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  game->GoToLocation("B", "");
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  // The three counts are summed because the test does not depend on which of the sounds was
  // picked, just on one having started.
  const int first = SoundStarts("top1") + SoundStarts("top2") + SoundStarts("top3");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(profile->GetVariable("global.logic_freezed"), "true");

  game->GoToLocation("C", "");  // the 1 s sound still plays
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  EXPECT_EQ(SoundStarts("top1") + SoundStarts("top2") + SoundStarts("top3"), 1);
}

TEST_F(LocationSwitchTest, LeavingTheGameStoresSavesSubmitsAndWaitsForTheMovieForm) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  profile->GetStatsRecord().m_counters = {0, 0, 100, 0, 0, 0};  // beats every default record
  cGameForm* movie = game->GetSimpleFormList()->GetMovieForm(true);
  // A movie form that is showing holds the game screen in its leaving phase, which the second half
  // of the test relies on.
  movie->Show();
  bench.Step();
  Events().clear();

  forms->ShowMainMenu();
  EXPECT_TRUE(forms->IsSwitching());
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseLeaving));
  // Guards the range below, which takes the first two events. Just those two have a fixed order
  // here; the deletions after them are counted one by one in whatever order they come.
  ASSERT_GE(Events().size(), 2u);
  EXPECT_EQ(std::vector<std::string>(Events().begin(), Events().begin() + 2),
            (std::vector<std::string>{"destroyed A", "save"}));
  for (const char* member : {"game_panel", "help_manager", "dialogs", "diary", "music manager"})
    EXPECT_EQ(std::count(Events().begin(), Events().end(), std::string("deleted ") + member), 1) << member;
  int annasRecords = 0;
  for (const auto& record : GetHighScores()->GetStoredRecords()) annasRecords += record.second == u"Anna";
  EXPECT_EQ(annasRecords, 1) << "the score was submitted once";
  EXPECT_EQ(game->GetPanel(), nullptr);
  EXPECT_EQ(game->GetPhraseBubble(), nullptr);
  // A null getter alone would not prove that the bubble is gone, so the scene tree is searched for
  // it as well.
  EXPECT_EQ(bench.Scene()->GetRoot()->FindChildRecursive("phrase_bubble_form"), nullptr);
  EXPECT_EQ(objects->pausedCalls, std::vector<bool>{false});
  bench.Run(0.2);
  EXPECT_EQ(game->GetPhase(), GameMainForm::kPhaseLeaving) << "the movie form still shows";
  EXPECT_EQ(GetGameMainForm(), game);

  movie->Hide();
  movie->SelectState(gfsFinished);
  // At most five frames for the form to go. After this loop "game" points to a deleted object and
  // must not be used.
  for (int i = 0; i < 5 && GetGameMainForm(); ++i) bench.Step();
  EXPECT_EQ(GetGameMainForm(), nullptr) << "detached and deleted";
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kMainMenu);
  bench.Run(0.2);
  EXPECT_FALSE(forms->IsSwitching());
  EXPECT_TRUE(forms->GetScreen(FormsManager::kMainMenu)->IsOpen());
}

TEST_F(LocationSwitchTest, ALocationWhoseScriptFailsIsLoggedAndTheGameGoesBackToTheMenu) {
  forms->StartGame("broken");
  bool built = false;
  // The result is latched in "built" and the loop ends at once, because the form goes away again
  // by itself a few frames later. The limits of 60 and 30 frames turn a hang into a failure.
  for (int i = 0; i < 60 && !built; ++i) {
    bench.Step();
    built = GetGameMainForm() != nullptr;
  }
  ASSERT_TRUE(built);
  EXPECT_TRUE(bench.LogHas("Can not load scenario for location \"broken\" - check the scenario."));
  for (int i = 0; i < 30 && GetGameMainForm(); ++i) bench.Step();
  EXPECT_EQ(GetGameMainForm(), nullptr);
  EXPECT_EQ(forms->GetCurrentScreen(), FormsManager::kMainMenu);
  ASSERT_NE(bench.RestartManager(), nullptr);
  ASSERT_NE(GetCurrentGameProfile(), nullptr) << "the profile stays readable";
}

}  // namespace

namespace {

TEST_F(TransitionSoundTest, LeavingTheGameStopsEverySoundAtOnce) {
  GameMainForm* game = EnterGame("A");
  ASSERT_NE(game, nullptr);
  game->GoToLocation("B", "");
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));
  // Without a sound playing at this point, the empty list checked below would prove nothing. No
  // frame is stepped after ShowMainMenu, so the sounds must stop within the call itself.
  ASSERT_FALSE(bench.Sound()->GetSounds().empty()) << "a transition sound plays";
  forms->ShowMainMenu();
  EXPECT_TRUE(bench.Sound()->GetSounds().empty());
}

}  // namespace
