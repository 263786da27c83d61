// The demo's main menu played by the program itself, headless on the packs
// with a fresh home and without "-nointro": a first run sees the intro, names
// its player and starts the study; the next run skips the intro with a
// click and finishes the main story with the console's word (both messages)
// (tests/fixtures/input/demo_menu_first.txt and
// demo_menu_words.txt). The shots are read back, the saved player searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoMainMenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_menu_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "home");
  }
  void TearDown() override { fs::remove_all(root); }

  // The timeline for `frames` frames on the shared home; its exit status.
  int Run(const char* timeline, int frames) {
    const fs::path input = TimelineShootingInto(fs::path(MV_FIXTURES_DIR) / "input" / timeline, root, "input");
    const int status = RunGameProcess(MV_DEMO_PACKS_DIR, root / "home", root / "stderr.txt",
                                      {"-frames", std::to_string(frames), "-input", input.string()});
    output = ReadText(root / "stderr.txt");
    return status;
  }
  size_t Find(const std::string& text) const { return output.find(text); }

  fs::path root;
  std::string output;
};

// Lit pixels of a shot's region; -1 when the shot is missing.
int Lit(const fs::path& png, int x0, int y0, int x1, int y1) {
  cFrame frame;
  return frame.Load(png) ? frame.LitPixels(x0, y0, x1, y1) : -1;
}

TEST_F(DemoMainMenuRunTest, ANewPlayerSeesTheIntroNamesHerselfAndStartsTheStudyThenSkipsTheIntroNextTime) {
  int status = Run("demo_menu_first.txt", 760);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  const size_t playing = Find("Intro movie: playing"), done = Find("Intro movie: done");
  ASSERT_NE(done, std::string::npos) << output;
  EXPECT_LT(playing, done);
  EXPECT_LT(done, Find("Main menu: asking for a player name")) << "the prompt waits for the menu";
  // The intro's title art fills the picture where the menu stands over black.
  EXPECT_GT(Lit(root / "menu_intro.png", 0, 0, 1024, 200), 50000) << "the intro's sky";
  EXPECT_NE(Find("Main menu: starting \"demo_room\""), std::string::npos) << output;
  EXPECT_NE(PlayerFolderText(root / "home").find("demo_room"), std::string::npos);

  status = Run("demo_menu_words.txt", 480);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  ASSERT_NE(Find("Intro movie: done"), std::string::npos) << output;
  EXPECT_EQ(Find("asking for a player name"), std::string::npos);
  EXPECT_NE(Find("Cheat word rejected"), std::string::npos) << "the chapter word is not the cheat word";
  EXPECT_EQ(Find("tudorsak"), std::string::npos) << "nor is it logged";
  // Both windows stand in the middle of the picture.
  EXPECT_GT(Lit(root / "menu_cheat.png", 340, 250, 684, 520), 2000) << "the cheat window";
  EXPECT_GT(Lit(root / "menu_ce_available.png", 340, 250, 684, 520), 2000) << "the bonus chapter's message";
  const std::string saved = PlayerFolderText(root / "home");
  for (const char* variable : {"game_finished", "se_end_message_shown",
                               "extra_content_unlocked_anim_played"})
    EXPECT_NE(saved.find(variable), std::string::npos) << variable;
}

}  // namespace
