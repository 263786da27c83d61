// The "spirits" list control through the "ispy" command on the real panel:
// switching the panel, handing the close-up's spirits inventory over and
// back, completion, and a panel without the spirits part.

#include <gtest/gtest.h>

#include <string>

#include "devtools/CheatMode.h"
#include "game/gamepanel/SpiritsTestSupport.h"
#include "gamepanel/SpiritsIspyControl.h"

namespace {

using spiritstest::SpiritsTest;

// Follows the spirits list from opening to removal, through the "ispy" command or by calling the
// control directly. Opening switches the panel type and, through the command, makes the close-up's
// inventory the active one; closing reverses both. The manager drops the control and the ispy
// record later, once flights have ended. The close-up must be open before a command runs, as it is
// the command's context.
TEST_F(SpiritsTest, EnablingOpensTheSpiritsPartAndBindsTheCloseUpsInventoryOnce) {
  ASSERT_NE(OpenCloseUp(), nullptr);
  RunCommand(spiritstest::kEnableSpirits);
  ASSERT_NE(Control(), nullptr);
  EXPECT_STREQ(Control()->GetTypeName(), "spirits");
  cGameObject* part = panel->FindChildRecursive("spirits_panel");
  EXPECT_EQ(Control()->GetPanelObject(), part);
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kSpiritsPanel);
  EXPECT_EQ(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
  EXPECT_TRUE(Inventory()->IsBound());
  EXPECT_EQ(Inventory()->GetSlotObjects().size(), 3u);
  // A repeated location change to the same close-up must not bind again, so the slots line stays
  // logged once.
  Manager()->OnLocationChanged(closeUp, false);
  EXPECT_EQ(LogCount("Spirits Inventory: Slots=3"), 1);
  EXPECT_FALSE(Control()->IsComplete(false));
}

TEST_F(SpiritsTest, CloseGivesThePanelItsInventoryBackAndCompletesAfterTheFlights) {
  StartSpirits();
  // The manager owns the control, so this pointer is valid only until the list is finished; the
  // last checks ask the manager instead.
  cIspyControl* control = Control();
  // Added without flight, spirit_a can be selected at once, while spirit_b below is left flying to
  // hold up completion.
  Inventory()->AddItem(Unit("spirit_a", 1, false));
  Inventory()->SelectItem(Slot("spirit_a"));
  ASSERT_NE(Inventory()->GetSelectedItem(), nullptr);
  Inventory()->AddItem(Unit("spirit_b"));

  control->Close();
  EXPECT_EQ(Inventory()->GetSelectedItem(), nullptr);
  EXPECT_NE(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  // With false the answer ignores flights; with true it waits for them, so the two differ while
  // spirit_b is in the air.
  EXPECT_TRUE(control->IsComplete(false));
  EXPECT_FALSE(control->IsComplete(true)) << "spirit_b still flies in";
  bench.Step();
  ASSERT_EQ(Manager()->GetControlCount(), 1u);
  // Once complete with its flights, the close-up finishes the list.
  LetUnitsArrive();
  EXPECT_EQ(Manager()->GetControlCount(), 0u);
  EXPECT_EQ(profile->FindIspyRecord(spiritstest::kCloseUp), nullptr);
}

TEST_F(SpiritsTest, CloseWithoutBindSwitchesBackAndLeavesTheInventoriesAlone) {
  ASSERT_NE(OpenCloseUp(), nullptr);
  cInventoryManagerBase* own = panel->GetActiveInventory();
  // This control is a local one that the manager does not hold, so just Open and Close run and no
  // inventory gets bound.
  SpiritsIspyControl control(spiritstest::kCloseUp, Manager());
  control.Open();
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kSpiritsPanel);
  control.Close();
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  // Since nothing was bound, Close has nothing to hand back and must leave the panel's own
  // inventory active.
  EXPECT_EQ(panel->GetActiveInventory(), own);
  EXPECT_FALSE(Inventory()->IsBound());
}

TEST_F(SpiritsTest, DisableEndsTheListButTheCheatCompleteKeyDoesNot) {
  StartSpirits();
  SetCheatMode(true);
  bench.Tap(0x3D);  // F3
  bench.Run(0.5);
  ASSERT_NE(Control(), nullptr);
  EXPECT_FALSE(Control()->IsComplete(false));
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kSpiritsPanel);
  // Cheat mode goes off first, so the ending checked below comes from the command alone.
  SetCheatMode(false);

  RunCommand(spiritstest::kDisableSpirits);
  bench.Run(2.0);
  EXPECT_EQ(profile->FindIspyRecord(spiritstest::kCloseUp), nullptr);
  EXPECT_EQ(Manager()->GetControlCount(), 0u);
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  EXPECT_NE(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
}

class SpiritsWithoutPartTest : public SpiritsTest {
 protected:
  // The name selects the fixture folder spirits/nopanel in place of the default spirits/panel.
  SpiritsWithoutPartTest() : SpiritsTest("nopanel") {}
};

TEST_F(SpiritsWithoutPartTest, TheListLogsAnErrorAndStillOpensAndCloses) {
  ASSERT_NE(OpenCloseUp(), nullptr);
  const int errors = bench.ErrorCount();
  RunCommand(spiritstest::kEnableSpirits);
  EXPECT_EQ(LogCount("\"spirits_panel\" object NOT FOUND in game_panel."), 1);
  EXPECT_EQ(bench.ErrorCount(), errors + 1);
  // The error does not stop the switch: panel type and active inventory change as they would with
  // the part present.
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kSpiritsPanel);
  EXPECT_EQ(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
  // Without the part there are no slots, so even a shadow is not held.
  Inventory()->AddItem(Shadow("spirit_a"));
  EXPECT_TRUE(Inventory()->GetHeldItems().empty());
  RunCommand(spiritstest::kDisableSpirits);
  bench.Run(2.0);
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  EXPECT_EQ(Manager()->GetControlCount(), 0u);
}

}  // namespace
