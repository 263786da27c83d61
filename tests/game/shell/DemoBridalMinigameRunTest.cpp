// The demo's bride grid played by the program itself: "-minigame
// l9_2_minigames_bridal" on the packs with tests/fixtures/input/demo_bridal.txt
// (the bride's steps, the fiance sent back, the reset button, the fiance's
// walk home), headless, its shots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoBridalMinigameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_bridal_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(DemoBridalMinigameRunTest, TheBrideAndTheFianceReachTheirGoalsAndTheMinigameGoes) {
  const fs::path input = TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / "demo_bridal.txt", root,
                                              "demo_bridal");
  const fs::path home = root / "home";
  fs::create_directories(home);
  const fs::path errors = root / "stderr.txt";
  const int status = RunGameProcess(MV_DEMO_PACKS_DIR, home, errors,
                                    {"-nointro", "-minigame", "l9_2_minigames_bridal", "-frames", "1200", "-input",
                                     input.string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(errors);

  // After her third step the bride (white, her letter in the middle)
  // stands on cell (3,0), centred at the screen point (535, 294); the cell
  // before it shows the floor.
  const fs::path third = root / "bridal_third.png", done = root / "bridal_done.png";
  const sFrameRgb bride = ShotPixel(third, 521, 294);
  EXPECT_GT(bride.r, 220);
  EXPECT_GT(bride.g, 220);
  EXPECT_GT(bride.b, 220);
  const sFrameRgb floor = ShotPixel(third, 417, 280);
  EXPECT_LT(floor.r, 160);
  // Won and gone: black where the board stood.
  for (const auto& [x, y] : {std::pair{535, 294}, std::pair{359, 470}, std::pair{651, 470}}) {
    const sFrameRgb c = ShotPixel(done, x, y);
    EXPECT_LT(c.r + c.g + c.b, 30) << x << "," << y;
  }
  EXPECT_EQ(PlayerFolderText(home).find("is a stand-in"), std::string::npos);
}

}  // namespace
