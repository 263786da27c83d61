// The demo's fire truck minigame played by the program itself: "-minigame
// l5_1_minigames_fire" on the packs with tests/fixtures/input/minigame_fire.txt
// (the down arrow clicked once), headless, its shots read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

// The truck's start node and the fire's node below it, on the screen: the
// map's points (-20, 100) and (-20, 60) of the minigame's plane.
constexpr int kFireX = 492;
constexpr int kStartY = 284;
constexpr int kFireY = 324;

bool IsTruckRed(const sFrameRgb& c) { return c.r > 170 && c.g < 70 && c.b < 70; }
bool IsFlame(const sFrameRgb& c) { return c.r > 200 && c.g > 80 && c.b < 100; }

class DemoFireMinigameRunTest : public cTempRootTest {};

TEST_F(DemoFireMinigameRunTest, TheDownArrowDrivesTheTruckOntoTheFireBelowAndPutsItOut) {
  ASSERT_NO_FATAL_FAILURE(
      RunDemoTimeline("minigame_fire.txt", {"-nointro", "-minigame", "l5_1_minigames_fire", "-frames", "240"}));

  const fs::path start = root / "fire_start.png", out = root / "fire_out.png";
  EXPECT_TRUE(IsTruckRed(ShotPixel(start, kFireX, kStartY))) << "the truck on its start";
  EXPECT_TRUE(IsFlame(ShotPixel(start, kFireX, kFireY))) << "the fire below it";
  EXPECT_TRUE(IsTruckRed(ShotPixel(out, kFireX, kFireY))) << "the truck on the fire's node";
  EXPECT_FALSE(IsTruckRed(ShotPixel(out, kFireX, kStartY))) << "the start left";
  EXPECT_FALSE(IsFlame(ShotPixel(out, kFireX, kFireY)));
  EXPECT_EQ(PlayerFolderText(home).find("missing object"), std::string::npos);
}

}  // namespace
