// A whole hidden-object list played on the bench: the shelf opens, the
// script lists the items, every item is clicked, the list completes, the
// record is finished and the close-up goes.
#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"

namespace {

class IspyEndToEndTest : public ispytest::IspyTest {};

TEST_F(IspyEndToEndTest, ClickingEveryItemFinishesTheListAndHidesTheCloseUp) {
  ASSERT_NE(OpenShelf(), nullptr);
  RunCommand(Command("<ispy><item name=\"enable\" type=\"text\"/>"
                     "<item name=\"add_item\" a=\"key@1\" b=\"key@2\" c=\"key@3\" d=\"ring\" e=\"lamp@2\" f=\"box\"/>"
                     "<item name=\"add_interactive\" a=\"cup\"/></ispy>",
                     shelf));
  bench.Run(1.0);
  const struct {
    const char* path;
    float dx;
  } clicks[] = {{"key@1", 50}, {"key@2", 10}, {"key@3", 50}, {"ring", 70}, {"lamp@2_c", 50}, {"sub.box", 50}, {"cup", 75}};
  for (const auto& click : clicks) {
    EXPECT_FALSE(bench.LogHas("Ispy \"room_ispy_shelf\" finished")) << click.path;
    ClickItem(click.path, click.dx);
  }
  // The flights and the last strike play first; the shelf then finishes its
  // list itself.
  EXPECT_FALSE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
  RunToFlightsEnd();
  bench.Run(0.5);
  EXPECT_TRUE(bench.LogHas("Ispy \"room_ispy_shelf\" finished"));
  EXPECT_EQ(Record(), nullptr);
  EXPECT_EQ(SoundCount("i_spy_find"), 7);
  EXPECT_EQ(SoundCount("i_spy_finish"), 1);
  bench.Run(1.0);
  EXPECT_FALSE(shelf->IsVisible());
  EXPECT_EQ(Manager()->GetControlCount(), 0);
  EXPECT_EQ(panel->GetPanelType(), cGamePanel::kInventoryPanel);
}

}  // namespace
