// The demo's add-inventory window and goals page, built from data/demo:
// every part the code looks up is there and the item's picture draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/cAddInventoryForm.h"
#include "gui/cTextPage.h"
#include "location/cLocationForm.h"
#include "scene/cTextComponent.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Starts the demo with real pixels, enters its room and checks two windows in turn. The
// add-inventory form must have its named places, then is shown with one key and searched for the
// key's colours. The goals page follows: goal ids go into the current profile, the page is made
// and shown, and its text is read back. The profile creator in the options comes first because the
// goals are kept in that profile.
TEST(DemoExtrasTest, TheWindowShowsTheKeyAndTheGoalsPageItsGoals) {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_SOURCE_DIR;
  options.pixels = true;
  options.profileCreator = &CreateGameProfile;
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  cLocationForm* room = bench.EnterLocation("demo_room");
  ASSERT_NE(room, nullptr);
  cAddInventoryForm* form = cAddInventoryForm::Obtain();
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->GetCloseButton(), nullptr);
  for (const char* place : {"item1", "item2", "item3", "item21", "item22"}) {
    EXPECT_NE(form->FindChildByPath(std::string("form/") + place + "/object"), nullptr) << place;
    EXPECT_NE(form->FindChildByPath(std::string("form/") + place + "/text"), nullptr) << place;
  }
  EXPECT_NE(form->FindChildRecursive("text1"), nullptr);
  form->Show(room, {{"key", "", 1}});
  bench.Run(0.5);
  // A single item goes to item2, the middle place, not to item1.
  ASSERT_NE(form->FindChildByPath("form/item2/object/dynamic_item0"), nullptr);
  // A picture is saved only when the environment variable is set, so normal runs write none.
  if (const char* shot = std::getenv("MV_DEMO_SHOT")) bench.SavePng(std::string(shot) + "_add_inventory.png");
  // The key's picture (a brass key) at the window's middle place.
  int drawn = 0;
  for (int y = 344; y < 384; ++y)
    for (int x = 492; x < 532; ++x) {
      const testsupport::sRgb c = bench.Pixel(x, y);
      // Each brass-like pixel, fairly bright and with red more than 40 above blue, adds one. Over
      // 20 of the 1600 in this 40 by 40 box must match.
      drawn += c.r > 120 && c.r > c.b + 40;
    }
  EXPECT_GT(drawn, 20);

  GetCurrentGameProfile()->GetDiaryGoals() = {"goal_find_key", "goal_open_chest"};
  auto* page = new cTextPage("goals", room);
  ASSERT_NE(page->GetTextObject(), nullptr);
  page->Show();
  auto* text = dynamic_cast<cTextComponent*>(page->GetTextObject()->GetComponent());
  ASSERT_NE(text, nullptr);
  // The ids are shown as their texts, one to a line, in the order they were put into the profile.
  EXPECT_EQ(text->GetText(), u"Find the keeper's key.\nOpen the chest.");
}

}  // namespace
