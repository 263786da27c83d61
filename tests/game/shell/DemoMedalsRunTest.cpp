// The study's medal board played by the program itself: "-location
// demo_room" on the packs with tests/fixtures/input/demo_medals.txt (the
// close-up "demo_board" opened, medal 1 carried and sent back by a right
// click, then the three medals onto the board's three places, the close-up
// closed), headless, its shots and saved profile read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoMedalsRunTest : public cTempRootTest {};

TEST_F(DemoMedalsRunTest, TheThreeMedalsOnTheKeepersBoardLightItInTheStudy) {
  const fs::path last = root / "out.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "demo_medals.txt", {"-nointro", "-location", "demo_room", "-frames", "600", "-shot", last.string()},
      eErrors::kNone));

  // The puzzle's state follows the TAB of its saved record.
  const std::string saved = SavedProfileValue(PlayerFolderText(home), "__hc_l7_4_medals_state");
  ASSERT_NE(saved.find('\t'), std::string::npos) << saved;
  EXPECT_EQ(saved.substr(saved.find('\t') + 1), "*0 1 2");

  // Carried, the gold medal follows the pointer; its tray is empty.
  cFrame carried;
  ASSERT_TRUE(carried.Load(root / "demo_board_carried.png"));
  EXPECT_TRUE(IsNearRgb(carried.At(420 - 20, 420), 0xE0, 0xC0, 0x50)) << "the carried medal";
  EXPECT_FALSE(IsNearRgb(carried.At(312 - 20, 514), 0xE0, 0xC0, 0x50)) << "the empty tray";

  // Gold, silver and bronze on the board's places, the trays empty.
  cFrame board;
  ASSERT_TRUE(board.Load(root / "demo_board_done.png"));
  const struct {
    int x, r, g, b;
  } medals[] = {{312, 0xE0, 0xC0, 0x50}, {512, 0xC8, 0xC8, 0xD0}, {712, 0xC0, 0x78, 0x40}};
  for (const auto& medal : medals) {
    EXPECT_TRUE(IsNearRgb(board.At(medal.x - 20, 294), medal.r, medal.g, medal.b)) << medal.x;
    EXPECT_FALSE(IsNearRgb(board.At(medal.x - 20, 514), medal.r, medal.g, medal.b)) << medal.x;
  }

  // Closed again, the study's board shines with its medals.
  cFrame study;
  ASSERT_TRUE(study.Load(last));
  EXPECT_TRUE(IsNearRgb(study.At(662 - 44, 314), 0xE0, 0xC0, 0x50)) << "the board's gold medal";
}

}  // namespace
