// The demo's clown story played by the program itself: "-minigame
// l4_2_minigame" on the packs with tests/fixtures/input/demo_clown.txt (every
// scene clicked through, the girl to both pictures, the key and the door),
// headless, its shots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoClownMinigameRunTest : public cTempRootTest {};

TEST_F(DemoClownMinigameRunTest, TheStoryIsClickedThroughToItsWin) {
  ASSERT_NO_FATAL_FAILURE(
      RunDemoTimeline("demo_clown.txt", {"-nointro", "-minigame", "l4_2_minigame", "-frames", "1500"}));

  // Mid-cover: a bare point of the first scene's green ground half under the
  // dark cover.
  const sFrameRgb cover = ShotPixel(root / "clown_cover.png", 512 + 300, 384 + 200);
  EXPECT_GT(cover.g, 12 + 15) << "more than the cover";
  EXPECT_LT(cover.g, 90 - 15) << "less than the ground";
  // The girl looks at picture 1: her figure below it.
  const sFrameRgb girl = ShotPixel(root / "clown_picture.png", 512 - 250 - 25, 384 + 150 - 40);
  EXPECT_NEAR(girl.r, 208, 12);
  EXPECT_NEAR(girl.g, 112, 12);
  EXPECT_NEAR(girl.b, 160, 12);
  // Won and faded: nothing of the story is left.
  for (const auto& [x, y] : {std::pair{512, 384}, std::pair{812, 584}, std::pair{262, 534}}) {
    const sFrameRgb done = ShotPixel(root / "clown_done.png", x, y);
    EXPECT_EQ(done.r + done.g + done.b, 0) << x << "," << y;
  }
}

}  // namespace
