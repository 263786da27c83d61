// The add-inventory window on a running game screen: which places show how
// many items, the pictures and texts, the hand-over to the location when the
// window closes, its sound, modality and cursor, and a second presentation.

#include "gui/cAddInventoryForm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExtrasTestSupport.h"
#include "FormTestSupport.h"
#include "location/cGameLogic.h"
#include "shell/cSimpleFormList.h"

namespace {

using Entries = std::vector<sAddInventoryEntry>;

// Checks the window that presents new inventory items and hands them to the location when it
// closes. The fixture obtains the game screen's one form; Present shows a list of items on it and
// Close runs its close handler, each followed by a frame. Items builds that list with counts 1, 2,
// 3 and so on, so a mixed-up order shows in the records the location receives. The number of items
// decides which places of the scene are used, and the tests follow each item from its place to the
// location.
Entries Items(std::initializer_list<const char*> names) {
  Entries entries;
  int count = 1;
  for (const char* name : names) entries.push_back({name, "unused", count++});
  return entries;
}

class AddInventoryFormTest : public extrastest::ExtrasTest {
 protected:
  void SetUp() override {
    ExtrasTest::SetUp();
    // A failed assertion in the base SetUp only returns from that function, so without this check
    // the code below would go on with a half-built world.
    if (HasFatalFailure()) return;
    form = cAddInventoryForm::Obtain();
    ASSERT_NE(form, nullptr);
  }

  void Present(const Entries& items) {
    form->Show(location, items);
    bench.Step();
  }
  // The player's click on the close button, then the frame that deletes.
  void Close() {
    // Calls the handler directly, with no mouse involved. The pictures are only flagged for
    // deletion by it and leave the tree in the frame that follows.
    form->OnCloseClicked();
    bench.Step();
  }
  cGameObject* Place(const std::string& name) { return form->FindChildByPath("form/" + name); }
  std::string PlaceText(const std::string& name) { return formtest::TextIdOf(Place(name)->FindChild("text")); }
  // Those in the tree, flagged for deletion or not.
  int Pictures() {
    // The highest index is 3 because no test presents more than four items. All matches of each
    // name are collected, so a leftover picture sharing a name with a new one is counted too.
    std::vector<cGameObject*> found;
    for (int i = 0; i < 4; ++i) form->FindAllByName(found, "dynamic_item" + std::to_string(i));
    return static_cast<int>(found.size());
  }

  cAddInventoryForm* form = nullptr;
};

TEST_F(AddInventoryFormTest, TheWindowIsTheScreensOneListedFormBuiltFromItsScene) {
  EXPECT_EQ(form->GetParent(), game);
  EXPECT_EQ(game->GetSimpleFormList()->FindForm("add_inventory_form"), form);
  EXPECT_NE(form->GetCloseButton(), nullptr);
  // Asking again returns the listed form instead of building another, which the list size of 1
  // confirms.
  EXPECT_EQ(cAddInventoryForm::Obtain(), form);
  EXPECT_EQ(game->GetSimpleFormList()->GetForms().size(), 1u);
}

TEST_F(AddInventoryFormTest, TheNumberOfItemsChoosesThePlacesAndTheHeading) {
  struct Case {
    Entries items;
    std::vector<std::string> places;
    const char* heading;
  };
  // One item goes to "item2" alone, two have their own pair "item21" and "item22", three fill
  // "item1" to "item3", and four get no place at all. Only a single item changes the heading.
  const Case cases[] = {
      {Items({"key"}), {"item2"}, "victory_ispy_single"},
      {Items({"key", "rope"}), {"item21", "item22"}, "victory_ispy"},
      {Items({"key", "rope", "coin"}), {"item1", "item2", "item3"}, "victory_ispy"},
      {Items({"key", "rope", "coin", "gem"}), {}, "victory_ispy"},
  };
  for (const Case& c : cases) {
    // The same form takes each list without being closed in between, so every case also has to
    // clear what the one before it had set.
    form->SetItems(location, c.items);
    SCOPED_TRACE(c.items.size());
    ASSERT_EQ(form->GetHolders().size(), c.places.size());
    for (size_t i = 0; i < c.places.size(); ++i) {
      EXPECT_EQ(form->GetHolders()[i], Place(c.places[i]));
      EXPECT_EQ(PlaceText(c.places[i]), "inventory\\" + c.items[i].name);
    }
    EXPECT_EQ(formtest::TextIdOf(form->FindChildRecursive("text1")), c.heading);
  }
  // The last presentation (four items) left no text of the earlier ones.
  for (const char* place : {"item1", "item2", "item3", "item21", "item22"}) EXPECT_EQ(PlaceText(place), "") << place;
}

TEST_F(AddInventoryFormTest, PicturesAreCentredOnTheirPlacesWhoseScaleIsReset) {
  Present(Items({"rope", "ghost", "key"}));  // "ghost" has no picture
  cGameObject* ropeTarget = Place("item1")->FindChild("object");
  // The number in a picture's name is the item's index, not a count of pictures. "ghost" at index
  // 1 has none, so the names run "dynamic_item0", then "dynamic_item2".
  cGameObject* rope = ropeTarget->FindChild("dynamic_item0");
  ASSERT_NE(rope, nullptr);
  const cMatrix4& ropeAt = rope->GetTransform().m_local;
  // These are offsets within the target, so the target's own position of 7, 8, checked further
  // down, is not part of them.
  EXPECT_FLOAT_EQ(ropeAt.m[3][0], -10.0f);
  EXPECT_FLOAT_EQ(ropeAt.m[3][1], -2.0f);
  EXPECT_FLOAT_EQ(ropeAt.m[3][2], 0.0f);
  EXPECT_EQ(form->FindChildRecursive("dynamic_item1"), nullptr);
  EXPECT_EQ(PlaceText("item2"), "inventory\\ghost");

  // "item3" has no "object": the picture goes under the place itself.
  cGameObject* key = Place("item3")->FindChild("dynamic_item2");
  ASSERT_NE(key, nullptr);
  EXPECT_FLOAT_EQ(key->GetTransform().m_local.m[3][0], -5.0f);
  EXPECT_FLOAT_EQ(key->GetTransform().m_local.m[3][1], -3.0f);
  // Only the scale on the diagonal becomes 1. The translation of each target must survive, which
  // the last three checks cover.
  for (cGameObject* target : {ropeTarget, Place("item3")}) {
    const cMatrix4& m = target->GetTransform().m_local;
    EXPECT_FLOAT_EQ(m.m[0][0], 1.0f);
    EXPECT_FLOAT_EQ(m.m[1][1], 1.0f);
    EXPECT_FLOAT_EQ(m.m[2][2], 1.0f);
  }
  EXPECT_FLOAT_EQ(ropeTarget->GetTransform().m_local.m[3][0], 7.0f);
  EXPECT_FLOAT_EQ(ropeTarget->GetTransform().m_local.m[3][1], 8.0f);
  EXPECT_FLOAT_EQ(Place("item3")->GetTransform().m_local.m[3][0], 200.0f);
}

TEST_F(AddInventoryFormTest, ClosingHandsEachItemOverFromItsPlaceInOrder) {
  Present(Items({"rope", "ghost", "key"}));
  // Gives two of the places a model before closing. Otherwise the later checks for an empty
  // "model" would pass even if closing never cleared it.
  for (const char* place : {"item1/object", "item3"})
    SetStringPropertyFromCString(form->FindChildByPath("form/" + std::string(place)), "model", "extras_items.rope");
  Close();
  ASSERT_EQ(location->addedItems.size(), 3u);
  const char* names[] = {"rope", "ghost", "key"};
  const char* places[] = {"item1", "item2", "item3"};
  for (size_t i = 0; i < 3; ++i) {
    const auto& added = location->addedItems[i];
    EXPECT_EQ(added.record.name, names[i]);
    // Items numbered the counts from 1, so index 0 must arrive with 1 and index 2 with 3.
    EXPECT_EQ(added.record.count, static_cast<int>(i) + 1);
    EXPECT_TRUE(added.record.noFadeIn);
    // The origin is the place itself, even where the picture hung under its "object" child.
    // "ghost" has one as well, although it had no picture.
    EXPECT_EQ(added.lastClicked, Place(places[i])) << "flies from where it was shown";
  }
  // One log line for each item handed over, hence 3 and not 1 for the whole closing.
  EXPECT_EQ(LogLinesStartingWith("Selecting state gfsDisappear on cAddInventoryForm:"), 3);
  EXPECT_EQ(GetStringProperty(Place("item1")->FindChild("object"), "model"), "");
  EXPECT_EQ(GetStringProperty(Place("item3"), "model"), "");
  // Gone after the update, also the picture after the item that had none.
  EXPECT_EQ(Pictures(), 0);
  EXPECT_TRUE(form->GetItems().empty());

  // Closing again hands nothing over.
  form->SelectState(gfsDisappear);
  EXPECT_EQ(location->addedItems.size(), 3u);
}

TEST_F(AddInventoryFormTest, FourItemsAllReachTheLocationWithoutAPlace) {
  // Sets the last clicked object to something that is not null, so the null found in each record
  // below must have been put there by the hand-over of an item without a place.
  location->GetLogic().SetLastClicked(location);
  Present(Items({"key", "rope", "coin", "gem"}));
  EXPECT_EQ(Pictures(), 0);
  Close();
  ASSERT_EQ(location->addedItems.size(), 4u);
  for (const auto& added : location->addedItems) EXPECT_EQ(added.lastClicked, nullptr) << added.record.name;
  EXPECT_EQ(location->addedItems[3].record.name, "gem");
}

TEST_F(AddInventoryFormTest, AShowClearsPortraitsPlaysItsSoundOnceAndTakesTheInput) {
  // Compared with a count taken beforehand, since the portraits may already have been cleared
  // while the world was being set up.
  const int clears = dialogs->portraitClears;
  Present(Items({"key"}));
  EXPECT_EQ(dialogs->portraitClears, clears + 1);
  int windows = 0;
  // Other sounds and entries that are not starts are skipped; what remains must be exactly one
  // "window" start, not looped and at full volume.
  for (const auto& sound : bench.Sounds()) {
    if (!sound.start || sound.name != "window") continue;
    ++windows;
    EXPECT_FALSE(sound.loop);
    EXPECT_FLOAT_EQ(sound.volume, 1.0f);
  }
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(bench.Scene()->GetModalTop(), form);

  // The pointer over the close button is the finger, unless the cursor is held.
  const cVector3 close = form->GetCloseButton()->GetTransform().m_world.GetTranslation();
  // The button's position is its origin, so the point is moved inward from there to land on its
  // shape.
  const auto over = bench.ScreenPointOfWorld(cVector3(close.x + 50.0f, close.y + 25.0f, close.z));
  // Emptied first, so that "finger" can only have been written during the frames that follow.
  panel->cursor.cursorName.clear();
  bench.MoveMouse(over);
  bench.Step();
  bench.Step();
  EXPECT_EQ(panel->cursor.cursorName, "finger");
  panel->cursor.cursorName.clear();
  // The pointer has not moved and is still over the button, so the lock alone is what keeps the
  // name empty.
  panel->cursor.locked = true;
  bench.Step();
  EXPECT_EQ(panel->cursor.cursorName, "");
}

TEST_F(AddInventoryFormTest, APresentationAfterAClosedOneShowsOnlyItsOwn) {
  Present(Items({"key", "rope"}));
  Close();
  // The first showing used the pair of places and this one uses the single place, so both old
  // texts must be gone. Numbering also starts over, which makes the one picture "dynamic_item0".
  Present(Items({"rope"}));
  EXPECT_EQ(PlaceText("item2"), "inventory\\rope");
  EXPECT_EQ(PlaceText("item21"), "");
  EXPECT_EQ(PlaceText("item22"), "");
  EXPECT_EQ(Pictures(), 1);
  EXPECT_NE(Place("item2")->FindChild("object")->FindChild("dynamic_item0"), nullptr);
  EXPECT_TRUE(form->IsShowing()) << "shown again after closing";
}

}  // namespace
