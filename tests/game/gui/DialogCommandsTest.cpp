// "dialog", "changedialog" and "ask" driven by hand on the dialog tests'
// game (tests/fixtures/dialogs): what they hand the dialog manager and how
// long they wait.
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "game/scenario/ScriptTestSupport.h"
#include "scenario/cDialogCmd.h"
#include "shell/cGameProfile.h"

namespace {

// Runs one parsed command at a time inside the running dialog game and checks the manager, the log
// and the number of frames the command stays Running. Parse builds the tree in m_root and points
// it at m_context, so it has to come before FramesWaited, which runs the first command and steps
// the bench between runs. PressToStop empties the manager so that a test can parse its next state
// from rest. The table test at the start needs no game and reads only what parsing stored.
class DialogCommandsTest : public dialogtest::DialogTest {
 protected:
  // The state's commands under a root, attached to the current location.
  cCommand* Parse(const std::string& state) {
    m_root = scripttest::ParseStateText(state);
    m_context.form = game->GetCurrentLocation();
    m_context.locationName = "loc";
    m_root->SetContextRecursive(&m_context);
    // Borrowed: m_root keeps the command and drops it at the next Parse.
    return m_root->GetChildren().at(0).get();
  }
  // Runs the command once a frame; the frames it waited, -1 past the limit.
  int FramesWaited(int limit, bool pressing) {
    cCommand* command = m_root->GetChildren().at(0).get();
    // Run comes before Step, so a command that finishes on its first Run gives 0.
    for (int frame = 0; frame < limit; ++frame) {
      cCommand* waiting = nullptr;
      if (command->Run(waiting) != CommandStatus::Running) return frame;
      // Presses at frames 19, 39, 59 and so on. PressAway steps the bench itself, and those steps
      // are not counted in the result.
      if (pressing && frame % 20 == 19) PressAway();
      bench.Step();
    }
    return -1;
  }
  // Presses until the dialog manager has stopped.
  bool PressToStop() {
    // StepToStop first gives the dialog time to end by itself, so a press is spent only on one
    // that still waits.
    for (int press = 0; press < 12 && !StepToStop(); ++press) PressAway();
    return StepToStop();
  }
  void TearDown() override {
    // The commands let go of m_context before the tree and then the game are taken down. m_root is
    // null when a test parsed nothing.
    if (m_root) m_root->SetContextRecursive(nullptr);
    m_root.reset();
    DialogTest::TearDown();
  }

  std::unique_ptr<scripttest::cTestRootCmd> m_root;
  ScriptContext m_context;
};

}  // namespace

TEST(DialogCommand, ItemsAsWritten) {
  struct Row {
    const char* items;
    const char* dialog;
    int mode, shadowMode, skip;
    const char* speaker;
  };
  // no_background gives shadow mode 1 wherever it stands, and ctc gives mode 1 with shadow mode 5.
  // The window argument is split at the colon and trimmed: " lady : hello " becomes speaker "lady"
  // and dialog "hello".
  const Row rows[] = {
      {"<item name=\"no_background\"/><item name=\"intro\"/>", "intro", 0, 1, 0, ""},
      {"<item name=\"intro\"/><item name=\"no_background\"/>", "intro", 0, 1, 0, ""},
      {"<item name=\"intro\"/><item name=\"ctc\"/><item name=\"skip\" arg=\"2\"/>", "intro", 1, 5, 2, ""},
      {"<item name=\"intro\"/><item name=\"skip\"/>", "intro", 0, 3, 1, ""},
      {"<item name=\"window\" arg=\" lady : hello \"/>", "hello", 2, 3, 0, "lady"},
      {"<item name=\"window\" arg=\"no colon\"/>", "window", 0, 3, 0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.items);
    auto root = scripttest::ParseStateText(std::string("<s><dialog>") + row.items + "</dialog></s>");
    auto* dialog = dynamic_cast<cDialogCmd*>(root->GetChildren().at(0).get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetDialogName(), row.dialog);
    EXPECT_EQ(dialog->GetMode(), row.mode);
    EXPECT_EQ(dialog->GetShadowMode(), row.shadowMode);
    EXPECT_EQ(dialog->GetSkipCount(), row.skip);
    EXPECT_EQ(dialog->GetSpeaker(), row.speaker);
  }
}

TEST_F(DialogCommandsTest, ADialogPlaysOnceAndWaitsUntilItIsOver) {
  Parse("<s><dialog><item name=\"no_background\"/><item name=\"skip\" arg=\"2\"/><item name=\"intro\"/></dialog></s>");
  // Also fails on -1, the result when the dialog outlasts the limit.
  EXPECT_GT(FramesWaited(900, true), 10);
  EXPECT_EQ(bench.LogCount("Command to show dialog \"intro\""), 1);
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->GetMode(), 1);
  EXPECT_TRUE(manager->GetCurrentDialog().empty());
}

TEST_F(DialogCommandsTest, ADialogWaitsWhileAnotherCharactersPhraseIsPending) {
  game->ShowDialog("loc", "intro");
  bench.Step();
  ASSERT_TRUE(manager->HasPendingPhrases());
  ASSERT_FALSE(manager->IsHeroineSpeaking());
  Parse("<s><dialog><item name=\"intro\"/></dialog></s>");
  cCommand* waiting = nullptr;
  // One Run is enough: the command has to hold back while the phrase shown directly by the game is
  // pending.
  EXPECT_EQ(m_root->Run(waiting), CommandStatus::Running);
  EXPECT_EQ(bench.LogCount("Command to show dialog \"intro\""), 0);
}

TEST_F(DialogCommandsTest, ChangeDialogMapsTheFirstNameToTheLast) {
  DialogPhrase phrase;
  phrase.name = "heroine";
  Parse("<s><changedialog><item name=\"heroine\"/><item name=\"npc\"/></changedialog></s>");
  FramesWaited(1, false);
  EXPECT_EQ(manager->ResolveSpeaker(phrase), "npc");
  // A single item is both first and last, so "heroine" maps to itself and the "npc" mapping is
  // gone.
  Parse("<s><changedialog><item name=\"heroine\"/></changedialog></s>");
  FramesWaited(1, false);
  EXPECT_EQ(manager->ResolveSpeaker(phrase), "heroine");
  Parse("<s><changedialog/></s>");  // nothing to map
  FramesWaited(1, false);
}

TEST_F(DialogCommandsTest, AskQueuesUnderItsGroupAndWaitsOnlyWithChildren) {
  Parse("<s><ask><item name=\"hint.exitkp\"/></ask></s>");
  EXPECT_EQ(FramesWaited(5, false), 0) << "no children: no wait";
  // The part before the dot is the group; the dialog is named by the rest.
  EXPECT_EQ(manager->GetCurrentDialog(), "exitkp");
  ASSERT_TRUE(PressToStop());

  Parse("<s><ask><item name=\"hint.exitkp\"/><test_step/></ask></s>");
  EXPECT_GT(FramesWaited(900, true), 0);
  // The child under {0, 0} started once, although the command was run over many frames.
  EXPECT_EQ(scripttest::Step(m_root.get(), {0, 0})->starts, 1);
  ASSERT_TRUE(PressToStop());

  Parse("<s><ask><item name=\"\"/><item name=\"no_block\"/><test_step/></ask></s>");
  // no_block lifts the wait even though the command has a child.
  EXPECT_EQ(FramesWaited(5, false), 0);
  EXPECT_EQ(manager->GetCurrentDialog(), cDialogManager::kTempDialog);
}

TEST_F(DialogCommandsTest, AnExpertPhraseIsSkippedInExpertMode) {
  GetCurrentGameProfile()->SetExpertMode(true);
  Parse("<s><ask><item name=\"hint.exitkp_expert\"/><test_step/></ask></s>");
  EXPECT_EQ(FramesWaited(5, false), 0);
  EXPECT_TRUE(manager->GetCurrentDialog().empty());
  // Skipping the phrase does not skip the children.
  EXPECT_EQ(scripttest::Step(m_root.get(), {0, 0})->starts, 1);
}
