// Finding listed items by clicking on the shelf of tests/fixtures/ispy: which
// item a press takes, what keeps it from being taken, the found effects and
// sounds, and the cheat key.
#include "gamepanel/cIspyManager.h"

#include <gtest/gtest.h>

#include "devtools/CheatMode.h"
#include "game/gamepanel/IspyTestSupport.h"
#include "gamepanel/cInventoryManagerBase.h"

namespace {

// Stands for a player holding something: the selected name is not empty, and that alone blocks the
// press in the test below.
struct IspyHeldItemInventory : cInventoryManagerBase {
  const std::string& GetSelectedName() const override { return m_held; }
  std::string m_held = "coin";
};

class IspyManagerTest : public ispytest::IspyTest {
 protected:
  // False also when there is no record. A name the record does not list makes at() throw, so a
  // misspelt item cannot pass as "not found".
  bool Found(const std::string& name) { return Record() && Record()->items.at(name).found; }
};

TEST_F(IspyManagerTest, APressTakesTheNearestListedItemUnlessANearerObjectIsHovered) {
  StartShelfList();
  // Over key@2 and key@3: key@3 lies nearer.
  ClickItem("key@3", 10.0f);
  EXPECT_TRUE(Found("key@3"));
  EXPECT_FALSE(Found("key@2"));
  // "cover" lies in front of ring's left part.
  ClickItem("ring", 20.0f);
  // The same item is pressed at two places: 20 falls behind "cover" and is refused, 70 lies clear
  // of it and is taken.
  EXPECT_FALSE(Found("ring"));
  ClickItem("ring", 70.0f);
  EXPECT_TRUE(Found("ring"));
  // "plate" at cup's own depth does not block it.
  ClickItem("cup", 75.0f);
  EXPECT_TRUE(Found("cup"));
  // A click shape takes the place of its item; "manual" items are left alone.
  ClickItem("lamp@2");
  EXPECT_FALSE(Found("lamp@2"));
  ClickItem("lamp@2_c");
  EXPECT_TRUE(Found("lamp@2"));
  ClickItem("vase");
  EXPECT_FALSE(Found("vase"));
}

TEST_F(IspyManagerTest, NothingIsTakenWhileAnItemIsHeldTheListIsHiddenOrACloseUpLiesOver) {
  StartShelfList();
  IspyHeldItemInventory holding;
  // Each obstacle is put up and removed before the next, so a refused press has one cause. The
  // panel's pointer is cleared again while the local inventory is still alive.
  panel->SetActiveInventory(&holding);
  ClickItem("key@1");
  EXPECT_FALSE(Found("key@1"));
  panel->SetActiveInventory(nullptr);

  ASSERT_NE(Control(), nullptr);
  Control()->GetPanelObject()->SetVisible(false);
  ClickItem("key@1");
  EXPECT_FALSE(Found("key@1"));
  Control()->GetPanelObject()->SetVisible(true);

  cLocationForm* drawer = OpenCloseUp("drawer", shelf);
  ASSERT_NE(drawer, nullptr);
  ClickItem("key@1");
  EXPECT_FALSE(Found("key@1"));
  drawer->SetVisible(false);
  shelf->GetSublocations().Update();
  bench.Step();
  // The same press now succeeds, which shows that the refusals above came from the obstacles and
  // not from a missed click.
  ClickItem("key@1");
  EXPECT_TRUE(Found("key@1"));
}

TEST_F(IspyManagerTest, OfTwoControlsListingTheItemTheEarlierTakesIt) {
  StartShelfList();
  cIspyState& other = profile->IspyStarted("room_ispy_other", "text");
  // operator[] adds the item to the new record. This comes before CreateControl and Bind, and the
  // second control then lists exactly this item.
  other.items["key@1"].location = "room_ispy_other";
  other.active = true;
  cIspyControl* second = Manager()->CreateControl(other);
  ASSERT_NE(second, nullptr);
  second->Bind(shelf);
  // If the second control did not list the key, its record would stay unfound for the wrong
  // reason.
  ASSERT_EQ(second->GetItems().size(), 1u);
  ClickItem("key@1");
  EXPECT_TRUE(Found("key@1"));
  EXPECT_FALSE(profile->FindIspyRecord("room_ispy_other")->items.at("key@1").found);
}

TEST_F(IspyManagerTest, QuickFindsStackTheirEffectsTowardTheCameraAndEachPlaysAFindSound) {
  StartShelfList();
  ClickItem("key@1");
  ClickItem("key@2", 10.0f);
  ClickItem("sub.box");
  const auto& effects = Manager()->GetFoundEffects();
  ASSERT_EQ(effects.size(), 3u);
  // Each effect still running pushes the next one 10 units further: -850, then -860, then -870.
  const float depths[] = {-850.0f, -860.0f, -870.0f};
  for (size_t i = 0; i < 3; ++i) {
    cGameObject* effect = effects[i].Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetParent(), shelf);
    EXPECT_FLOAT_EQ(effect->GetTransform().m_local.m[3][2], depths[i]);
    // Row 2 is the z axis: the effect's own depth is squeezed to a tenth.
    EXPECT_FLOAT_EQ(effect->GetTransform().m_local.m[2][2], 0.1f);
  }
  // "box" hangs under "sub", so its place is read from the world matrix and not from the local
  // one.
  EXPECT_FLOAT_EQ(effects[2].Get()->GetTransform().m_local.m[3][0],
                  ShelfObject("sub.box")->GetTransform().m_world.m[3][0]);
  EXPECT_EQ(SoundCount("i_spy_find"), 3);
  bench.Run(0.6);
  EXPECT_TRUE(Manager()->GetFoundEffects().empty());
}

TEST_F(IspyManagerTest, EffectsStillWaitingForTheirFormAreDroppedWithTheList) {
  StartShelfList();
  // Right after this call the effect has no parent yet. No frame may run before FinishIspy, or the
  // waiting state would be over.
  Manager()->SpawnFoundEffect(shelf, cVector3());
  // A handle is kept because it turns null when the object is destroyed; a plain pointer would
  // dangle after FinishIspy.
  cGameObjectHandle pending = Manager()->GetFoundEffects().front();
  ASSERT_EQ(pending.Get()->GetParent(), nullptr);
  Manager()->FinishIspy(shelf);
  EXPECT_EQ(pending.Get(), nullptr);
  EXPECT_EQ(Manager()->GetControlCount(), 0);
  // One more frame shows that nothing is attached to the shelf late.
  bench.Step();
  EXPECT_EQ(shelf->FindChild("found"), nullptr);
}

TEST_F(IspyManagerTest, F3CompletesTheListsOnlyInCheatMode) {
  StartShelfList();
  bench.Tap(0x3D);
  bench.Run(0.1);
  EXPECT_FALSE(Manager()->IsIspyComplete("room_ispy_shelf", false));
  SetCheatMode(true);
  bench.Tap(0x3D);
  bench.Step();
  // The mode is switched off before the checks, so a failing one cannot leave it on for other
  // tests.
  SetCheatMode(false);
  // Every item found at once; the shelf then finishes the list.
  EXPECT_TRUE(Control() == nullptr || Control()->GetItems().empty());
  bench.Run(0.1);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
}

}  // namespace
