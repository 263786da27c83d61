// The spirits inventory of the close-up "hall_ispy_spirits" on the real panel
// (tests/fixtures/spirits): shadows, found units flying in, carrying and
// using them, and the location record they are kept in.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <utility>

#include "game/gamepanel/SpiritsTestSupport.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cPanelEffects.h"

namespace {

using spiritstest::SpiritsTest;

// Checks the spirits inventory by comparing two places after each change: the panel slot and the
// close-up's location record. StartSpirits opens the close-up, enables its list and gives one
// shadow per name, so counts begin at 1 and found units add to that. A unit may fly in first; its
// picture and its use on the cursor wait for LetUnitsArrive. The last test binds a manager of its
// own, to watch what its end does to the slots.
TEST_F(SpiritsTest, ShadowsAreDisabledUncountedAndTakeNoClicks) {
  StartSpirits();
  ASSERT_EQ(Inventory()->GetHeldItems().size(), 3u);
  cInventoryObject* shadow = Slot("spirit_a");
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->IsEnabled());
  EXPECT_EQ(shadow->GetPictureName(), "spirit_a_sh");
  EXPECT_EQ(shadow->GetCount(), 1);
  // The shadow is counted as 1 in slot and record, yet HasItem ignores it: a stored count of n
  // stands for n - 1 found units.
  EXPECT_FALSE(Inventory()->HasItem("spirit_a", 1));
  EXPECT_EQ(RecordCount("spirit_a"), 1);
  Inventory()->OnItemClick(shadow);
  EXPECT_EQ(Inventory()->GetSelectedItem(), nullptr);
  EXPECT_TRUE(Inventory()->GetSelectedName().empty());
}

TEST_F(SpiritsTest, AFoundUnitFliesInWithTheEffectAndThenShowsItsPicture) {
  StartSpirits();
  // Other effects may be running already, so the flight's effect is measured as a difference.
  const size_t effects = panel->GetEffects()->GetRunningCount();
  Inventory()->AddItem(Unit("spirit_a"));
  EXPECT_EQ(LogCount("Adding inventory item: spirit_a #1, style=\"\", fly=yes"), 1);
  EXPECT_EQ(panel->GetEffects()->GetRunningCount(), effects + 1);
  cInventoryObject* slot = Slot("spirit_a");
  EXPECT_TRUE(slot->IsEnabled());
  ASSERT_TRUE(slot->IsFlying());
  // One frame in, the unit is still in the air: the slot is enabled but keeps the shadow's picture
  // until arrival.
  bench.Step();
  EXPECT_EQ(slot->GetPictureName(), "spirit_a_sh");
  LetUnitsArrive();
  EXPECT_EQ(slot->GetPictureName(), "spirit_a");
  EXPECT_TRUE(Inventory()->HasItem("spirit_a", 1));
  EXPECT_EQ(RecordCount("spirit_a"), 2);
  EXPECT_EQ(slot->GetCount(), 2);
}

// The cases share one inventory but use different names, so none depends on the count another left
// behind.
TEST_F(SpiritsTest, EachAddKeepsSlotAndRecordInStep) {
  struct sCase {
    const char* what;
    cItemRecord record;
    const char* name;
    int slotCount;  // -1: no slot
    int recordCount;
    const char* picture;
  };
  // With the shadow's 1 as the start, a record count of 3 ends at 2 and not 4, because a positive
  // count adds a single unit; a count of 0 leaves 1 and the shadow picture.
  const sCase cases[] = {
      {"a record count of 3 adds one unit", Unit("spirit_b", 3, false), "spirit_b", 2, 2, "spirit_b"},
      {"without flight the picture shows at once", Unit("spirit_c", 1, false), "spirit_c", 2, 2, "spirit_c"},
      {"a unit without its shadow is ignored", Unit("spirit_x"), "spirit_x", -1, 0, ""},
      {"a count of 0 changes nothing", Unit("spirit_a", 0), "spirit_a", 1, 1, "spirit_a_sh"},
  };
  StartSpirits();
  for (const sCase& c : cases) {
    Inventory()->AddItem(c.record);
    cInventoryObject* slot = Slot(c.name);
    EXPECT_EQ(slot ? slot->GetCount() : -1, c.slotCount) << c.what;
    EXPECT_EQ(RecordCount(c.name), c.recordCount) << c.what;
    EXPECT_EQ(slot ? slot->GetPictureName() : std::string(), c.picture) << c.what;
  }
}

TEST_F(SpiritsTest, ANegativeCountRemovesThatManyFromSlotAndRecord) {
  StartSpirits();
  // Shadow plus two units makes 1 + 1 + 1 = 3, and the -1 below brings slot and record to 2.
  Inventory()->AddItem(Unit("spirit_a", 1, false));
  Inventory()->AddItem(Unit("spirit_a", 1, false));
  ASSERT_EQ(Slot("spirit_a")->GetCount(), 3);
  Inventory()->AddItem(Unit("spirit_a", -1, false));
  EXPECT_EQ(Slot("spirit_a")->GetCount(), 2);
  EXPECT_EQ(RecordCount("spirit_a"), 2);
  // More than held stops at nothing left, never below.
  Inventory()->RemoveItem("spirit_a", 5);
  // Removing 5 from the 2 left takes the whole entry out of the record instead of leaving it at 0;
  // the other two keep their counts and order.
  EXPECT_EQ(Record()->m_countedItems, (std::list<std::pair<std::string, int>>{{"spirit_b", 1}, {"spirit_c", 1}}));
}

TEST_F(SpiritsTest, OnlyArrivedUnitsRideOnTheCursorAndUsingThemEmptiesTheSlot) {
  StartSpirits();
  Inventory()->AddItem(Unit("spirit_a"));
  cInventoryObject* slot = Slot("spirit_a");
  Inventory()->SelectItem(slot);
  EXPECT_EQ(Inventory()->GetSelectedItem(), nullptr) << "still flying";
  LetUnitsArrive();
  Inventory()->SelectItem(slot);
  EXPECT_EQ(Inventory()->GetSelectedItem(), slot);
  EXPECT_EQ(Inventory()->GetSelectedName(), "spirit_a");

  // A press on the spirits part while shadows show puts it back.
  bench.MoveMouse(bench.ScreenPointOf("spirits_panel"));
  // The pointer rests on the part for a frame before the press, and press and release fall in
  // separate frames.
  bench.Step();
  bench.Press();
  bench.Step();
  bench.Release();
  bench.Step();
  EXPECT_EQ(Inventory()->GetSelectedItem(), nullptr);
  EXPECT_TRUE(Inventory()->GetSelectedName().empty());

  // The count goes from 2 to 1, which is the bare shadow, so the slot can no longer be clicked.
  Inventory()->RemoveItem("spirit_a", 1);
  EXPECT_EQ(slot->GetCount(), 1);
  EXPECT_EQ(RecordCount("spirit_a"), 1);
  EXPECT_FALSE(Inventory()->CanClickItem(slot));
  // This second removal takes the shadow itself, so the name no longer has a slot or a record
  // entry.
  Inventory()->RemoveItem("spirit_a", 1);
  bench.Run(1.0);
  EXPECT_EQ(Slot("spirit_a"), nullptr);
  EXPECT_EQ(RecordCount("spirit_a"), 0);
}

TEST_F(SpiritsTest, ReloadRebuildsShadowsAndUnitsEntryByEntryAndSkipsDamagedEntries) {
  StartSpirits();
  Inventory()->AddItem(Unit("spirit_b", 1, false));
  Inventory()->AddItem(Unit("spirit_b", 1, false));
  // A copy, not a reference: the reload works on the same record, and a reference would be
  // compared with itself.
  const std::list<std::pair<std::string, int>> saved = Record()->m_countedItems;
  ASSERT_EQ(RecordCount("spirit_b"), 3);
  const int before = bench.LogCount("Adding item to SpiritsHOG while loading from profile:");

  Inventory()->LoadFromProfile();
  EXPECT_EQ(Record()->m_countedItems, saved);
  // One line is logged for each counted piece, shadows included: 1 for spirit_a, 3 for spirit_b
  // and 1 for spirit_c make 5.
  EXPECT_EQ(bench.LogCount("Adding item to SpiritsHOG while loading from profile:") - before, 5);
  cInventoryObject* slot = Slot("spirit_b");
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->GetCount(), 3);
  EXPECT_FALSE(slot->IsFlying());
  EXPECT_EQ(slot->GetPictureName(), "spirit_b");

  // The record is damaged by hand: counts of -1 and 0 must be dropped on load, and the valid 3
  // must survive both in the slots and in the record.
  Record()->m_countedItems = {{"spirit_a", -1}, {"spirit_b", 3}, {"spirit_c", 0}};
  Inventory()->LoadFromProfile();
  ASSERT_EQ(Inventory()->GetHeldItems().size(), 1u);
  EXPECT_EQ(Inventory()->GetHeldItems().front()->GetItemName(), "spirit_b");
  EXPECT_EQ(Record()->m_countedItems, (std::list<std::pair<std::string, int>>{{"spirit_b", 3}}));
}

}  // namespace

namespace {

TEST_F(SpiritsTest, AManagerThatGoesEmptiesThePanelSlotsItBound) {
  ASSERT_NE(OpenCloseUp(), nullptr);
  // Built here instead of taken from the close-up, so that the test can destroy it while the panel
  // lives on.
  auto manager = std::make_unique<SpiritsInventoryManager>(panel, closeUp);
  manager->Rebuild();
  manager->AddItem(Shadow("spirit_a"));
  // The slot is the panel's object, which is why the pointer may still be read after the manager
  // is gone.
  auto* slot = dynamic_cast<cInventoryObject*>(manager->GetHeldItems().front());
  ASSERT_NE(slot, nullptr);
  manager.reset();
  EXPECT_EQ(slot->GetCount(), 0);
  EXPECT_TRUE(slot->GetItemName().empty());
  // A press on the slot reaches no manager.
  bench.Click(bench.ScreenPointOf(slot->GetName()));
  bench.Step();
}

}  // namespace
