// The demo's bonus section played by the program itself, headless on the
// packs with a fresh home and music folder
// (tests/fixtures/input/demo_bonus.txt): the menu's box opens it after the
// main story on the wallpapers' thumbnails, the keeper's song plays and is
// saved into the music folder, the minigame page shows one minigame of each
// family, the casket opens in the host on its page and closes, and the
// section's "Close" returns to the menu. The shots are read back.
#include <gtest/gtest.h>

#include <string>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

// Lit pixels of a shot's region; -1 when the shot is missing.
int LitIn(const fs::path& png, int x0, int y0, int x1, int y1) {
  cFrame frame;
  return frame.Load(png) ? frame.LitPixels(x0, y0, x1, y1) : -1;
}

class DemoBonusRunTest : public cTempRootTest {};

TEST_F(DemoBonusRunTest, TheMenusBoxOpensTheSectionWhereASongIsSavedAndAMinigamePlayedAndCloseReturns) {
  fs::create_directories(root / "music");
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline("demo_bonus.txt", {"-nointro", "-frames", "1260"}, eErrors::kNone,
                                          {{"XDG_MUSIC_DIR", (root / "music").string()}}));
  EXPECT_NE(output.find("Successfully saved track \"keeper_song\" as \"\""), std::string::npos) << output;
  const std::string saved = ReadText(root / "music" / "keeper_song.ogg");
  EXPECT_FALSE(saved.empty());
  EXPECT_EQ(saved, ReadText(fs::path(MV_FIXTURES_DIR) / "../../data/demo/data/sounds/keeper_song.ogg"));
  // The section's tab strip; the playing line's gold highlight; the saved
  // message's blue window over the section; the casket in the host; its
  // thumbnail once the host closed.
  EXPECT_GT(LitIn(root / "bonus_section.png", 0, 95, 1024, 135), 20000) << "the tabs";
  const sFrameRgb show = ShotPixel(root / "bonus_section.png", 772, 280);
  EXPECT_GT(show.g, show.r + 10) << "the clown's show thumbnail on the wallpapers' page";
  const sFrameRgb highlight = ShotPixel(root / "bonus_playing.png", 260, 360);
  EXPECT_GT(highlight.r, 90) << "the keeper's song is highlighted";
  const sFrameRgb message = ShotPixel(root / "bonus_saved.png", 512, 400);
  EXPECT_GT(message.b, message.r + 20) << "the saved message stands over the section";
  // The pencil picture's pale canvas, the disks and the clown story's
  // green stage beside the casket's thumbnail.
  const sFrameRgb canvas = ShotPixel(root / "bonus_games.png", 512, 264);
  EXPECT_GT(canvas.r + canvas.g + canvas.b, 400) << "the colouring thumbnail";
  EXPECT_GT(LitIn(root / "bonus_games.png", 182, 444, 282, 544), 3000) << "the disks' thumbnail";
  const sFrameRgb stage = ShotPixel(root / "bonus_games.png", 712, 530);
  EXPECT_GT(stage.g, stage.r + 10) << "the clown story's thumbnail";
  EXPECT_GT(LitIn(root / "bonus_minigame.png", 215, 420, 810, 560), 50000) << "the casket";
  // The casket's blue tile, between the page's thumbnails, goes with the host.
  const sFrameRgb tile = ShotPixel(root / "bonus_minigame.png", 340, 380);
  EXPECT_GT(tile.b, tile.r + 40) << "the casket's tile";
  const sFrameRgb gone = ShotPixel(root / "bonus_closed.png", 340, 380);
  EXPECT_LT(gone.b, gone.r + 10) << "the casket is gone";
  EXPECT_GT(LitIn(root / "bonus_closed.png", 132, 209, 332, 319), 10000) << "its thumbnail";
  // "Close" returns to the menu: its red banner stands again.
  const sFrameRgb banner = ShotPixel(root / "bonus_menu.png", 225, 220);
  EXPECT_GT(banner.r, banner.g + 80) << "the menu is back";
}

}  // namespace
