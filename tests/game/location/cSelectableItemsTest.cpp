// Selectable scene objects of the location fixture "room", built into the
// current location of the panel tests' game: twins, selection onto the
// cursor and the drop events.

#include <gtest/gtest.h>

#include <string>

#include "game/gamepanel/PanelTestSupport.h"
#include "location/cGameLogic.h"
#include "location/cSelectableItems.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/LocationFormProfile.h"

namespace {

// Exercises picking up objects of a loaded scene and putting them back. The fixture enters the
// game, loads "room" into the current location and runs Build on its root, so the tests can work
// with item names. Selecting hides the object and shows its twin, if it has one, at the cursor;
// deselecting, dropping or selecting an unknown name undoes that. The checks read the scene, the
// cursor, the inventory and the event record, which have to agree on what is carried.
testsupport::sBenchOptions SelectableOptions() {
  testsupport::sBenchOptions options = paneltest::PanelTest::PanelOptions("full");
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/location/data");
  return options;
}

class SelectableItemsTest : public paneltest::PanelTest {
 protected:
  SelectableItemsTest() : PanelTest(SelectableOptions()) {}

  void SetUp() override {
    PanelTest::SetUp();
    // Each stage uses the pointer the one before it produced, so the fatal assertions stop SetUp
    // before Build could be handed a null root.
    ASSERT_NE(Enter(), nullptr);
    location = game->GetCurrentLocation();
    ASSERT_NE(location, nullptr);
    root = bench.LoadScene("room", location);
    ASSERT_NE(root, nullptr);
    items = &location->GetSelectableItems();
    items->Build(root);
    bench.Step();
  }

  cGameObject* Object(const std::string& path) { return root->FindChildByPath(path); }

  cLocationForm* location = nullptr;
  cGameObject* root = nullptr;
  cSelectableItems* items = nullptr;
};

TEST_F(SelectableItemsTest, BuildHidesAndMarksTwinsAndMovesSiblingTwinsUnderTheRoot) {
  // Twins are not counted as items of their own: vase, lever and stone make three, although vase_i
  // and lever_i are in the scene too.
  EXPECT_EQ(items->GetCount(), 3u);
  cGameObject* twin = root->FindChild("vase_i");
  ASSERT_NE(twin, nullptr);
  EXPECT_FALSE(twin->IsVisible());
  EXPECT_EQ(GetStringProperty(twin, "__selectable_item_csr"), "true");
  EXPECT_EQ(items->FindEntry("lever")->twin.Get(), root->FindChild("lever_i"));
  EXPECT_EQ(items->FindEntry("stone")->twin.Get(), nullptr);
}

TEST_F(SelectableItemsTest, SelectCarriesTheTwinAndDeselectPutsBothBack) {
  cGameObject* vase = Object("table/vase");
  cGameObject* twin = root->FindChild("vase_i");
  const cMatrix4 before = twin->GetTransform().m_world;
  bench.MoveMouse(600, 300);
  bench.Step();
  items->Select("vase");
  EXPECT_FALSE(vase->IsVisible());
  EXPECT_TRUE(twin->IsVisible());
  // Row 3 of the matrix holds the translation, so m[3][2] is the depth and m[2][2] the scale along
  // z.
  EXPECT_EQ(twin->GetTransform().m_world.m[3][2], cSelectableItems::kCarriedDepth);
  EXPECT_FLOAT_EQ(twin->GetTransform().m_world.m[2][2], cSelectableItems::kCarriedDepthScale);
  EXPECT_EQ(FindGamePanel()->GetActiveInventory()->GetSelectedName(), "vase");
  bench.MoveMouse(700, 300);
  bench.Step();
  bench.Step();
  EXPECT_NEAR(twin->GetTransform().m_world.m[3][0], Cursor()->GetMousePoint().x, 0.01f);

  items->Deselect();
  EXPECT_TRUE(vase->IsVisible());
  EXPECT_FALSE(twin->IsVisible());
  // The whole matrix is compared, so the carried position, depth and depth scale must all be
  // undone.
  EXPECT_EQ(twin->GetTransform().m_world, before);
  EXPECT_EQ(Cursor()->GetCursorItem(), nullptr);
  EXPECT_EQ(FindGamePanel()->GetActiveInventory()->GetSelectedName(), "");

  // Still carried when the game goes: the form's teardown lets go of it.
  items->Select("lever");
  EXPECT_TRUE(root->FindChild("lever_i")->IsVisible());
}

TEST_F(SelectableItemsTest, ADropRaisesTheEventsOfTheCarriedObject) {
  LocationFormProfile& record = profile->GetLocationRecord(location->GetName());
  items->Select("vase");
  // The drop names no target, so the events come from the carried object's name and from the
  // literal "*" form; the drop also ends the selection.
  location->GetLogic().OnDrop("", true);
  EXPECT_TRUE(record.HasEvent("on_drop_vase"));
  EXPECT_TRUE(record.HasEvent("on_drop_*"));
  EXPECT_EQ(items->GetSelected(), "");
  EXPECT_TRUE(Object("table/vase")->IsVisible());
}

TEST_F(SelectableItemsTest, AnObjectWithoutTwinHidesAndNothingFollows) {
  items->Select("stone");
  EXPECT_FALSE(Object("stone")->IsVisible());
  EXPECT_EQ(items->GetSelected(), "stone");
  // An unknown name still ends the selection before it: the stone reappears, and the selected name
  // becomes empty, not "nothing".
  items->Select("nothing");
  EXPECT_TRUE(Object("stone")->IsVisible());
  EXPECT_EQ(items->GetSelected(), "");
}

}  // namespace
