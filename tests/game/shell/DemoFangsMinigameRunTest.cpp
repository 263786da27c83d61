// The demo's rotating disks played by the program itself: "-minigame
// ce_l4_3_minigames_fangs" on the packs with tests/fixtures/input/demo_fangs.txt
// (the six turns of the solution, 40 frames apart), headless, its shots read
// back.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

// The red of a disk's mark.
bool IsFangsMark(const sFrameRgb& c) { return c.r > 180 && c.g < 110 && c.b < 100; }

class DemoFangsMinigameRunTest : public cTempRootTest {};

TEST_F(DemoFangsMinigameRunTest, TheSixTurnsBringEveryMarkToTheTopAndWinIt) {
  ASSERT_NO_FATAL_FAILURE(
      RunDemoTimeline("demo_fangs.txt", {"-nointro", "-minigame", "ce_l4_3_minigames_fangs", "-frames", "440"}));

  // The disks stand 180 apart around the screen's centre; a disk's mark at
  // angle 0 covers the point 50 above its centre.
  const int centres[] = {512 - 270, 512 - 90, 512 + 90, 512 + 270};
  const fs::path start = root / "fangs_start.png", home_shot = root / "fangs_home.png", done = root / "fangs_done.png";
  // Disk 1 starts half a turn round: its mark is at the bottom; disk 2 is home.
  EXPECT_FALSE(IsFangsMark(ShotPixel(start, centres[0], 384 - 50)));
  EXPECT_TRUE(IsFangsMark(ShotPixel(start, centres[0], 384 + 50)));
  EXPECT_TRUE(IsFangsMark(ShotPixel(start, centres[1], 384 - 50)));
  for (int disk = 0; disk < 4; ++disk) {
    EXPECT_TRUE(IsFangsMark(ShotPixel(home_shot, centres[disk], 384 - 50))) << disk + 1;
    // Won and faded: nothing of the disks is left.
    EXPECT_FALSE(IsFangsMark(ShotPixel(done, centres[disk], 384 - 50))) << disk + 1;
  }
}

}  // namespace
