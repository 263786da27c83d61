// "location", "sublocation" and "game" on the real location forms of
// tests/fixtures/location: footsteps and switches, opening and closing
// close-ups, minigames and their results.
#include <gtest/gtest.h>

#include "SceneCommandTestSupport.h"
#include "support/TestFolders.h"
#include "frontend/MessageBoxes.h"
#include "music/GameMusicPlayer.h"
#include "scenario/cHintNode.h"
#include "scenario/cStateDeclarationCmd.h"
#include "scene/ObjectTreeUtils.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(SceneCommandSoundTest);

using scenecmdtest::SceneCommandTest;

namespace {

// One row of the switch test. The state name doubles as the name of the generated test, so it must
// be unique and made of letters, digits and underscores.
struct SwitchRow {
  const char* state;
  const char* footsteps;  // empty: none
  const char* target;
};

class LocationCommandSwitchTest : public SceneCommandTest, public ::testing::WithParamInterface<SwitchRow> {};

}  // namespace

TEST_P(LocationCommandSwitchTest, PlaysTheFootstepsAndSwitches) {
  const SwitchRow& row = GetParam();
  Enter(room, row.state);
  // The switch has to be reached before the sounds are counted, or a late start would be missed.
  ASSERT_NE(ReachedLocation(row.target), nullptr);
  const std::string footsteps = row.footsteps;
  // Both sounds are checked for every row, so a wrong sound fails as well as a missing one. An
  // empty name matches neither and expects zero starts of both.
  EXPECT_EQ(SoundStarts("footsteps_outdoors"), footsteps == "footsteps_outdoors" ? 1 : 0);
  EXPECT_EQ(SoundStarts("footsteps_indoors"), footsteps == "footsteps_indoors" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, LocationCommandSwitchTest,
                         ::testing::Values(SwitchRow{"go_plain", "footsteps_outdoors", "hall"},
                                           // the outermost "command" "cursor" counts
                                           SwitchRow{"go_indoors", "footsteps_indoors", "hall"},
                                           SwitchRow{"go_silent", "", "hall"},
                                           SwitchRow{"go_house", "", "pellacorn"}),
                         [](const ::testing::TestParamInfo<SwitchRow>& info) { return std::string(info.param.state); });

TEST_F(SceneCommandTest, AVariableTargetSwitchesWhileItsHintNodeKeepsTheText) {
  // Set before the hints are built, so "#next" in the node shows that the text is kept even when
  // the variable already has a value.
  Var("room.next") = "hall";
  cStateDeclarationCmd* state = room->GetLogic().GetState("go_variable");
  ASSERT_NE(state, nullptr);
  ResetHintContext();
  cHintNode hints;
  state->GetChildren().at(0)->BuildHints(hints);
  ASSERT_EQ(hints.children.size(), 1u);
  EXPECT_EQ(hints.children[0].type, hlSwitchLocation);
  EXPECT_EQ(hints.children[0].item, "#next");

  // The same command does resolve the variable when it runs.
  Enter(room, "go_variable");
  EXPECT_NE(ReachedLocation("hall"), nullptr);
}

// The sound really plays, so the player knows it is playing.
class SceneCommandSoundTest : public SceneCommandTest {
 protected:
  SceneCommandSoundTest() : SceneCommandTest(testfolders::MakeProcessFolder("scene-commands") + "/mix.wav") {}
};

TEST_F(SceneCommandSoundTest, FootstepsAlreadyPlayingAreNotStartedAgain) {
  GetGameMusicPlayer().PlaySound("footsteps_outdoors", false, 0.0f, 1.0f);
  // The test depends on this: if the sound were not really playing, the command would be right to
  // start it.
  ASSERT_TRUE(GetGameMusicPlayer().IsSoundPlaying("footsteps_outdoors"));
  Enter(room, "go_plain");
  ASSERT_NE(ReachedLocation("hall"), nullptr);
  // The single start is the one made by hand above; the switch adds none.
  EXPECT_EQ(SoundStarts("footsteps_outdoors"), 1);
}

TEST_F(SceneCommandTest, ExitToRootInACloseUpClosesIt) {
  cLocationForm* closeUp = OpenCloseUp("room_lock");
  ASSERT_NE(closeUp, nullptr);
  // The command runs in the close-up's own logic, while the switch it causes concerns the room
  // around it.
  Enter(closeUp, "go_root");
  bench.Step();
  // One frame is enough for the room to have no open close-up, before the hall is reached.
  EXPECT_EQ(room->GetOpenCloseUp(), nullptr);
  EXPECT_NE(ReachedLocation("hall"), nullptr);
}

TEST_F(SceneCommandTest, ATargetThatCannotLoadLogsAndLeavesAllAsItWas) {
  Enter(room, "go_nowhere");
  bench.Run(0.5);
  EXPECT_TRUE(bench.LogHas("location: \"../hall\" cannot be loaded"));
  EXPECT_EQ(Screen()->GetCurrentLocation(), room);
  // Together these checks cover what a switch would have changed: the pending target, the leaving
  // mark, the disabled logic and the footsteps. A failed load must leave the room playable.
  EXPECT_TRUE(Screen()->GetPendingLocation().empty());
  EXPECT_FALSE(room->IsLeaving());
  EXPECT_FALSE(room->IsLogicDisabled());
  EXPECT_EQ(SoundStarts("footsteps_outdoors"), 0);
}

TEST_F(SceneCommandTest, AnOpeningHoldsItsThreadUntilTheCloseUpIsClosed) {
  Enter(room, "open");
  bench.Step();
  cLocationForm* closeUp = room->GetOpenCloseUp();
  ASSERT_NE(closeUp, nullptr);
  EXPECT_EQ(closeUp->GetName(), "room_lock");
  EXPECT_EQ(SoundStarts("window"), 1);
  // A full second with the close-up open shows that the children wait for the closing and not for
  // the end of the opening.
  bench.Run(1.0);
  EXPECT_TRUE(Var("room.after").empty());
  room->GetSublocations().CloseActive(false);
  // The waiting thread has ten frames to notice the closing and run its child.
  EXPECT_GT(FramesUntil([&] { return !Var("room.after").empty(); }, 10), 0);
}

TEST_F(SceneCommandTest, InstantCloseRunsTheChildrenAtOnceAndNoFadeShowsItWorking) {
  Enter(room, "open_instant");
  bench.Step();
  cLocationForm* closeUp = room->GetOpenCloseUp();
  ASSERT_NE(closeUp, nullptr);
  // The close-up is still appearing while the child has already run, which proves that the thread
  // did not wait.
  EXPECT_EQ(closeUp->GetState(), gfsAppear);
  EXPECT_EQ(Var("room.after"), "yes");
  // Leaves the opening state first, so that it cannot be entered again and reopen the close-up
  // after the closing below.
  Enter(room, "idle");
  FramesUntil([&] { return closeUp->GetState() == gfsWorking; }, 60);
  room->GetSublocations().CloseActive(false);
  bench.Step();
  ASSERT_EQ(room->GetOpenCloseUp(), nullptr);

  Enter(room, "open_no_fade");
  bench.Step();
  // The second opening brings back the same form object, already working because the fade is
  // skipped.
  EXPECT_EQ(room->GetOpenCloseUp(), closeUp);
  EXPECT_EQ(closeUp->GetState(), gfsWorking);
  EXPECT_EQ(SoundStarts("window"), 2);
}

TEST_F(SceneCommandTest, AnIspyCloseUpPlaysItsBeginSound) {
  struct Row {
    const char* state;
    int windowSounds;
  };
  for (const Row& row : {Row{"open_ispy", 1}, Row{"open_ispy_fullscreen", 0}}) {
    SCOPED_TRACE(row.state);
    // Starts add up over the whole test, so both rows compare with the counts taken here.
    const int window = SoundStarts("window");
    const int begin = SoundStarts("i_spy_begin");
    Enter(room, row.state);
    bench.Step();
    ASSERT_NE(room->GetOpenCloseUp(), nullptr);
    EXPECT_EQ(room->GetOpenCloseUp()->GetName(), "room_ispy_desk");
    // The expected window sound doubles as the fullscreen flag: the row with no window sound is
    // the fullscreen one.
    EXPECT_EQ(room->GetOpenCloseUp()->IsFullscreen(), row.windowSounds == 0);
    EXPECT_EQ(SoundStarts("window") - window, row.windowSounds);
    EXPECT_EQ(SoundStarts("i_spy_begin") - begin, 1);
    // Closes the close-up again so that the second row starts with nothing open.
    Enter(room, "idle");
    cLocationForm* closeUp = room->GetOpenCloseUp();
    FramesUntil([&] { return closeUp->GetState() == gfsWorking; }, 60);
    room->GetSublocations().CloseActive(false);
    bench.Step();
  }
}

TEST_F(SceneCommandTest, WithThePanelHiddenNothingOpens) {
  Screen()->SetPanelVisible(false, true);
  Enter(room, "open");
  bench.Run(0.2);
  EXPECT_EQ(room->GetOpenCloseUp(), nullptr);
  EXPECT_EQ(SoundStarts("window"), 0);
  // The children must not run either, so the command neither opens the close-up nor passes over
  // it.
  EXPECT_TRUE(Var("room.after").empty());
}

TEST_F(SceneCommandTest, ClosingWaitsOnlyOutsideADelay) {
  struct Row {
    const char* state;
    int minFrames;
    int maxFrames;
    bool noFade;
  };
  // 1.3 s outside a "delay".
  for (const Row& row : {Row{"close", 1, 1, false}, Row{"close_no_fade", 1, 1, true},
                         Row{"close_in_delay", 1, 2, false}, Row{"close_later", 78, 80, false}}) {
    SCOPED_TRACE(row.state);
    cLocationForm* closeUp = OpenCloseUp("room_lock");
    ASSERT_NE(closeUp, nullptr);
    // Both the close-up and its variable are used again by the next row, so a value left there
    // would end the count at once.
    Var("room_lock.after").clear();
    Enter(closeUp, row.state);
    // The children run right after the close.
    const int frames = FramesUntil([&] { return !Var("room_lock.after").empty(); });
    // At 60 frames a second, 1.3 s is 78 frames, which is why "close_later" allows 78 to 80. The
    // other rows, including the one inside a "delay", must be through within two frames.
    EXPECT_GE(frames, row.minFrames);
    EXPECT_LE(frames, row.maxFrames);
    // Without the fade it is over at once.
    EXPECT_NE(closeUp->GetState(), gfsWorking);
    // Exactly the rows with a fade are found disappearing at this moment.
    EXPECT_EQ(closeUp->GetState() == gfsDisappear, !row.noFade);
    EXPECT_GT(FramesUntil([&] { return room->GetOpenCloseUp() == nullptr; }, 60), 0);
    // Moves the form out of its closing state before the next row opens it again.
    Enter(closeUp, "startup");
    bench.Step();
  }
}

TEST_F(SceneCommandTest, AWaitingCloseRestartsWithTheShorterDelayAfterAReload) {
  Enter(room, "close_later");
  // Half a second of the 1.3 s wait has passed when the threads are saved.
  bench.Run(0.5);
  room->GetLogic().SaveScriptThreads();
  ASSERT_NE(GoTo("hall"), nullptr);
  room = GoTo("room");
  ASSERT_NE(room, nullptr);
  // Must still be unset, so that the count below starts with the rebuilt room.
  ASSERT_TRUE(Var("room.after").empty());
  const int frames = FramesUntil([&] { return !Var("room.after").empty(); });
  // 0.6 s
  EXPECT_GE(frames, 35);
  EXPECT_LE(frames, 38);
}

TEST_F(SceneCommandTest, AMissingCloseUpLogsOnceOpensNothingAndTheChildrenRun) {
  cLocationForm* hall = GoTo("hall");
  ASSERT_NE(hall, nullptr);
  Enter(hall, "missing");
  bench.Run(0.2);
  EXPECT_EQ(Var("hall.after"), "yes");
  EXPECT_EQ(hall->GetOpenCloseUp(), nullptr);
  // The message appears once although the room kept running for 0.2 s after the attempt.
  EXPECT_EQ(bench.LogCount("missing location scene: nowhere_closeup"), 1);
  EXPECT_EQ(SoundStarts("window"), 0);
  // The failed load must leave this setting of the scene manager switched on.
  EXPECT_TRUE(GetSceneManager()->m_perInstanceMaterials);
}

TEST_F(SceneCommandTest, AWonGameRunsTheWinningChildAndClearsTheLastClickedObject) {
  // Set by hand, so that the null check at the end shows a real clearing.
  room->GetLogic().SetLastClicked(room->FindObjectByPath("door"));
  Enter(room, "play");
  bench.Step();
  minigametest::TestMinigame* game = objects->Current();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->IsShowing());
  EXPECT_EQ(SoundStarts("show_score"), 1);
  bench.Run(0.5);
  EXPECT_TRUE(Var("room.result").empty());
  // Winning records the result and hiding ends the game; the waiting command then goes on within
  // five frames.
  game->Win();
  game->Hide();
  EXPECT_GT(FramesUntil([&] { return !Var("room.result").empty(); }, 5), 0);
  EXPECT_EQ(Var("room.result"), "won");
  EXPECT_EQ(room->GetLogic().GetLastClicked(), nullptr);
}

TEST_F(SceneCommandTest, ALostGameWarnsAndRunsTheChildWithoutResult) {
  Enter(room, "play");
  bench.Step();
  ASSERT_NE(objects->Current(), nullptr);
  // Hidden without a win, the game leaves an empty result, which selects the child that names no
  // result.
  objects->Current()->Hide();
  EXPECT_GT(FramesUntil([&] { return !Var("room.result").empty(); }, 5), 0);
  EXPECT_EQ(Var("room.result"), "other");
  EXPECT_TRUE(bench.LogHas("Minigame \"test_game\" exited with result \"\""));
}

TEST_F(SceneCommandTest, AnUnknownGameShowsTheErrorAndCountsAsWon) {
  Enter(room, "play_unknown");
  bench.Step();
  EXPECT_TRUE(bench.LogHas("Bad minigame name: \"no_such_game\""));
  EXPECT_TRUE(IsMessageBoxVisible());
  // The winning child runs although no game was played, so a wrong name does not hold up the
  // script.
  EXPECT_EQ(Var("room.result"), "won");
}

TEST_F(SceneCommandTest, NoSoundStartsTheGameSilently) {
  Enter(room, "play_silent");
  bench.Step();
  ASSERT_NE(objects->Current(), nullptr);
  EXPECT_TRUE(objects->Current()->IsShowing());
  EXPECT_EQ(SoundStarts("show_score"), 0);
}

TEST_F(SceneCommandTest, ARebuiltLocationShowsTheWaitingGameWorkingAtOnce) {
  Enter(room, "play");
  bench.Step();
  ASSERT_NE(objects->Current(), nullptr);
  // Saved while the game is waiting; the rebuilt room picks the command up from here and fetches
  // the game again.
  room->GetLogic().SaveScriptThreads();
  ASSERT_NE(GoTo("hall"), nullptr);
  room = GoTo("room");
  ASSERT_NE(room, nullptr);
  bench.Step();
  ASSERT_NE(objects->Current(), nullptr);
  // One frame after the return the game is already working, so it does not go through its
  // appearance a second time.
  EXPECT_EQ(objects->Current()->GetState(), gfsWorking);
  EXPECT_TRUE(Var("room.result").empty());
}

TEST_F(SceneCommandTest, AGameDeletedWhileItWasPlayedIsFetchedAgain) {
  Enter(room, "play");
  bench.Step();
  ASSERT_NE(objects->Current(), nullptr);
  // Destroyed without being hidden or won. The waiting command has to notice in the next frame
  // that its game is gone.
  delete objects->Current();
  bench.Step();
  // The first was made when the state was entered and the second to replace the deleted one.
  EXPECT_EQ(objects->made, 2);
  ASSERT_NE(objects->Current(), nullptr);
  EXPECT_TRUE(objects->Current()->IsShowing());
  bench.Run(0.2);
  // The lost game does not count as an ending, so no child has run.
  EXPECT_TRUE(Var("room.result").empty());
}

// A press on the chest opens the close-up, whose close button closes it; the
// waiting branch then walks to the hall.
TEST_F(SceneCommandTest, TheChestOpensTheCloseUpAndClosingItWalksOnToTheHall) {
  cGameObject* chest = room->FindObjectByPath("chest");
  ASSERT_NE(chest, nullptr);
  // The press can reach the chest only once it is visible and accepts clicks.
  chest->SetVisible(true);
  SetClickEnable(chest, true);
  Enter(room, "chest");
  PressAt(30, 25);
  cLocationForm* closeUp = room->GetOpenCloseUp();
  ASSERT_NE(closeUp, nullptr);
  EXPECT_EQ(closeUp->GetName(), "room_lock");
  // The close-up has to finish appearing before its close button is pressed.
  ASSERT_GT(FramesUntil([&] { return closeUp->GetState() == gfsWorking; }, 60), 0);
  bench.Run(0.5);
  // Half a second later the player is still in the room, so the walk waits for the closing.
  EXPECT_EQ(Screen()->GetCurrentLocation(), room);

  PressAt(200, 115);  // "c_close"
  EXPECT_NE(ReachedLocation("hall"), nullptr);
  // The walk after the closing is a normal switch and plays its footsteps once.
  EXPECT_EQ(SoundStarts("footsteps_outdoors"), 1);
}
