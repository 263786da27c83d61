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

class DemoClownMinigameRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_clown_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root;
};

TEST_F(DemoClownMinigameRunTest, TheStoryIsClickedThroughToItsWin) {
  const fs::path input =
      TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / "demo_clown.txt", root, "demo_clown");
  const fs::path home = root / "home";
  fs::create_directories(home);
  const fs::path errors = root / "stderr.txt";
  const int status = RunGameProcess(MV_DEMO_PACKS_DIR, home, errors,
                                    {"-nointro", "-minigame", "l4_2_minigame", "-frames", "1500", "-input",
                                     input.string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadText(errors);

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
  EXPECT_EQ(PlayerFolderText(home).find("is a stand-in"), std::string::npos);
}

}  // namespace
