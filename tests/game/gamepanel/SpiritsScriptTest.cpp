// The spirits game as its script plays it: the close-up "hall_ispy_altar"
// (tests/fixtures/spirits) opens the list with "ispy", gives the shadows with
// "addinventory" "shadow", turns clicks on the spirits into found units and
// ends the list with "ispy" "disable" once "isininventory" sees all three.

#include <gtest/gtest.h>

#include <string>

#include "game/gamepanel/SpiritsTestSupport.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cPanelEffects.h"
#include "scene/AnimationUtils.h"

namespace {

constexpr const char* kScriptedCloseUp = "hall_ispy_altar";
const char* const kSpiritNames[] = {"spirit_a", "spirit_b", "spirit_c"};

class SpiritsScriptTest : public spiritstest::SpiritsTest {
 protected:
  // Opens the scripted close-up; its first frames run "startup".
  void OpenScripted() {
    cSublocationList& list = hall->GetSublocations();
    closeUp = list.GetOrCreate(kScriptedCloseUp);
    ASSERT_NE(closeUp, nullptr);
    list.Open(closeUp);
    bench.Step();
  }
  int Count(const std::string& name) const {
    const LocationFormProfile* record = profile->FindLocation(kScriptedCloseUp);
    if (!record) return 0;
    for (const auto& [item, count] : record->m_countedItems)
      if (item == name) return count;
    return 0;
  }
  cGameObject* CloseUpObject(const std::string& name) const { return closeUp->FindChildRecursive(name); }
  // A press and release inside the object's box, the pointer resting a frame
  // on it first; the release shows a frame late, so one more frame follows.
  void ClickObject(const std::string& name) {
    cGameObject* object = CloseUpObject(name);
    ASSERT_NE(object, nullptr) << name;
    bench.MoveMouse(bench.ScreenPointOfWorld(object->GetTransform().m_world.TransformPoint(cVector3(50, 25, 0))));
    bench.Step();
    bench.Press();
    bench.Step();
    bench.Release();
    bench.Step();
    bench.Step();
  }
  float SpiritsPartAlpha() const {
    return panel->FindChildRecursive("spirits_panel")->GetTransform().GetAlpha();
  }
};

TEST_F(SpiritsScriptTest, TheScriptOpensTheListWithItsShowAndFadeAndGivesTheShadows) {
  OpenScripted();
  ASSERT_NE(Control(), nullptr);
  EXPECT_STREQ(Control()->GetTypeName(), "spirits");
  EXPECT_TRUE(IsAnimationPlaying(panel->FindChildRecursive("spirits_panel"), "show"));
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kSpiritsPanel);
  EXPECT_EQ(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
  EXPECT_NE(profile->FindIspyRecord(kScriptedCloseUp), nullptr);
  // The part fades in over 0.5 s from the switch, with no delay.
  bench.Run(0.2);
  EXPECT_GT(SpiritsPartAlpha(), 0.2f);
  EXPECT_LT(SpiritsPartAlpha(), 0.8f);
  bench.Run(0.4);
  EXPECT_FLOAT_EQ(SpiritsPartAlpha(), 1.0f);

  ASSERT_EQ(Inventory()->GetHeldItems().size(), 3u);
  for (const char* name : kSpiritNames) {
    cInventoryObject* slot = Slot(name);
    ASSERT_NE(slot, nullptr) << name;
    EXPECT_FALSE(slot->IsEnabled()) << name;
    EXPECT_EQ(slot->GetPictureName(), std::string(name) + "_sh");
    EXPECT_EQ(Count(name), 1) << name;
  }
  EXPECT_EQ(LogCount("Spirits Inventory: Slots=3"), 1);
}

TEST_F(SpiritsScriptTest, ClickedSpiritsFlyInAndTheThirdEndsTheList) {
  OpenScripted();
  bench.Run(2.0);
  const size_t effects = panel->GetEffects()->GetRunningCount();
  ClickObject("spirit_a");
  EXPECT_EQ(LogCount("Adding inventory item: spirit_a #1, style=\"\", fly=yes"), 1);
  EXPECT_GE(panel->GetEffects()->GetRunningCount(), effects + 1);
  EXPECT_TRUE(Slot("spirit_a")->IsEnabled());
  EXPECT_EQ(Count("spirit_a"), 2);
  // The take cursor holds input for half a second after a find.
  bench.Run(0.5);
  EXPECT_FALSE(CloseUpObject("spirit_a")->IsVisible());
  // Two of three found: "isininventory" answers false on the spirits
  // inventory and the list stays.
  ClickObject("spirit_b");
  LetUnitsArrive();
  bench.Run(0.5);
  EXPECT_EQ(Manager()->GetControlCount(), 1u);
  EXPECT_EQ(Slot("spirit_b")->GetPictureName(), "spirit_b");

  ClickObject("spirit_c");
  // The list ends once the last unit has arrived; the strip fades back in
  // over 0.5 s.
  for (int i = 0; i < 600 && Manager()->GetControlCount() > 0; ++i) bench.Step();
  cGameObject* strip = panel->FindChildRecursive("inv_panel");
  bench.Run(0.2);
  EXPECT_GT(strip->GetTransform().GetAlpha(), 0.2f);
  EXPECT_LT(strip->GetTransform().GetAlpha(), 0.8f);
  bench.Run(0.4);
  EXPECT_FLOAT_EQ(strip->GetTransform().GetAlpha(), 1.0f);
  for (const char* name : kSpiritNames) EXPECT_EQ(Count(name), 2) << name;
  EXPECT_EQ(profile->FindIspyRecord(kScriptedCloseUp), nullptr);
  EXPECT_EQ(Manager()->GetControlCount(), 0u);
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
  EXPECT_NE(panel->GetActiveInventory(), closeUp->GetSpiritsInventory());
  EXPECT_EQ(profile->GetVariable(std::string(kScriptedCloseUp) + ".spirits_done"), "true");
}

TEST_F(SpiritsScriptTest, AnArrivedUnitRidesOnTheCursorAndIsUsedUpOnTheStone) {
  OpenScripted();
  bench.Run(2.0);
  ClickObject("spirit_a");
  bench.Run(0.5);
  ClickObject("spirit_a");  // hidden now: no second unit
  EXPECT_EQ(Count("spirit_a"), 2);
  LetUnitsArrive();

  // The fixture's spirits part is a small box away from its slots: the
  // slot's click is handed to the inventory as the slot would.
  Inventory()->OnItemClick(Slot("spirit_a"));
  ASSERT_EQ(Inventory()->GetSelectedName(), "spirit_a");
  ASSERT_NE(panel->GetGameCursor(), nullptr);
  EXPECT_NE(panel->GetGameCursor()->GetCursorItem(), nullptr);

  ClickObject("stone");
  EXPECT_EQ(profile->GetVariable(std::string(kScriptedCloseUp) + ".stone_used"), "true");
  EXPECT_EQ(Count("spirit_a"), 1);
  EXPECT_EQ(Slot("spirit_a")->GetCount(), 1);
  EXPECT_FALSE(Inventory()->CanClickItem(Slot("spirit_a")));
  EXPECT_EQ(Manager()->GetControlCount(), 1u);
}

}  // namespace
