// The demo's bride grid played by the program itself: "-minigame
// l9_2_minigames_bridal" on the packs with tests/fixtures/input/demo_bridal.txt
// (the bride's steps, the fiance sent back, the reset button, the fiance's
// walk home), headless, its shots read back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoBridalMinigameRunTest : public DemoRunTest {
 protected:
  // A minigame started by itself needs no player.
  DemoBridalMinigameRunTest() { m_seedPlayer = false; }
};

TEST_F(DemoBridalMinigameRunTest, TheBrideAndTheFianceReachTheirGoalsAndTheMinigameGoes) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-minigame", "l9_2_minigames_bridal", "-frames", "1200", "-input",
                              TimelineShootingHere("demo_bridal.txt", "demo_bridal").string()},
                             "bridal");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;

  // After her third step the bride (white, her letter in the middle)
  // stands on cell (3,0), centred at the screen point (535, 294); the cell
  // before it shows the floor.
  const fs::path third = m_root / "bridal_third.png", done = m_root / "bridal_done.png";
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
}

}  // namespace
