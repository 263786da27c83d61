// The demo's colouring picture played by the program itself: "-minigame
// ce_l2_3_minigames_coloring" on the packs with
// tests/fixtures/input/minigame_coloring.txt (a wrong stroke wiped, then each
// pencil over its tile), headless, its shots read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

bool IsColoringRunColour(const sFrameRgb& c, int r, int g, int b, int tolerance) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

class DemoColoringMinigameRunTest : public cTempRootTest {};

TEST_F(DemoColoringMinigameRunTest, EachPencilPaintsItsTileAndTheWinRevealsTheCode) {
  const fs::path last = root / "last.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "minigame_coloring.txt",
      {"-nointro", "-minigame", "ce_l2_3_minigames_coloring", "-frames", "480", "-shot", last.string()},
      eErrors::kNone));
  const std::string log = PlayerFolderText(home);
  EXPECT_EQ(log.find("missing object"), std::string::npos);

  // After the first stroke green_1 (at (-70, 48) of the minigame's plane)
  // carries the green pencil's colour; no code yet.
  cFrame first;
  ASSERT_TRUE(first.Load(root / "coloring_first.png"));
  EXPECT_TRUE(IsColoringRunColour(first.At(442, 336), 0x20, 0xA0, 0x40, 8)) << "green_1";
  EXPECT_FALSE(IsColoringRunColour(first.At(460, 440), 0x3A, 0x28, 0x18, 8)) << "no code";

  // Won, the code stands over the canvas.
  cFrame code;
  ASSERT_TRUE(code.Load(root / "coloring_code.png"));
  EXPECT_TRUE(IsColoringRunColour(code.At(460, 440), 0x3A, 0x28, 0x18, 8)) << "the code's plate";

  // Closed: neither canvas nor code is left.
  cFrame gone;
  ASSERT_TRUE(gone.Load(last));
  EXPECT_FALSE(IsColoringRunColour(gone.At(592, 300), 0xF2, 0xE6, 0xC8, 24)) << "the canvas";
  EXPECT_FALSE(IsColoringRunColour(gone.At(460, 440), 0x3A, 0x28, 0x18, 8)) << "the code";
}

}  // namespace
