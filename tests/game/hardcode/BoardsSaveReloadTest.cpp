// The board, chase and slider puzzles of tests/fixtures/hardcode/data solved
// by their last move, the profile saved and read back by a new manager, the
// location built again: still solved, no second event, no hint.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL3Spider.h"

namespace {

using puzzletest::ScenePixel;

// Each test brings a puzzle to its solved state, saves the profile, restarts the manager and
// enters the location again, then checks the restored state for repeated effects. The helpers here
// only feed the mouse; entering, saved text and events come from the base class.
class BoardsSaveReloadTest : public puzzletest::PuzzleBenchTest {
 protected:
  // Each mouse change gets a step of its own, so the press is seen at the start point and the
  // release at the end point, in separate frames.
  void Drag(testsupport::sScreenPoint from, testsupport::sScreenPoint to) {
    bench->MoveMouse(from);
    bench->Step();
    bench->Press();
    bench->Step();
    bench->MoveMouse(to);
    bench->Step();
    bench->Release();
    bench->Step();
  }
  void TapObject(const std::string& name) { Tap(bench->ScreenPointOf(name)); }
};

TEST_F(BoardsSaveReloadTest, ASolvedPuzzleStaysSolvedThroughTheSavedProfile) {
  // Each row starts one move short of the solution. In the first, cells 3 and 5 hold 2 and the tap
  // puts a 2 into cell 7, which completes the diagonal. The saved values carry an "i" and a tab in
  // front, which SavedText() leaves out.
  struct {
    const char* location;
    const char* puzzle;
    std::vector<std::pair<std::string, std::string>> variables;
    std::function<void()> lastMove;
    // An empty event marks a puzzle that reports its end through a profile variable instead.
    const char* event;
    const char* solved;
  } cases[] = {
      {"tictactoe_loc",
       "board_puzzle",
       {{"global.tictactoe_count_attempts", "4"}, {"tictactoe_loc.__hc_l3_tictactoe_state", "i\t0,1,1,2,0,2,0,0,0,0,"}},
       [this] { Tap(ScenePixel(-100, -25)); },
       "noughts_crosses_done",
       "3,1,1,2,0,2,0,2,0,0,"},
      {"dice_loc", "dice", {{"dice_loc.__hc_l5_2_dices_state", "i\t5 3"}}, [this] { Tap(ScenePixel(100, 25)); },
       "complete", "v"},
      {"eyes_loc", "eyes", {{"eyes_loc.__hc_l5_2_eyes_state", "i\t0 1 4 2 0"}},
       [this] { Tap(ScenePixel(200, 25)); }, "complete", "v"},
      {"fishes_loc",
       "fishes",
       {{"fishes_loc.fishes_on", "1"}, {"fishes_loc.__hc_l6_fishes_state", "i\t0,1,3,2,"}},
       [this] {
         // The saved order 0,1,3,2 has its last two swapped; tapping both fishes makes it 0,1,2,3.
         TapObject("fish_3");
         TapObject("fish_4");
       },
       "fishes_done",
       "*,0,1,2,3,"},
      {"panel_loc", "panel", {{"panel_loc.__hc_l7_5_panel_state", "i\t132 0 110 190"}},
       [this] { Drag(ScenePixel(300, 115), ScenePixel(300, 76)); }, "", "132.000000 0.000000 110.000000 176.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    ASSERT_NE(Enter(c.location, c.puzzle, c.variables), nullptr);
    c.lastMove();
    bench->Run(0.6);
    if (*c.event) {
      ASSERT_TRUE(HasEvent(c.event));
      // Removed before the save, so an event found after the reload can only come from the
      // restored puzzle.
      GetCurrentGameProfile()->RemoveEvent(c.location, c.event);
    } else {
      ASSERT_EQ(GetCurrentGameProfile()->GetVariable("location_7_4.panel"), "2");
    }
    ASSERT_EQ(SavedText(), c.solved);
    ASSERT_TRUE(bench->SaveProfiles());
    ASSERT_NE(bench->RestartManager(), nullptr);
    // No variables are passed this time: the state has to come from the saved profile.
    ASSERT_NE(Enter(c.location, c.puzzle), nullptr);
    bench->Run(0.6);
    if (*c.event) EXPECT_FALSE(HasEvent(c.event));
    EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
    EXPECT_TRUE(panel->hint.hints.empty());
    EXPECT_TRUE(panel->hint.effects.empty());
    // Only the first row sets this counter. It must still be 4 after the reload, and empty in the
    // later rows, which also shows that Restart() leaves nothing behind.
    EXPECT_EQ(GetCurrentGameProfile()->GetVariable("global.tictactoe_count_attempts"),
              std::string(c.location) == "tictactoe_loc" ? "4" : "");
    EXPECT_EQ(SavedText(), c.solved);
    Restart();
  }
}

TEST_F(BoardsSaveReloadTest, ADoneSpiderStaysWhereItWasSavedAndNeverWalks) {
  auto* spider = dynamic_cast<HcL3Spider*>(Enter("spider_loc", "spider_puzzle",
                                                 {{"spider_loc.__hc_l3_spider_state", "i\t100:0:0:1"}}));
  ASSERT_NE(spider, nullptr);
  Variable("spider_done") = "true";
  bench->Step();
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  spider = dynamic_cast<HcL3Spider*>(Enter("spider_loc", "spider_puzzle"));
  ASSERT_NE(spider, nullptr);
  // The pointer is moved and frames run to give the spider a reason and the time to walk; the
  // saved position must still read x 100, now printed with six decimals.
  bench->MoveMouse(ScenePixel(100, 20));
  bench->Run(0.3);
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_EQ(SavedText(), "100.000000:0.000000:0.000000:1");
}

}  // namespace
