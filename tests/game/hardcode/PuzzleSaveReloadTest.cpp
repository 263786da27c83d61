// Each puzzle of tests/fixtures/hardcode/data solved by its last move, the
// profile saved and read back by a new manager, the location built again:
// still solved, no second event, no hint.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"

namespace {

using puzzletest::ScenePixel;

// Runs a table of puzzles, each entered with a saved state one move short of its solution. The
// last tap solves it, the event is taken out of the profile, the profile is saved and a restarted
// manager enters the location again from that profile alone. Comparing the saved text and looking
// for the event then shows that restoring a solved puzzle neither resets it nor reports it again.
class PuzzleSaveReloadTest : public puzzletest::PuzzleBenchTest {};

TEST_F(PuzzleSaveReloadTest, ASolvedPuzzleStaysSolvedThroughTheSavedProfile) {
  struct {
    const char* location;
    const char* puzzle;
    // Set in the profile before the location is built. The safe, for example, starts at 3,1,3 and
    // the tap on its third down button raises the last digit to 4, giving the code 314.
    std::vector<std::pair<std::string, std::string>> variables;
    testsupport::sScreenPoint lastMove;
    const char* event;  // empty: the cashbox, which sets "cashbox_done"
  } cases[] = {
      {"ce_l1_2_suitcase",
       "lock",
       {{"ce_l1_2_code_lock.code", "1"}, {"ce_l1_2_suitcase.__hc_ce_l1_2_codelock_state", "i\t3,1,3,"}},
       ScenePixel(150, 25),
       "codelock_complete"},
      {"l8_2_papers",
       "lock",
       {{"location_8_2.code", "1"}, {"l8_2_papers.__hc_l8_codelock_state", "i\t1,2,2,"}},
       ScenePixel(150, 25),
       "codelock_done"},
      {"location_3_1", "lock", {{"location_3_1.__hc_l3_1_lock_state", "i\t304"}}, ScenePixel(150, 125), "unlocked"},
      {"classics_loc",
       "classics",
       {{"location_2_4.classics_code", "1"}, {"classics_loc.__hc_l2_4_classics_state", "h\t31"}},
       ScenePixel(-50, 25),
       "complete"},
      {"bag_loc", "bag", {{"bag_loc.__hc_l2_bag_lock_state", "i\t***-"}}, ScenePixel(350, 25), "unlocked"},
      {"cashbox_loc",
       "cashbox",
       {{"cashbox_loc.cashbox_on", "1"}, {"cashbox_loc.__hc_l2_cashbox_state", "i\t1,9,8,"}},
       ScenePixel(50, -175),
       ""},
      {"train_loc", "train", {{"train_loc.__hc_ce_l2_3_train_state", "i\t1,5,2,4,"}}, ScenePixel(350, 25), "train_complete"},
      {"flowers_loc",
       "flowers",
       {{"flowers_loc.__hc_ce_l3_3_flowers_state", "i\ttrue,true,true,false,"}},
       ScenePixel(350, 25),
       "flowers_complete"},
      {"safe_loc",
       "safe",
       {{"safe_loc.safe", "1"}, {"safe_loc.__hc_l4_safe_state", "i\t3,1,3,"}},
       ScenePixel(150, -75),
       "safe_done"},
      {"fingers_loc", "fingers", {{"fingers_loc.__hc_l4_5_fingers_state", "i\t0110"}}, ScenePixel(350, 25), "complete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    ASSERT_NE(Enter(c.location, c.puzzle, c.variables), nullptr);
    Tap(c.lastMove);
    // Long enough for the bag lock, which judges its entry half a second after the last press.
    bench->Run(0.6);
    if (*c.event) {
      ASSERT_TRUE(HasEvent(c.event));
      // Removed before saving, so an event found after the restart could only have been fired
      // again.
      GetCurrentGameProfile()->RemoveEvent(c.location, c.event);
    } else {
      ASSERT_EQ(Variable("cashbox_done"), "true");
    }
    const std::string solved = SavedText();
    ASSERT_TRUE(solved == "V" || solved.rfind("*", 0) == 0) << solved;
    ASSERT_TRUE(bench->SaveProfiles());
    ASSERT_NE(bench->RestartManager(), nullptr);
    // No variables are passed this time: the state has to come from the saved profile.
    ASSERT_NE(Enter(c.location, c.puzzle), nullptr);
    bench->Run(0.6);
    EXPECT_EQ(SavedText(), solved);
    if (*c.event) EXPECT_FALSE(HasEvent(c.event));
    EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
    EXPECT_TRUE(panel->hint.hints.empty());
    EXPECT_TRUE(panel->hint.effects.empty());
    Restart();
  }
}

}  // namespace
