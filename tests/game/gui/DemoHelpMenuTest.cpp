// The demo's in-game menu and tutorial window, built from data/demo: every
// part the code looks up is there and draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gui/InGameOptions.h"
#include "gui/cHelpManager.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Runs the demo's menu and tutorial on a bench that renders real pixels. The menu test finds the
// buttons by name, shows the form and counts bright pixels where two labels should be. The
// tutorial test installs the help manager's creator, enters the room and points an arrow at the
// door. Both share these options, and each starts its own bench, so neither sees the other's
// forms.
testsupport::sBenchOptions DemoHelpMenuOptions() {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_SOURCE_DIR;
  options.pixels = true;
  options.profileCreator = &CreateGameProfile;
  return options;
}

// Near-white pixels in the box: button lettering.
int DemoLetteringPixels(testsupport::cGameBench& bench, int x0, int y0, int x1, int y1) {
  int white = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const testsupport::sRgb c = bench.Pixel(x, y);
      // The comparison adds 1 or 0. The box leaves out x1 and y1, so 412 to 612 is exactly 200
      // columns.
      white += c.r > 200 && c.g > 200 && c.b > 200;
    }
  return white;
}

TEST(DemoHelpMenuTest, TheMenuShowsItsFiveButtons) {
  testsupport::cGameBench bench(DemoHelpMenuOptions());
  ASSERT_TRUE(bench.Start());
  auto* menu = new InGameOptions(InGameOptions::kModelName);
  for (const char* button : {"close", "options", "strategy_guide", "to_main_menu", "exit_game"})
    EXPECT_NE(menu->FindChildRecursive(button), nullptr) << button;
  // A length above 0 shows that the model really has this animation.
  EXPECT_GT(GetAnimationLength(menu, "woods_disappear"), 0.0f);
  bench.Step();
  menu->Show();
  bench.Run(0.5);
  ASSERT_EQ(menu->GetState(), gfsWorking);
  // "Resume" at (0, 150) and "Exit" at (0, -170), 200 by 50.
  EXPECT_GT(DemoLetteringPixels(bench, 412, 209, 612, 259), 50);
  // Screen y runs down from a centre at (512, 384): 384 + 170 = 554, and 25 either way gives 529
  // to 579. "Resume" is at 384 - 150 = 234, so 209 to 259.
  EXPECT_GT(DemoLetteringPixels(bench, 412, 529, 612, 579), 50);
  if (const char* shot = std::getenv("MV_DEMO_SHOT")) bench.SavePng(std::string(shot) + "_menu.png");
  EXPECT_FALSE(bench.LogHas("In-game menu: no model \"in_game_options\""));
}

TEST(DemoHelpMenuTest, TheTutorialPointsAtTheDoor) {
  testsupport::cGameBench bench(DemoHelpMenuOptions());
  ASSERT_TRUE(bench.Start());
  // Must come before the room is entered, so that the creator is in place when the help manager is
  // looked up below.
  InstallHelpManagerCreator();
  cLocationForm* room = bench.EnterLocation("demo_room");
  ASSERT_NE(room, nullptr);
  cHelpManager* help = FindHelpManager();
  ASSERT_NE(help, nullptr);
  // Each arrow carries its own text window and skip button, so all four are checked.
  for (const char* key : {"d", "lt", "rt", "dr"}) {
    cGameObject* arrow = help->GetArrow(key);
    ASSERT_NE(arrow, nullptr) << key;
    EXPECT_NE(arrow->FindChildByPath("help_window/text_help"), nullptr) << key;
    EXPECT_NE(arrow->FindChildRecursive("skiptutor"), nullptr) << key;
  }
  cGameObject* door = room->FindObjectByPath("door");
  ASSERT_NE(door, nullptr);
  help->ShowTutorial("lt", "1", door, door, false);
  bench.Run(0.5);
  EXPECT_TRUE(help->IsActive());
  if (const char* shot = std::getenv("MV_DEMO_SHOT")) bench.SavePng(std::string(shot) + "_tutorial.png");
  // The creators are global; putting back the default set keeps the one installed above out of
  // later tests.
  SetGameScreenCreators(sGameScreenCreators());
}

}  // namespace
