// The demo's animal tiles played by the program itself: "-minigame
// l3_2_minigames_animals" on the packs with
// tests/fixtures/input/minigame_animals.txt (three turns: the top left
// block, the bottom right one, the top left again), headless, its shots
// read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoAnimalsMinigameRunTest : public cTempRootTest {};

TEST_F(DemoAnimalsMinigameRunTest, ThreeTurnsMakeTheAnimalsWholeAndWinIt) {
  ASSERT_NO_FATAL_FAILURE(
      RunDemoTimeline("minigame_animals.txt", {"-nointro", "-minigame", "l3_2_minigames_animals", "-frames", "300"}));

  // Cells 140 apart around the screen's centre; a point near each tile's
  // top left corner shows its row's ground: fish blue, bird sky, cat green.
  const auto corner = [](int row, int column) { return std::pair{512 - 140 + 140 * column - 50, 384 - 140 + 140 * row - 50}; };
  const sFrameRgb fish{46, 94, 126}, cat{106, 138, 74};
  const auto is = [](const sFrameRgb& c, const sFrameRgb& want) { return IsNearRgb(c, want.r, want.g, want.b, 12); };
  const fs::path start = root / "animals_start.png", row = root / "animals_row.png", done = root / "animals_done.png";
  // Scrambled: the cat's middle top left, the fish's tail top right.
  EXPECT_TRUE(is(ShotPixel(start, corner(0, 0).first, corner(0, 0).second), cat));
  EXPECT_TRUE(is(ShotPixel(start, corner(0, 2).first, corner(0, 2).second), fish));
  // The bottom row holds the bird, lit: a gold frame along its tiles' edges.
  for (int column = 0; column < 3; ++column) {
    const int left = 512 - 140 + 140 * column - 68 + 4, top = 384 + 140 - 30;
    EXPECT_TRUE(IsNearRgb(ShotPixel(row, left, top), 246, 208, 64, 12)) << column;
    EXPECT_FALSE(IsNearRgb(ShotPixel(row, left, top - 140), 246, 208, 64, 12)) << column;
  }
  // Won and faded: the start scene again.
  for (const auto& [x, y] : {corner(0, 0), corner(1, 1), corner(2, 2)})
    EXPECT_TRUE(IsNearRgb(ShotPixel(done, x, y), 0, 0, 0, 12)) << x << "," << y;
}

}  // namespace
