// "addinventory", "dropinventory" and "isininventory" on the room of
// tests/fixtures/location: the records the panel receives, the counts the
// real panel's inventory keeps, and the hint nodes.
#include <gtest/gtest.h>

#include "SceneCommandTestSupport.h"
#include "ScriptTestSupport.h"
#include "gamepanel/cCursorManager.h"
#include "gui/cAddInventoryForm.h"
#include "shell/cSimpleFormList.h"
#include "scenario/cAddInventory.h"
#include "scenario/cHintNode.h"
#include "scene/cCursorSystem.h"

using scenecmdtest::SceneCommandTest;

namespace {

// An absent entry and a count of zero both read as 0, so callers can compare counts without
// checking for the entry first.
int HeldCount(const std::string& name) {
  for (const cGameProfile::InventoryEntry& entry : GetCurrentGameProfile()->GetInventory())
    if (entry.first == name) return entry.second;
  return 0;
}

}  // namespace

TEST_F(SceneCommandTest, AddInventoryHandsItsStyleAndCountToThePanel) {
  Enter(room, "give_shadow");
  bench.Step();
  ASSERT_EQ(panel->records.size(), 1u);
  EXPECT_EQ(panel->records[0].name, "key");
  EXPECT_EQ(panel->records[0].style, "shadow");
  EXPECT_EQ(panel->records[0].count, 1);
  EXPECT_FALSE(panel->records[0].fly);  // nothing clicked: no place to fly from
  EXPECT_TRUE(bench.LogHas("Executing cAddInventory command:"));

  // "style=x=y" is ignored; the item flies from nowhere when silent.
  Enter(room, "give_silent");
  bench.Step();
  // The panel's records pile up over the test, so the second state's item is at index 1.
  ASSERT_EQ(panel->records.size(), 2u);
  EXPECT_EQ(panel->records[1].count, 3);
  EXPECT_EQ(panel->records[1].style, "silent");
  EXPECT_FALSE(panel->records[1].fly);
  // A last clicked object exists by now, so the false `fly` above goes with the silent style and
  // not with a missing object.
  EXPECT_EQ(room->GetLogic().GetLastClicked(), room->FindObjectByPath("door"));
}

TEST_F(SceneCommandTest, AddInventoryInAClickFliesFromTheClickedObjectOnEveryRun) {
  Enter(room, "give_on_click");
  for (int run = 0; run < 2; ++run) {
    // Cleared before both presses so that the press itself has to set the object; a value left
    // from run 0 would hide a failure in run 1.
    room->GetLogic().SetLastClicked(nullptr);
    PressAt(30, 25);
    // One press hands over one record: the size is 1 after run 0 and 2 after run 1.
    ASSERT_EQ(panel->records.size(), run + 1u);
    EXPECT_TRUE(panel->records.back().fly) << run;
    EXPECT_EQ(room->GetLogic().GetLastClicked(), room->FindObjectByPath("door"));
  }
}

TEST(AddInventoryCommand, ItemsAndStyleAsWritten) {
  auto root = scripttest::ParseStateText(
      "<s><addinventory><item name=\"key#3\" arg=\"chest\"/><item name=\"style=x=y\"/><item name=\"form\"/>"
      "<item name=\"style=center\"/><item name=\"gem\"/></addinventory></s>");
  auto* add = dynamic_cast<cAddInventory*>(root->GetChildren().at(0).get());
  ASSERT_NE(add, nullptr);
  // Five items give two entries, since the "style=" items and "form" are options and not things to
  // hand out. "key#3" splits into the name "key" and the count 3, while "gem" without a number
  // counts as 1.
  ASSERT_EQ(add->GetEntries().size(), 2u);
  EXPECT_EQ(add->GetEntries()[0].name, "key");
  EXPECT_EQ(add->GetEntries()[0].count, 3);
  EXPECT_EQ(add->GetEntries()[0].object, "chest");
  EXPECT_EQ(add->GetEntries()[1].count, 1);
  EXPECT_EQ(add->GetStyle(), "center");
  EXPECT_TRUE(add->UsesForm());
}

// The item in the hint context decides the node type, and the node is named after the context's
// object "chest", not after the "key" being added.
TEST(AddInventoryCommand, APickupNodeOrAUseNodeInsideAnItemClick) {
  auto root = scripttest::ParseStateText("<s><addinventory><item name=\"key\"/></addinventory></s>");
  cCommand& add = *root->GetChildren().at(0);
  for (const char* item : {"", "lens"}) {
    // The hint context is shared, so it is reset before both cases and again after the loop to
    // keep "chest" and "lens" out of later tests.
    ResetHintContext();
    GetHintContext().object = "chest";
    GetHintContext().item = item;
    cHintNode node;
    add.BuildHints(node);
    ASSERT_EQ(node.children.size(), 1u);
    // Looks at the first character: the empty string gives a pickup, "lens" gives a use.
    EXPECT_EQ(node.children[0].type, *item ? hlUse : hlPickup) << item;
    EXPECT_EQ(node.children[0].name, "chest");
  }
  ResetHintContext();
}

// Runs against the real panel, so results are read as counts from the game profile instead of as
// recorded calls.
class InventoryWithRealPanelTest : public SceneCommandTest {
 protected:
  InventoryWithRealPanelTest() : SceneCommandTest("", true) {}
  void Run(const std::string& state) {
    Enter(room, state);
    bench.Step();
  }
};

// The count goes 3, then 1 after dropping two, then 0, and stays 0 on a further drop. The steps
// build on one another and cannot be reordered.
TEST_F(InventoryWithRealPanelTest, DropTakesWhatIsHeldAndIsInInventoryTestsCounts) {
  Run("give_silent");  // three keys
  ASSERT_EQ(HeldCount("key"), 3);
  // The variable is what "test_held" looks for, so it has to be set before that state runs.
  Var("room.wanted") = "key";
  Run("test_held");
  EXPECT_EQ(Var("room.held"), "yes");
  // The number is a required amount: three keys are held, so asking for four fails although the
  // name matches.
  Var("room.wanted") = "key#4";
  Run("test_held");
  EXPECT_EQ(Var("room.held"), "no");
  Var("room.wanted") = "lamp";
  Run("test_held");
  EXPECT_EQ(Var("room.held"), "no");

  Run("drop_two");
  EXPECT_EQ(HeldCount("key"), 1);
  Var("room.wanted") = "key";
  Run("test_held");  // "key#2" fails now
  EXPECT_EQ(Var("room.held"), "no");
  Run("drop_one");
  EXPECT_EQ(HeldCount("key"), 0);
  Run("drop_one");  // not held: nothing, no negative count
  EXPECT_EQ(HeldCount("key"), 0);
}

class AddInventoryWithRealPanelTest : public SceneCommandTest {
 protected:
  AddInventoryWithRealPanelTest() : SceneCommandTest("", true) {}
};

TEST_F(AddInventoryWithRealPanelTest, TakeCursorForHalfASecondOnlyAfterTheHand) {
  cCursorSystem* cursor = GetCursorSystem();
  cCursorManager* gameCursor = FindGamePanel()->GetGameCursor();
  ASSERT_NE(cursor, nullptr);
  ASSERT_NE(gameCursor, nullptr);
  // Read before "hand" is set, because this is the cursor expected back when "take" runs out.
  const std::string normal = cursor->GetCurrentName();
  for (const char* state : {"give_plain", "give_shadow"}) {
    SCOPED_TRACE(state);
    gameCursor->SetCursor("hand", 5.0f);  // as over a clickable object
    bench.Step();
    ASSERT_EQ(cursor->GetCurrentName(), "hand");
    Enter(room, state);
    bench.Step();
    ASSERT_TRUE(bench.LogHas("Executing cAddInventory command:"));
    // Builds a string so that the text is compared and not the two pointers.
    const bool plain = std::string(state) == "give_plain";
    EXPECT_EQ(cursor->GetCurrentName(), plain ? "take" : "hand");
    // With the other style the hand stayed, so there is no "take" period to measure.
    if (!plain) continue;
    // The checks bracket the half second: still "take" after 0.4 s, gone after 0.4 + 0.2 = 0.6 s.
    bench.Run(0.4);
    EXPECT_EQ(cursor->GetCurrentName(), "take");
    bench.Run(0.2);
    EXPECT_EQ(cursor->GetCurrentName(), normal) << "back to the cursor of before";
    // Ends the penalty and steps a frame so that the next state does not start under the effects
    // of this one.
    gameCursor->EndClickPenalty();
    bench.Step();
  }
}

namespace {

// Extends the usual options with one more folder, so the ordinary fixtures stay available beside
// the extras.
testsupport::sBenchOptions AddInventoryFormBenchOptions() {
  testsupport::sBenchOptions options = scenecmdtest::SceneCommandBenchOptions();
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/extras");
  return options;
}

class AddInventoryFormCommandTest : public SceneCommandTest {
 protected:
  AddInventoryFormCommandTest() : SceneCommandTest(AddInventoryFormBenchOptions()) {}

  void ExpectShowsTwoKeys() {
    // Obtained again on every call, since the test rebuilds the location between two calls.
    cAddInventoryForm* form = cAddInventoryForm::Obtain();
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->IsShowing());
    ASSERT_EQ(form->GetItems().size(), 1u);
    EXPECT_EQ(form->GetItems()[0].name, "key");
    EXPECT_EQ(form->GetItems()[0].count, 2);
  }
};

}  // namespace

TEST_F(AddInventoryFormCommandTest, TheFormWaitsForTheWindowAndShowsItAgainAfterAReload) {
  Enter(room, "give_form");
  bench.Step();
  room->GetLogic().GetScenario().SetState("idle");  // no second thread walks in
  ExpectShowsTwoKeys();
  bench.Run(0.5);
  EXPECT_TRUE(Var("room.after_form").empty()) << "waits while the window is open";
  EXPECT_TRUE(panel->records.empty()) << "the window hands the items over";

  // Saving has to come before the switch: the saved threads are what lets the returning room show
  // the window again.
  room->GetLogic().SaveScriptThreads();
  ASSERT_NE(GoTo("hall"), nullptr);
  // The member must follow the form returned by this visit, because the later steps work through
  // it.
  room = GoTo("room");
  ASSERT_NE(room, nullptr);
  bench.Step();
  ExpectShowsTwoKeys();
  EXPECT_TRUE(Var("room.after_form").empty());

  cAddInventoryForm::Obtain()->OnCloseClicked();
  ASSERT_GT(FramesUntil([&] { return Var("room.after_form") == "yes"; }), 0);
  // The window was shown twice but the items are handed over once, on closing.
  ASSERT_EQ(panel->records.size(), 1u);
  EXPECT_EQ(panel->records[0].name, "key");
  EXPECT_EQ(panel->records[0].count, 2);
}
