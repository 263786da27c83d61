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

class DemoMainMenuRunTest : public cTempRootTest {
 protected:
  size_t Find(const std::string& text) const { return output.find(text); }
};

// Lit pixels of a shot's region; -1 when the shot is missing.
int Lit(const fs::path& png, int x0, int y0, int x1, int y1) {
  cFrame frame;
  return frame.Load(png) ? frame.LitPixels(x0, y0, x1, y1) : -1;
}

TEST_F(DemoMainMenuRunTest, ANewPlayerSeesTheIntroNamesHerselfAndStartsTheStudyThenSkipsTheIntroNextTime) {
  // Both runs share the home; neither skips the intro.
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline("demo_menu_first.txt", {"-frames", "760"}));
  const size_t playing = Find("Intro movie: playing"), done = Find("Intro movie: done");
  ASSERT_NE(done, std::string::npos) << output;
  EXPECT_LT(playing, done);
  EXPECT_LT(done, Find("Main menu: asking for a player name")) << "the prompt waits for the menu";
  // The intro's title art fills the picture where the menu stands over black.
  EXPECT_GT(Lit(root / "menu_intro.png", 0, 0, 1024, 200), 50000) << "the intro's sky";
  EXPECT_NE(Find("Main menu: starting \"demo_room\""), std::string::npos) << output;
  EXPECT_NE(PlayerFolderText(home).find("demo_room"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline("demo_menu_words.txt", {"-frames", "480"}));
  ASSERT_NE(Find("Intro movie: done"), std::string::npos) << output;
  EXPECT_EQ(Find("asking for a player name"), std::string::npos);
  EXPECT_NE(Find("Cheat word rejected"), std::string::npos) << "the chapter word is not the cheat word";
  EXPECT_EQ(Find("tudorsak"), std::string::npos) << "nor is it logged";
  // Both windows stand in the middle of the picture.
  EXPECT_GT(Lit(root / "menu_cheat.png", 340, 250, 684, 520), 2000) << "the cheat window";
  EXPECT_GT(Lit(root / "menu_ce_available.png", 340, 250, 684, 520), 2000) << "the bonus chapter's message";
  const std::string saved = PlayerFolderText(home);
  for (const char* variable : {"game_finished", "se_end_message_shown",
                               "extra_content_unlocked_anim_played"})
    EXPECT_NE(saved.find(variable), std::string::npos) << variable;
}

}  // namespace
