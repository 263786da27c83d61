// The script command "ispy" on the shelf of tests/fixtures/ispy: starting,
// filling and finishing the hidden-object record.
#include "scenario/cIspyCmd.h"

#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"
#include "scenario/cHintNode.h"

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class IspyCmdTest : public ispytest::IspyTest {};

// "enable" stands before "add_item" because items listed while there is no record are ignored. One
// "add_item" adds both objects, from `a` and from `b`.
constexpr const char* kTwoItems =
    "<ispy><item name=\"enable\" type=\"text\"/><item name=\"add_item\" a=\"key@1\" b=\"ring\"/></ispy>";

TEST_F(IspyCmdTest, EnableAndAddItemStartTheRecordOnceAndRewriteItsEntries) {
  ASSERT_NE(OpenShelf(), nullptr);
  // The command finishes in a single run; starting the record and filling it need no waiting.
  EXPECT_EQ(RunCommand(Command(kTwoItems, shelf)), CommandStatus::Finished);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" started"));
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->type, "text");
  ASSERT_EQ(Record()->items.size(), 2u);
  for (const char* name : {"key@1", "ring"}) {
    const cIspyItemInfo& info = Record()->items.at(name);
    EXPECT_FALSE(info.found) << name;
    EXPECT_FALSE(info.interactive) << name;
    EXPECT_EQ(info.location, "room_ispy_shelf") << name;
    EXPECT_EQ(LastLogged(name, 7), "true") << name;
    EXPECT_EQ(LastLogged(name, 6), "true") << name;
    EXPECT_TRUE(ShelfObject(name)->IsVisible()) << name;
  }
  // The manager opened the list; the panel fades to it after the delay.
  ASSERT_NE(Control(), nullptr);
  EXPECT_EQ(Control()->GetName(), "room_ispy_shelf");
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kIspyPanel);
  cGameObject* list = panel->GetSubPanel(cGamePanel::kIspyPanel);
  // The list is still fully transparent after 0.6 s and fully opaque at 0.6 + 1.0 = 1.6 s, so the
  // delay and the fade together must fit between those two points.
  bench.Run(0.6);
  EXPECT_EQ(list->GetTransform().GetAlpha(), 0.0f);
  bench.Run(1.0);
  EXPECT_EQ(list->GetTransform().GetAlpha(), 1.0f);

  // Again: no second start, the entries written anew as unfound.
  Record()->items.at("key@1").found = true;
  // The same command runs on a record whose first entry was marked found by hand, which makes the
  // rewrite visible: a command that skipped existing entries would leave the mark.
  RunCommand(Command(kTwoItems, shelf));
  EXPECT_EQ(bench.LogCount("Ispy \"room_ispy_shelf\" started"), 1);
  EXPECT_FALSE(Record()->items.at("key@1").found);
  // The second run reuses the existing record instead of adding another.
  EXPECT_EQ(profile->GetIspyStates().size(), 1u);
}

TEST_F(IspyCmdTest, InteractiveAndRevealOnlyItemsAndItemsBeforeAnyEnable) {
  ASSERT_NE(OpenShelf(), nullptr);
  // Without a record the listed items are ignored; "item" still reveals.
  RunCommand(Command("<ispy><item name=\"add_item\" a=\"cup\"/><item name=\"item\" a=\"vase\"/></ispy>", shelf));
  EXPECT_EQ(Record(), nullptr);
  EXPECT_EQ(LastLogged("cup", 7), "false");
  EXPECT_EQ(LastLogged("vase", 7), "true");

  // Here "enable" precedes the items within one command, so they already find a record.
  RunCommand(Command("<ispy><item name=\"enable\" type=\"text\"/><item name=\"add_interactive\" a=\"cup\"/>"
                     "<item name=\"add_item\" a=\"ghost\"/></ispy>",
                     shelf));
  ASSERT_NE(Record(), nullptr);
  EXPECT_TRUE(Record()->items.at("cup").interactive);
  // An object absent from the location is logged and kept out of the list, while "cup" from the
  // same command is still added.
  EXPECT_EQ(Record()->items.count("ghost"), 0u);
  EXPECT_TRUE(bench.LogHas("FindISpy: Object \"ghost\" does not exist in location \"room_ispy_shelf\""));
}

TEST_F(IspyCmdTest, OutsideAnIspyFormTheCommandDoesNotTrigger) {
  // "<ispy>" is six characters long, so inserting at 6 makes the assignment the first child inside
  // the element.
  cCommand* command = Command(std::string(kTwoItems).insert(6, "<set_variables><item name=\"global.ran\" arg=\"1\"/></set_variables>"), room);
  EXPECT_EQ(RunCommand(command), CommandStatus::NotTriggered);
  EXPECT_TRUE(profile->GetIspyStates().empty());
  // The child must not run either: a command that does not trigger leaves its whole branch
  // untouched.
  EXPECT_TRUE(profile->GetVariable("global.ran").empty());
  EXPECT_EQ(Manager()->GetControlCount(), 0);
}

TEST_F(IspyCmdTest, DisableFromAnInnerCloseUpFinishesTheIspyFormOnceTheEffectIsPastThirtyPercent) {
  StartShelfList();
  cLocationForm* drawer = OpenCloseUp("drawer", shelf);
  ASSERT_NE(drawer, nullptr);
  cCommand* disable = Command(
      "<ispy><item name=\"disable\"/><set_variables><item name=\"global.after\" arg=\"yes\"/></set_variables></ispy>",
      drawer);
  panel->PlayEndEffect();  // "play_effect", 1 s
  // The effect lasts 1 s, so this is 20 percent, below the limit, and the command keeps waiting
  // with the record in place.
  bench.Run(0.2);
  EXPECT_EQ(RunCommand(disable), CommandStatus::Running);
  EXPECT_NE(Record(), nullptr);
  // Now 0.2 + 0.12 = 0.32 s have passed, which is 32 percent and just over the limit.
  bench.Run(0.12);
  EXPECT_NE(RunCommand(disable), CommandStatus::Running);
  EXPECT_EQ(Record(), nullptr);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
  // The command belongs to the drawer, yet the record that ends is the one of the shelf form
  // around it.
  EXPECT_FALSE(bench.LogHas("Ispy \"drawer\" finished"));
  EXPECT_EQ(profile->GetVariable("global.after"), "yes");
  EXPECT_EQ(profile->GetVariable("room_ispy_shelf.ispy_started"), "false");
}

TEST_F(IspyCmdTest, AnEnabledIspyIsAnIspyHintNode) {
  ResetHintContext();
  // The node takes its name from this context object and not from the form the command belongs to.
  GetHintContext().object = "shelf_lens";
  cHintNode root;
  Command(kTwoItems, room)->BuildHints(root);
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].type, hlIspy);
  EXPECT_EQ(root.children[0].name, "shelf_lens");
  cHintNode plain;
  Command("<ispy><item name=\"disable\"/></ispy>", room)->BuildHints(plain);
  // Either no node or one of another type will do; the emptiness test comes first so that the
  // index is valid.
  EXPECT_TRUE(plain.children.empty() || plain.children[0].type != hlIspy);
  ResetHintContext();
}

}  // namespace
