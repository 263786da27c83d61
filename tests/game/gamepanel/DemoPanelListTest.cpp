// The demo's panel while a hidden-object list holds it, built from data/demo
// with the real panel, dialog manager and diary: the inventory strip goes,
// the panel's "Menu" stays and opens the in-game menu over the list.

#include <gtest/gtest.h>

#include "gamepanel/cGamePanel.h"
#include "gui/InGameOptions.h"
#include "location/cLocationForm.h"
#include "shell/GameMainForm.h"
#include "support/DemoRoomIntro.h"
#include "support/cGameBench.h"

namespace {

class DemoPanelListTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::EnterDemoStudy(bench, room); }
  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }

  testsupport::cGameBench bench{testsupport::DemoStudyOptions()};
  cLocationForm* room = nullptr;
};

TEST_F(DemoPanelListTest, TheMenuButtonOpensTheInGameMenuOverTheDesksList) {
  ASSERT_FALSE(HasFatalFailure());
  auto* panel = static_cast<cGamePanel*>(GetGameMainForm()->GetPanel());
  ASSERT_NE(panel, nullptr);
  bench.Click(bench.ScreenPointOf(room->FindChildRecursive("desk")));
  bench.Run(4.0);
  cLocationForm* desk = room->GetOpenCloseUp();
  ASSERT_NE(desk, nullptr);
  ASSERT_TRUE(panel->IsIspyPanelType()) << "the list holds the panel";

  cGameObject* menu = panel->FindChildRecursive("menu");
  ASSERT_NE(menu, nullptr);
  bench.Click(bench.ScreenPointOf(menu));
  bench.Run(1.0);
  EXPECT_TRUE(panel->GetMenuWindow()->IsOpen());
  EXPECT_EQ(bench.LogCount("Ingame menu started"), 1);
  EXPECT_EQ(room->GetOpenCloseUp(), desk) << "the press went to the button, not past the close-up";
}

}  // namespace
