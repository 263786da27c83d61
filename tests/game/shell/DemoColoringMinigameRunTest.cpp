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

class DemoColoringMinigameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_coloring_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(DemoColoringMinigameRunTest, EachPencilPaintsItsTileAndTheWinRevealsTheCode) {
  const fs::path input =
      TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / "minigame_coloring.txt", root, "minigame_coloring");
  const fs::path home = root / "home", last = root / "last.png";
  fs::create_directories(home);
  const int status = RunGameProcess(MV_DEMO_PACKS_DIR, home, root / "stderr.txt",
                                    {"-nointro", "-minigame", "ce_l2_3_minigames_coloring", "-frames", "480",
                                     "-input", input.string(), "-shot", last.string()});
  const std::string output = ReadText(root / "stderr.txt");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
  const std::string log = PlayerFolderText(home);
  EXPECT_EQ(log.find("is a stand-in"), std::string::npos);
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
