// The panel's inventory strip on the "full" panel fixture (ten slots, seven
// in the frame, scroll clips of 0.3 s): scrolling, adding and removing
// against the profile, combining, reloading, and the item events driven by
// the mouse.

#include <gtest/gtest.h>

#include <string>

#include "devtools/CheatMode.h"
#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/cInventoryManager.h"
#include "gamepanel/cInventoryObject.h"
#include "gamepanel/cItemFly.h"
#include "shell/cGameProfile.h"

namespace {

constexpr int kAltScanCode = 0x38;
constexpr int kCtrlScanCode = 0x1D;

// Adds the strip of the entered panel to the panel fixture. Tests compare three views of the same
// items: the slots, the profile's counts and the selection.
class InventoryManagerTest : public paneltest::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_NE(Enter(), nullptr);
    // The cast gives null for any other kind of inventory, and the assert below then stops the
    // test before its body runs.
    inventory = dynamic_cast<cInventoryManager*>(FindGamePanel()->GetActiveInventory());
    ASSERT_NE(inventory, nullptr);
    bench.Step();
  }

  // Leaves fly at its default, so the item goes in without a flight; the flight test builds its
  // own record.
  void Add(const std::string& name, int count = 1) {
    cItemRecord record;
    record.name = name;
    record.count = count;
    inventory->AddItem(record);
  }

  // Zero stands both for a missing entry and for one with a count of zero, so a test that must
  // tell them apart checks the size of the profile's inventory.
  int Held(const std::string& name) {
    for (const auto& entry : profile->GetInventory())
      if (entry.first == name) return entry.second;
    return 0;
  }

  // Lists the items in strip order with a space after each name, which is why the expected texts
  // end in a space.
  std::string Names() {
    std::string text;
    for (cInventoryObject* item : inventory->GetHeldItems()) text += item->GetItemName() + " ";
    return text;
  }

  // Presses on the slot showing that item.
  void ClickItem(const std::string& name) {
    cInventoryObject* item = inventory->FindItem(name);
    // A failed assert leaves this helper, not the calling test.
    ASSERT_NE(item, nullptr);
    // The screen point is looked up by the slot object's name, which differs from the name of the
    // item it shows.
    bench.Click(bench.ScreenPointOf(item->GetName()));
    bench.Step();
    bench.Step();
  }

  void RunUntilIdle() {
    for (int i = 0; i < 200 && inventory->IsBusy(); ++i) bench.Step();
  }

  // The fixture's scroll clips do not move the strip: a frame as wide as
  // every slot stands for a strip that scrolled its items into view.
  void WidenFrame() {
    inventory->GetFrame()->GetTransform().m_local.m[0][0] = 10.0f;
    // The local matrix is written directly, so the world matrix has to be marked stale by hand, or
    // the frame would keep its old width.
    inventory->GetFrame()->GetTransform().m_worldDirty = true;
  }

  cInventoryManager* inventory = nullptr;
};

// Seven items fill the frame, so the eighth is the first that gives the strip somewhere to scroll:
// 8 - 7 = 1 step.
TEST_F(InventoryManagerTest, EightItemsEnableLeftAndOneStepSwapsTheButtons) {
  WidenFrame();
  for (int i = 0; i < 7; ++i) Add("item" + std::to_string(i));
  EXPECT_FALSE(inventory->GetLeftButton()->IsEnabled());
  Add("item7");
  EXPECT_TRUE(inventory->GetLeftButton()->IsEnabled());
  EXPECT_FALSE(inventory->GetRightButton()->IsEnabled());
  inventory->StepForward(1.0f);
  // The right button comes on as soon as the step begins; the left one is checked once the clip of
  // 0.3 seconds has ended.
  EXPECT_TRUE(inventory->GetRightButton()->IsEnabled());
  bench.Run(0.5);
  EXPECT_EQ(inventory->GetScrollOffset(), 1);
  EXPECT_FALSE(inventory->GetLeftButton()->IsEnabled());
  EXPECT_TRUE(inventory->GetRightButton()->IsEnabled());

  // Fewer than seven left from the offset: the strip steps back itself.
  inventory->RemoveItem("item7", 1);
  bench.Run(0.5);
  EXPECT_EQ(inventory->GetScrollOffset(), 0);
  EXPECT_FALSE(inventory->GetRightButton()->IsEnabled());
}

// With nine items the last one needs 9 - 7 = 2 steps, and the second may start only after the
// first clip is over.
TEST_F(InventoryManagerTest, ShowingAnItemOutsideTheFrameStepsFastOneStepPerClip) {
  WidenFrame();
  for (int i = 0; i < 9; ++i) Add("item" + std::to_string(i));
  bench.Run(0.5);
  EXPECT_EQ(inventory->GetScrollOffset(), 0);
  // Narrowed after the items are in, to just under seven slots, so that item8 now counts as out of
  // view and ShowItem has to scroll.
  inventory->GetFrame()->GetTransform().m_local.m[0][0] = 6.9f;
  inventory->ShowItem("item8");
  EXPECT_EQ(inventory->GetScrollOffset(), 1);
  // The fast step plays the 0.3 second clip at 0.3 of its length, 0.09 seconds, so the run of 0.1
  // below is enough to reach the second step.
  EXPECT_NEAR(inventory->GetPanel()->GetAnimation().GetLength("left1"), 0.3f * 0.3f, 0.001f);
  bench.Step();
  EXPECT_EQ(inventory->GetScrollOffset(), 1);  // the first clip still plays
  bench.Run(0.1);
  EXPECT_EQ(inventory->GetScrollOffset(), 2);
}

TEST_F(InventoryManagerTest, CombiningOnePartTurnsItsSlotAtOnce) {
  Add("part_a");
  Add("key");
  // The first entry is the result with its count after "#", here two of "whole"; the entries after
  // it are the parts used up.
  inventory->CombineItems({"whole#2", "part_a"});
  cInventoryObject* whole = inventory->FindItem("whole");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->GetCount(), 2);
  EXPECT_EQ(Held("part_a"), 0);
  EXPECT_EQ(Held("whole"), 2);
  // The result takes over the part's place in the strip and is not appended behind the key.
  EXPECT_EQ(Names(), "whole key ");
}

TEST_F(InventoryManagerTest, CombiningThreePartsMergesIntoTheLeftmostAfterBothArrive) {
  Add("key");
  Add("part_a");
  Add("part_b");
  Add("part_c");
  bench.Step();
  cInventoryObject* target = inventory->FindItem("part_a");
  // The parts are listed from right to left on purpose: the slot that takes the result is the
  // leftmost in the strip, not the first in the list.
  inventory->CombineItems({"amulet#1", "part_c", "part_b", "part_a"});
  EXPECT_TRUE(inventory->GetCombineEffect()->IsVisible());
  // The profile changes at once, while the slot goes on showing part_a until the other two parts
  // arrive. The saved state is therefore ahead of the picture during the effect.
  EXPECT_EQ(Held("amulet"), 1);
  EXPECT_EQ(Held("part_b"), 0);
  bench.Step();
  EXPECT_EQ(target->GetItemName(), "part_a");
  // part_c, two slots away, takes 200 / 250 = 0.8 seconds, so one second covers both parts.
  bench.Run(1.0);  // 200 units at 250 per second
  EXPECT_EQ(target->GetItemName(), "amulet");
  EXPECT_EQ(Names(), "key amulet ");
  EXPECT_EQ(bench.Sounds().empty() ? "" : bench.Sounds().back().name, "combine");
  // An empty list is accepted and changes nothing.
  inventory->CombineItems({});
  EXPECT_EQ(Names(), "key amulet ");
}

TEST_F(InventoryManagerTest, RemovingMoreThanHeldLeavesNoEntryAndReloadKeepsOrder) {
  Add("key");
  // Taking two from one removes the entry and leaves no debt of -1; adding the key again below
  // gives a count of 1, not 0.
  inventory->RemoveItem("key", 2);
  EXPECT_EQ(profile->GetInventory().size(), 0u);
  bench.Run(0.1);
  EXPECT_EQ(inventory->FindItem("key"), nullptr);
  Add("key");
  EXPECT_EQ(Held("key"), 1);
  EXPECT_FALSE(inventory->HasItem("key", 2));
  EXPECT_TRUE(inventory->HasItem("key", 1));

  Add("rope", 3);
  Add("gem!3", 2);
  profile->AddInventoryItem("spent", 1);
  // One minus two leaves nothing to show, so loading has to skip this item: three log lines, three
  // slots and three profile entries remain.
  profile->AddInventoryItem("spent", -2);  // a save from before the mend
  inventory->LoadFromProfile();
  EXPECT_EQ(Names(), "key rope gem!3 ");
  EXPECT_EQ(inventory->FindItem("rope")->GetCount(), 3);
  EXPECT_EQ(LogLinesStartingWith("Adding item on loading location from profile:"), 3);
  EXPECT_EQ(profile->GetInventory().size(), 3u);
}

TEST_F(InventoryManagerTest, AClickCarriesTheItemAndASecondClickPutsItBack) {
  Add("key");
  bench.Step();
  ClickItem("key");
  EXPECT_EQ(inventory->GetSelectedName(), "key");
  EXPECT_TRUE(inventory->HasSelectedItem());
  // The slot keeps its item while it is carried and is merely hidden, which is how the second
  // click can find it by name.
  EXPECT_FALSE(inventory->FindItem("key")->IsVisible());
  // The bench's item pictures are empty: no picture, and the pointer stays.
  EXPECT_EQ(Cursor()->GetCursorItem(), nullptr);
  EXPECT_TRUE(Engine()->IsVisible());

  ClickItem("key");
  EXPECT_EQ(inventory->GetSelectedName(), "");
  EXPECT_EQ(Cursor()->GetCursorItem(), nullptr);
}

TEST_F(InventoryManagerTest, CancelsAreIgnoredInTheClickFrameAndRemovalCancelsAtTheNextInput) {
  Add("key", 2);
  bench.Step();
  // Called directly and without a step, so the cancel on the next line falls into the same frame
  // as the click and is ignored.
  inventory->OnItemClick(inventory->FindItem("key"));
  inventory->CancelSelection(true);
  EXPECT_EQ(inventory->GetSelectedName(), "key");
  bench.Step();
  // One key is left, yet the selection is still dropped, and not at once but on the next step.
  inventory->RemoveItem("key", 1);
  EXPECT_EQ(inventory->GetSelectedName(), "key");
  bench.Step();
  EXPECT_EQ(inventory->GetSelectedName(), "");
  EXPECT_EQ(inventory->FindItem("key")->GetCount(), 1);

  // The selection by name accepts an item that is not in the strip: the name is stored, but
  // HasSelectedItem stays false.
  inventory->SelectItemByName("vase", true);
  EXPECT_EQ(inventory->GetSelectedName(), "vase");
  EXPECT_FALSE(inventory->HasSelectedItem());
  // An empty name finds nothing, not the first empty slot.
  EXPECT_EQ(inventory->FindItem(""), nullptr);
}

// A pending phrase blocks the click while doll is false; with the phrase still pending, setting
// doll lets the same call through.
TEST_F(InventoryManagerTest, OtherSpeakersPendingPhrasesBlockClicksButTheDollsDoNot) {
  Add("key");
  bench.Step();
  dialogs->pending = true;
  inventory->OnItemClick(inventory->FindItem("key"));
  EXPECT_EQ(inventory->GetSelectedName(), "");
  dialogs->doll = true;
  inventory->OnItemClick(inventory->FindItem("key"));
  EXPECT_EQ(inventory->GetSelectedName(), "key");
}

TEST_F(InventoryManagerTest, AltCtrlClickInCheatModeRemovesOneUnit) {
  SetCheatMode(true);
  Add("key", 2);
  bench.Step();
  // Both keys go down before the click and stay down through it. The click then takes one unit, 2
  // - 1 = 1, and does not pick the item up.
  bench.KeyDown(kAltScanCode);
  bench.KeyDown(kCtrlScanCode);
  ClickItem("key");
  EXPECT_EQ(Held("key"), 1);
  EXPECT_EQ(inventory->GetSelectedName(), "");
  SetCheatMode(false);
}

}  // namespace

namespace {

TEST_F(InventoryManagerTest, HoveringAnItemGrowsItAndNamesItUntilTheMouseLeaves) {
  Add("key");
  bench.Step();
  cInventoryObject* key = inventory->FindItem("key");
  bench.MoveMouse(bench.ScreenPointOf(key->GetName()));
  // By 0.15 seconds the growth has reached its maximum; the same time is enough to shrink back
  // after the mouse leaves.
  bench.Run(0.15);
  EXPECT_FLOAT_EQ(key->GetHoverScale(), cInventoryObject::kMaxHoverScale);
  EXPECT_EQ(Cursor()->GetTooltip().GetText(), u"Old key");
  bench.MoveMouse(512, 200);
  bench.Run(0.15);
  EXPECT_FLOAT_EQ(key->GetHoverScale(), 1.0f);
  EXPECT_TRUE(Cursor()->GetTooltip().IsEmpty());
}

TEST_F(InventoryManagerTest, AFlightToAScrolledOutSlotEndsMidStripAtTheStaticCentreHeight) {
  // Fills the seven slots in view, so the key lands in an eighth one outside the frame, which is
  // left at its normal width here.
  for (int i = 0; i < 7; ++i) Add("item" + std::to_string(i));
  bench.Step();
  cItemRecord record;
  record.name = "key";
  record.count = 1;
  record.fly = true;
  record.startMatrix.SetTranslation(0.0f, 300.0f, 0.0f);
  inventory->AddItem(record);
  cInventoryObject* key = inventory->FindItem("key");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->IsInFrame());
  ASSERT_EQ(key->GetFlight()->GetFlights().size(), 1u);
  // The last key of the flight's track is where it ends. Its x comes from the frame's "center",
  // since the slot itself is out of view.
  const cVector3 end = key->GetFlight()->GetFlights()[0].keys.m_keys.back().m_matrix.GetTranslation();
  const cVector3 centre = inventory->GetFrame()->FindChild("center")->GetTransform().m_world.GetTranslation();
  EXPECT_NEAR(end.x, centre.x, 0.01f);
  EXPECT_NEAR(end.y, -359.0f, 0.01f);
  EXPECT_FALSE(key->IsArrived());

  // While it flies the panel is kept slid in.
  Var("gpanel.panel_visible") = "false";
  bench.Step();
  EXPECT_EQ(Var("gpanel.panel_visible"), "true");
  bench.Run(2.0);
  EXPECT_TRUE(key->IsArrived());
}

}  // namespace

namespace {

// As a location hands over a found object: the key flies in, lands in its
// slot, rides on the cursor after a click and goes back on a right click.
TEST_F(InventoryManagerTest, AFoundKeyFliesInIsCarriedAndARightClickPutsItBack) {
  cMatrix4 start;
  start.SetTranslation(0.0f, 200.0f, 0.0f);
  FindGamePanel()->AddInventoryItem("key", start, true);
  cInventoryObject* key = inventory->FindItem("key");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(inventory->IsAnyItemFlying());
  EXPECT_FALSE(key->IsArrived());
  bench.Run(1.5);
  EXPECT_TRUE(key->IsArrived());
  // The strip also books the item in the profile, so a found object needs no separate entry there.
  EXPECT_EQ(Held("key"), 1);

  ClickItem("key");
  EXPECT_TRUE(FindGamePanel()->HasSelectedItem());
  // Pressed over the room, away from the strip; the selection is checked after two more steps.
  bench.RightClick(512, 300);
  bench.Step();
  bench.Step();
  EXPECT_FALSE(FindGamePanel()->HasSelectedItem());
  EXPECT_TRUE(key->IsVisible());
  EXPECT_EQ(Cursor()->GetCursorItem(), nullptr);
}

}  // namespace
