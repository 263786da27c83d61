// The hall's cups played by the program itself: "-location demo_hall"
// on the packs with tests/fixtures/input/demo_cups.txt (the close-up opened, its first turn waited out, the third
// cup picked, the close-up closed), headless, its shots and saved profile
// read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

// The ball and the marble are red; the cups brass, the cloth dark red.
bool IsCupsRunRed(const sFrameRgb& c) { return c.r > 180 && c.g < 80 && c.b < 80; }

class DemoCupsRunTest : public cTempRootTest {};

TEST_F(DemoCupsRunTest, TheThirdCupFindsTheBallAfterTheFirstTurn) {
  const fs::path last = root / "last.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "demo_cups.txt", {"-nointro", "-location", "demo_hall", "-frames", "1500", "-shot", last.string()},
      eErrors::kNone));

  EXPECT_TRUE(IsCupsRunRed(ShotPixel(root / "cups_found.png", 732, 450))) << "the ball under the third cup";
  EXPECT_FALSE(IsCupsRunRed(ShotPixel(root / "cups_found.png", 292, 450))) << "no ball under the first";
  EXPECT_TRUE(IsCupsRunRed(ShotPixel(root / "cups_marble.png", 232, 564))) << "the marble in the bowl";
  const std::string files = PlayerFolderText(home);
  EXPECT_EQ(files.find("Error: "), std::string::npos) << files;
  const size_t state = files.find("__hc_l9_4_tent_state");
  ASSERT_NE(state, std::string::npos);
  EXPECT_NE(files.find("*,2", state), std::string::npos);
}

}  // namespace
