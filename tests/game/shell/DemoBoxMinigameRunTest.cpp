// The demo's box i-spy minigame played by the program itself: "-minigame
// l1_1_minigame" on the packs with tests/fixtures/input/box_minigame.txt
// (the clutter dragged off the three treasures, each taken), headless, its
// shots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoBoxMinigameRunTest : public cTempRootTest {};

TEST_F(DemoBoxMinigameRunTest, TheClutterIsDraggedOffAndTheThreeTreasuresWinIt) {
  const fs::path last = root / "last.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "box_minigame.txt", {"-nointro", "-minigame", "l1_1_minigame", "-frames", "600", "-shot", last.string()}));

  // The ring's place: first the blue cloth over it, then the casket's floor
  // (the ring taken, the cloth moved down, where it now lies).
  const fs::path covered = root / "box_covered.png", taken = root / "box_ring_taken.png";
  EXPECT_TRUE(IsNearRgb(ShotPixel(covered, 320, 330), 79, 110, 138, 12)) << "the cloth over the ring";
  EXPECT_TRUE(IsNearRgb(ShotPixel(covered, 320, 470), 62, 42, 28, 12)) << "the floor below it";
  EXPECT_TRUE(IsNearRgb(ShotPixel(taken, 320, 330), 62, 42, 28, 12)) << "the ring gone";
  EXPECT_TRUE(IsNearRgb(ShotPixel(taken, 320, 470), 79, 110, 138, 12)) << "the cloth dragged down";
  // Won and faded: the start scene again.
  for (const auto& [x, y] : {std::pair{320, 330}, std::pair{320, 470}, std::pair{512, 300}})
    EXPECT_TRUE(IsNearRgb(ShotPixel(last, x, y), 0, 0, 0, 12)) << x << "," << y;
}

}  // namespace
