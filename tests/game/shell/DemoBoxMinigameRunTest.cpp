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

bool IsBoxRunColour(const sFrameRgb& c, int r, int g, int b) {
  return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
}

class DemoBoxMinigameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_box_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  // The program on the packs with a fresh home; its exit status.
  int Run(std::vector<std::string> switches) {
    const fs::path home = root / "home";
    fs::create_directories(home);
    const fs::path errors = root / "stderr.txt";
    switches.insert(switches.begin(), "-nointro");
    const int status = RunGameProcess(MV_DEMO_PACKS_DIR, home, errors, switches);
    output = ReadText(errors);
    return status;
  }

  fs::path root;
  std::string output;
};

TEST_F(DemoBoxMinigameRunTest, TheClutterIsDraggedOffAndTheThreeTreasuresWinIt) {
  // The timeline's shots go into the test's folder.
  const fs::path input = TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / "box_minigame.txt", root,
                                              "box_minigame");
  const fs::path last = root / "last.png";
  const int status = Run({"-minigame", "l1_1_minigame", "-frames", "600", "-shot", last.string(), "-input",
                          input.string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  // The ring's place: first the blue cloth over it, then the casket's floor
  // (the ring taken, the cloth moved down, where it now lies).
  const fs::path covered = root / "box_covered.png", taken = root / "box_ring_taken.png";
  EXPECT_TRUE(IsBoxRunColour(ShotPixel(covered, 320, 330), 79, 110, 138)) << "the cloth over the ring";
  EXPECT_TRUE(IsBoxRunColour(ShotPixel(covered, 320, 470), 62, 42, 28)) << "the floor below it";
  EXPECT_TRUE(IsBoxRunColour(ShotPixel(taken, 320, 330), 62, 42, 28)) << "the ring gone";
  EXPECT_TRUE(IsBoxRunColour(ShotPixel(taken, 320, 470), 79, 110, 138)) << "the cloth dragged down";
  // Won and faded: the start scene again.
  for (const auto& [x, y] : {std::pair{320, 330}, std::pair{320, 470}, std::pair{512, 300}})
    EXPECT_TRUE(IsBoxRunColour(ShotPixel(last, x, y), 0, 0, 0)) << x << "," << y;
  EXPECT_EQ(PlayerFolderText(root / "home").find("is a stand-in"), std::string::npos);
}

}  // namespace
