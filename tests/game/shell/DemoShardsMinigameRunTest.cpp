// The demo's shards minigame played by the program itself: "-minigame
// l8_5_minigames_shards" on the packs with
// tests/fixtures/input/demo_shards.txt (each piece turned upright where it
// lies, then carried onto its outline), headless, its shots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoShardsMinigameRunTest : public cTempRootTest {};

TEST_F(DemoShardsMinigameRunTest, ThreePiecesCarriedOntoTheirOutlinesFinishThePictureAndWinIt) {
  ASSERT_NO_FATAL_FAILURE(
      RunDemoTimeline("demo_shards.txt", {"-nointro", "-minigame", "l8_5_minigames_shards", "-frames", "300"}));

  const fs::path drag = root / "shards_drag.png", done = root / "shards_done.png", gone = root / "shards_gone.png";
  // Piece 2 (green) hangs at the pointer over its outline; piece 1 (red)
  // lies on its own; piece 3 (blue) still waits below.
  EXPECT_TRUE(IsNearRgb(ShotPixel(drag, 537, 309), 64, 160, 96, 16)) << "piece 2 at the pointer";
  EXPECT_TRUE(IsNearRgb(ShotPixel(drag, 337, 309), 192, 80, 64, 16)) << "piece 1 in place";
  EXPECT_TRUE(IsNearRgb(ShotPixel(drag, 637, 609), 64, 96, 192, 16)) << "piece 3 where it lay";
  // The finished picture over the outlines.
  EXPECT_TRUE(IsNearRgb(ShotPixel(done, 330, 240), 232, 216, 168, 16)) << "the finished picture";
  // Won: the minigame has gone.
  EXPECT_TRUE(IsNearRgb(ShotPixel(gone, 330, 240), 0, 0, 0, 16));
  EXPECT_TRUE(IsNearRgb(ShotPixel(gone, 537, 309), 0, 0, 0, 16));
  EXPECT_EQ(PlayerFolderText(home).find("missing object"), std::string::npos);
}

}  // namespace
