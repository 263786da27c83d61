// "command" and "special": the hint shapes of "hint", "stop_hint", "cursor"
// and "clear_inventory_cursor", the actions run on the room of
// tests/fixtures/location, and the help targets.
#include <gtest/gtest.h>

#include "SceneCommandTestSupport.h"
#include "ScriptTestSupport.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cInventoryObject.h"
#include "gui/cMoviePlayerForm.h"
#include "gui/cYesNoWindow.h"
#include "scenario/cCommandCmd.h"
#include "scenario/cHintNode.h"
#include "shell/FormsManager.h"
#include "shell/cEditionFlags.h"
#include "shell/cSimpleFormList.h"

using scenecmdtest::SceneCommandTest;

namespace {

// As in the click tests, the context is reset before the walk, and only the children of the
// returned node come from the command.
cHintNode CommandHints(cCommand& root) {
  ResetHintContext();
  cHintNode node;
  root.BuildHints(node);
  return node;
}

// Two steps, not one, so that a child count tells the shapes apart: 2 means the steps sit directly
// under a node, 1 that a single node stands between.
const std::string kTwoSteps = "<test_step/><test_step/>";

}  // namespace

// Checks each set of items from both sides: whether the command fires and starts its nested steps,
// and what tree it builds for the hints.
TEST(CommandCmd, HintItemsShapeTheHintTree) {
  struct Row {
    const char* items;
    bool runs;  // its children run
    int type;           // the node it adds
    const char* name;
    size_t children;  // under that node
  };
  const Row rows[] = {
      // Only for the hint tree: never runs.
      {"<item name=\"hint\" a=\"location\" b=\"loc_2\"/>", false, hlSwitchLocation, "loc_2", 1},
      {"<item name=\"hint\" arg=\"use\"/>", true, hlUse, "", 1},
      // The last item's values: none, so hlCustom; the children sit right under it.
      {"<item name=\"hint\" arg=\"kp\"/><item name=\"stop_hint\"/>", true, hlCustom, "", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.items);
    auto root = scripttest::ParseStateText(std::string("<s><command>") + row.items + kTwoSteps + "</command></s>");
    cCommand& command = *root->GetChildren().at(0);
    cCommand* waiting = nullptr;
    const CommandStatus status = command.Run(waiting);
    // The command may end in some other status when it runs; the row only fixes whether it was
    // triggered at all.
    EXPECT_EQ(status == CommandStatus::NotTriggered, !row.runs);
    // The path {0, 0} is the first child of the first command, so the first of the two steps. It
    // starts once if the command let its children run.
    EXPECT_EQ(scripttest::Step(root.get(), {0, 0})->starts, row.runs ? 1 : 0);
    const cHintNode tree = CommandHints(command);
    // An assertion, since the lines below index the first child.
    ASSERT_EQ(tree.children.size(), 1u);
    EXPECT_EQ(tree.children[0].type, row.type);
    EXPECT_EQ(tree.children[0].name, row.name);
    EXPECT_EQ(tree.children[0].children.size(), row.children);
  }
}

TEST(CommandCmd, ACursorAddsItsNodeAndClearingTheCursorDropsTheHintNode) {
  auto root = scripttest::ParseStateText("<s><command><item name=\"cursor\" arg=\"take\"/></command></s>");
  std::string cursor;
  EXPECT_TRUE(root->GetChildren().at(0)->GetCursorName(cursor));
  EXPECT_EQ(cursor, "take");
  cHintNode tree = CommandHints(*root->GetChildren().at(0));
  ASSERT_EQ(tree.children.size(), 1u);
  EXPECT_EQ(tree.children[0].type, hlCursor);
  EXPECT_EQ(tree.children[0].name, "take");

  // A hint item without values gives an hlCustom node, which holds both steps until the command
  // has run.
  root = scripttest::ParseStateText("<s><command><item name=\"hint\"/><item name=\"clear_inventory_cursor\"/>" +
                                    kTwoSteps + "</command></s>");
  cCommand& command = *root->GetChildren().at(0);
  tree = CommandHints(command);
  ASSERT_EQ(tree.children.size(), 1u);
  EXPECT_EQ(tree.children[0].type, hlCustom);
  EXPECT_EQ(tree.children[0].children.size(), 2u);
  cCommand* waiting = nullptr;
  // Running the command is what changes the tree: before it there is one node with two steps under
  // it, after it the node is gone and the two steps hang from the parent.
  EXPECT_NE(command.Run(waiting), CommandStatus::NotTriggered);
  tree = CommandHints(command);
  EXPECT_EQ(tree.children.size(), 2u) << "the children straight under the parent";
}

TEST(CommandCmd, SpecialWarnsAtEachStartAndActsAsCommand) {
  auto root = scripttest::ParseStateText("<s><special><item name=\"hint\" arg=\"use\"/><test_step/></special></s>");
  cCommand& special = *root->GetChildren().at(0);
  EXPECT_EQ(special.GetName(), "special");
  // The capture starts after the parse, so the lines counted below come from the two runs.
  scripttest::LogCapture log;
  for (int run = 0; run < 2; ++run) {
    cCommand* waiting = nullptr;
    // Each pass has to be a fresh start, because the warning belongs to the start of the command.
    special.Reset();
    EXPECT_NE(special.Run(waiting), CommandStatus::NotTriggered);
  }
  int warnings = 0;
  // Adds one for each line that contains the text; other lines may be logged without upsetting the
  // count.
  for (const std::string& line : scripttest::LoggedLines())
    warnings += line.find("Spec command is deprecated, use Command instead") != std::string::npos;
  EXPECT_EQ(warnings, 2);
  EXPECT_EQ(scripttest::Step(root.get(), {0, 0})->starts, 2);
}

TEST(CommandCmd, TooFewValuesWarnOnceAndNeverFire) {
  // Here the capture comes before the parse, because the warning is given while the item is read.
  // It is counted before Run is called.
  scripttest::LogCapture log;
  auto root = scripttest::ParseStateText("<s><command><item name=\"set_var\" arg=\"door\"/><test_step/></command></s>");
  EXPECT_EQ(scripttest::LoggedLines().size(), 1u);
  cCommand* waiting = nullptr;
  // An item short of its values keeps the whole command from firing, so the nested step is not
  // started either.
  EXPECT_EQ(root->GetChildren().at(0)->Run(waiting), CommandStatus::NotTriggered);
  EXPECT_EQ(scripttest::Step(root.get(), {0, 0})->starts, 0);
}

TEST_F(SceneCommandTest, IncReadsANonNumberAsNoughtAndSelectLetsTheNextRuleRun) {
  // "abc" counts as 0, and one increase makes it "1".
  Var("room.counter") = "abc";
  Enter(room, "inc_abc");
  bench.Step();
  EXPECT_EQ(Var("room.counter"), "1");

  // The rule after the select sets its variable, while the command nested in the select does not
  // run.
  Enter(room, "select_then_sibling");
  bench.Step();
  EXPECT_EQ(Var("room.sibling"), "yes");
  EXPECT_TRUE(Var("room.selected_child").empty());
}

// Going to the menu must leave the rest of the branch undone, so the variable set after it stays
// empty.
TEST_F(SceneCommandTest, BackToTheMenuEndsTheBranch) {
  Enter(room, "to_menu");
  bench.Step();
  EXPECT_TRUE(Var("room.after_menu").empty());
}

TEST_F(SceneCommandTest, ClickCountsClicksWithinItsInterval) {
  cGameObject* door = room->FindObjectByPath("door");
  ASSERT_NE(door, nullptr);
  Enter(room, "count_clicks");
  // Each number is the pause in seconds before one press. The result is returned as a copy, so the
  // clearing at the next call does not touch it.
  auto clicks = [&](std::initializer_list<double> pauses) {
    Var("room.fired").clear();
    for (double pause : pauses) {
      bench.Run(pause);
      PressAt(30, 25);
    }
    return Var("room.fired");
  };
  bench.Run(2.0);  // an earlier count runs out
  // The third press comes about 1.9 s after the first, with no pause above 0.95 s, and the count
  // is reached. In the next case the pause of 2.0 s breaks the count, so the third press is a
  // first one again.
  EXPECT_EQ(clicks({0.0, 0.95, 0.95}), "1");
  // Waits out the presses of the case before, which would otherwise count towards the next.
  bench.Run(2.0);
  EXPECT_EQ(clicks({0.0, 0.95, 2.0}), "");  // the third restarts the count
  bench.Run(2.0);
  Enter(room, "too_few");
  EXPECT_EQ(clicks({0.0, 0.1, 0.1}), "");
}

class CommandWithRealPanelTest : public SceneCommandTest {
 protected:
  // The real panel is needed because the "gpanel:" and "inventory:" targets are looked up in it.
  CommandWithRealPanelTest() : SceneCommandTest("", true) {}
};

// Resolves a target for each prefix and compares pointers, so the very object has to come back and
// not just one of the same name.
TEST_F(CommandWithRealPanelTest, HelpTargetsByPrefix) {
  auto root = scripttest::ParseStateText("<s><command><item name=\"wrong_click_message\"/></command></s>");
  auto* command = dynamic_cast<cCommandCmd*>(root->GetChildren().at(0).get());
  ASSERT_NE(command, nullptr);
  ScriptContext context;
  context.locationName = "room";
  context.form = room;
  // The tree was parsed on its own, so the location that plain and "loc:" names are searched in
  // has to be given to it here.
  root->SetContextRecursive(&context);
  cGameObject* door = room->FindObject("door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(command->ResolveHelpTarget("door"), door);
  EXPECT_EQ(command->ResolveHelpTarget("loc:door"), door);
  // An unknown prefix gives null; the name behind it is not tried in the location.
  EXPECT_EQ(command->ResolveHelpTarget("x:door"), nullptr);
  // "a.b" and "a\b" are the path a/b under the panel.
  cGamePanel* gamePanel = FindGamePanel();
  ASSERT_NE(gamePanel, nullptr);
  cGameObject* parent = nullptr;
  // There is no break, so the last child that has children of its own is taken. Any such child
  // would do: the test only needs a path of two steps.
  for (cGameObject* child : gamePanel->GetChildren())
    if (!child->GetChildren().empty()) parent = child;
  ASSERT_NE(parent, nullptr);
  cGameObject* grandchild = parent->GetChildren().front();
  EXPECT_EQ(command->ResolveHelpTarget("gpanel:" + parent->GetName() + "." + grandchild->GetName()),
            grandchild);
  EXPECT_EQ(command->ResolveHelpTarget("gpanel:" + parent->GetName() + "\\" + grandchild->GetName()), grandchild);

  cItemRecord key;
  key.name = "key";
  key.count = 1;
  gamePanel->GetActiveInventory()->AddItem(key);
  cGameObject* held = gamePanel->GetActiveInventory()->FindItem("key");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(command->ResolveHelpTarget("inventory:key"), held);
  // The context is declared after the tree and so destroyed before it; the tree lets go of it
  // while both still exist.
  root->SetContextRecursive(nullptr);
}

// A called state that ends at once leaves the children of the call alone. Only when the call had
// to wait do they run, after the called state is done.
TEST_F(SceneCommandTest, CallRunsTheChildrenOnlyAfterAStateThatWaited) {
  Enter(room, "call_at_once");
  bench.Step();
  EXPECT_EQ(Var("room.called"), "yes");
  EXPECT_TRUE(Var("room.after_call").empty());

  // Without this the "yes" of the first half would pass for the result of the second.
  Var("room.called").clear();
  Enter(room, "call_waiting");
  bench.Step();
  // Another thread would walk into the pending call.
  room->GetLogic().GetScenario().SetState("idle");
  EXPECT_TRUE(Var("room.called").empty());
  EXPECT_TRUE(Var("room.after_call").empty());
  bench.Run(1.5);
  EXPECT_EQ(Var("room.called"), "yes");
  EXPECT_EQ(Var("room.after_call"), "yes");
}

namespace {

// Built by a free function because the base class takes the finished options in its constructor.
// They are the usual ones plus the folder with the movie form.
testsupport::sBenchOptions PlayMovieBenchOptions() {
  testsupport::sBenchOptions options = scenecmdtest::SceneCommandBenchOptions();
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/movie/form");
  options.movieWorker = false;
  return options;
}

class PlayMovieCommandTest : public SceneCommandTest {
 protected:
  PlayMovieCommandTest() : SceneCommandTest(PlayMovieBenchOptions()) {}
  // The creator hands the new manager to its caller and keeps the same pointer for the test to
  // read the counts from. The fixture does not delete it.
  void AddScreenCreators(sGameScreenCreators& creators) override {
    creators.music = [this] { return music = new screentest::FakeMusicManager(); };
  }
  screentest::FakeMusicManager* music = nullptr;
};

}  // namespace

// The movie form pauses the game while it is up; the command's own resume
// comes only without "keep_movie", whose form stays up on its last frame.
TEST_F(PlayMovieCommandTest, KeepMovieLeavesMusicAndSoundsPausedAfterTheMovie) {
  // Still null if the creator was not called.
  ASSERT_NE(music, nullptr);
  // The plain pass comes first: the other one ends with the movie still showing and the sounds
  // still stopped.
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep_movie" : "plain");
    Var("room.movie_done").clear();
    room->GetLocationSounds().ResumeAllSounds();
    // The same manager serves both passes and its counts go on rising, so each pass compares with
    // the values it began with.
    const int pauses = music->pauses;
    const int resumes = music->resumes;
    Enter(room, keep ? "movie_kept" : "movie_resumed");
    bench.Step();
    // Another thread would walk into the command once the movie is over.
    room->GetLogic().GetScenario().SetState("idle");
    cMoviePlayerForm* movie = Screen()->GetSimpleFormList()->GetMovieForm(false);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetMovieName(), "story");
    EXPECT_GT(music->pauses, pauses);
    EXPECT_TRUE(room->GetLocationSounds().IsSoundStopped());
    bench.Step();
    EXPECT_TRUE(Var("room.movie_done").empty()) << "waits for the movie";
    ASSERT_GT(FramesUntil([&] { return Var("room.movie_done") == "yes"; }, 600), 0);
    // With "keep_movie" the condition holds at once, as the form is not going to hide; the plain
    // pass waits until it has.
    ASSERT_GT(FramesUntil([&] { return keep || !movie->IsShowing(); }), 0);
    // Leaves time for a late resume, so that its absence in the kept pass means something.
    bench.Run(0.5);
    EXPECT_EQ(music->resumes > resumes, !keep);
    EXPECT_EQ(room->GetLocationSounds().IsSoundStopped(), keep);
    EXPECT_EQ(movie->IsShowing(), keep) << "the last picture stays";
  }
}

TEST_F(SceneCommandTest, FinishGameByEditionAndMode) {
  struct Row {
    bool collectorsEdition;
    bool ceMode;
    const char* ceFinished;
    const char* gameFinished;
    bool resetPending;
    const char* ceModeAfter;
  };
  // Finishing in CE mode marks only that part and asks for no reset. In a CE build outside the
  // mode the main game is marked, a reset is pending and the mode is switched on. A plain build
  // only gets the pending reset.
  const Row rows[] = {
      {true, true, "true", "", false, "true"},
      {true, false, "", "true", true, "true"},
      {false, false, "", "", true, ""},
  };
  cGameProfile* profile = GetCurrentGameProfile();
  ASSERT_NE(profile, nullptr);
  cEditionFlags* edition = GetEditionFlags();
  ASSERT_NE(edition, nullptr);
  // The flags are shared beyond this test, so the old value is kept and put back after the loop.
  const bool editionBefore = edition->collectorsEdition;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.collectorsEdition ? (row.ceMode ? "CE build, CE mode" : "CE build") : "plain build");
    edition->collectorsEdition = row.collectorsEdition;
    // The first row leaves "true" in global.ce_finished, where the second expects it empty.
    for (const char* name : {"global.ce_finished", "global.game_finished"}) profile->GetVariable(name).clear();
    profile->GetVariable("global.ce_mode") = row.ceMode ? "true" : "";
    profile->SetResetPending(false);
    // Each run hides the location, so it is shown again for the check at the end of the row to
    // mean something.
    room->SetVisible(true);
    auto root = scripttest::ParseStateText("<s><command><item name=\"finish_game\"/></command></s>");
    cCommand* waiting = nullptr;
    EXPECT_NE(root->GetChildren().at(0)->Run(waiting), CommandStatus::NotTriggered);
    EXPECT_EQ(profile->GetVariable("global.ce_finished"), row.ceFinished);
    EXPECT_EQ(profile->GetVariable("global.game_finished"), row.gameFinished);
    EXPECT_EQ(profile->IsResetPending(), row.resetPending);
    EXPECT_EQ(profile->GetVariable("global.ce_mode"), row.ceModeAfter);
    EXPECT_FALSE(room->IsVisible()) << "the location is hidden under the menu";
  }
  edition->collectorsEdition = editionBefore;
}

// The question is built once, listed, and waited for until it has gone.
TEST_F(SceneCommandTest, AskNeedHelpWaitsUntilTheQuestionIsGone) {
  Enter(room, "ask_help");
  bench.Run(0.2);
  cSimpleFormList* forms = Screen()->GetSimpleFormList();
  auto* window = dynamic_cast<cYesNoWindow*>(forms->FindForm("difficultyMenu"));
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), room);
  EXPECT_TRUE(window->IsShowing());
  bench.Run(1.0);
  EXPECT_TRUE(Var("room.asked").empty()) << "waits for the answer";
  // The answer is given only once the window is open and working.
  ASSERT_EQ(window->GetState(), gfsWorking);
  window->OnNo(window);
  bench.Run(1.0);
  // The window has been deleted by now, so it is looked up by name and the old pointer is not used
  // again.
  EXPECT_EQ(forms->FindForm("difficultyMenu"), nullptr) << "deleted and forgotten";
  EXPECT_EQ(Var("room.asked"), "yes");
  // Answering no to the offer of help puts the profile into expert mode.
  EXPECT_TRUE(GetCurrentGameProfile()->IsExpertMode());
}

TEST_F(SceneCommandTest, AbortStopsTheThreadsWaitingBesideIt) {
  Enter(room, "abort_threads");
  cScenarioManager& scenario = room->GetLogic().GetScenario();
  // Gives the threads time to form, until one waits in each delay.
  for (int frame = 0; frame < 4; ++frame) bench.Step();
  ASSERT_EQ(scenario.GetThreads().size(), 3u) << "one thread waits in each delay";
  room->GetLogic().RaiseEvent("abort_now");
  bench.Step();
  EXPECT_EQ(Var("room.aborted"), "yes");
  EXPECT_TRUE(scenario.GetThreads().empty());
  scenario.SetState("idle");  // no new thread walks into the delays
  // The run has to outlast the delays; otherwise an empty variable would prove nothing.
  bench.Run(2.5);
  EXPECT_TRUE(Var("room.late").empty()) << "the stopped delays never end";
}
