// Codes shorter than their scenes (tests/fixtures/hardcode/short_code): a
// bead lock of three rings whose code has one digit, and classics whose
// code is empty.
#include <gtest/gtest.h>

#include <string>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL2_4Classics.h"
#include "hardcode/HcL3_1Lock.h"

namespace {

using puzzletest::ScenePixel;

class ShortCodesTest : public puzzletest::PuzzleBenchTest {
 protected:
  void SetUp() override { StartBench({"hardcode/short_code"}); }
};

// Rings past the code's end have no target: they turn freely and the lock
// opens once the first ring is right.
TEST_F(ShortCodesTest, RingsPastAShortBeadCodeHaveNoTarget) {
  auto* lock = dynamic_cast<HcL3_1Lock*>(Enter("short_bead", "lock"));
  ASSERT_NE(lock, nullptr);
  Tap(ScenePixel(-50, 125));
  EXPECT_EQ(lock->GetParts()[1].m_value, 1);
  EXPECT_FALSE(lock->IsSolved());
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -300.0f) << "ring 1's up button";
  for (int step = 0; step < 3; ++step) Tap(ScenePixel(-250, 125));
  EXPECT_TRUE(lock->IsSolved());
  EXPECT_TRUE(HasEvent("unlocked"));
  EXPECT_EQ(SavedText(), "*");
}

TEST_F(ShortCodesTest, ClassicsWithoutACodeSolveThemselvesWithAWarning) {
  auto* classics = dynamic_cast<HcL2_4Classics*>(Enter("short_classics", "classics"));
  ASSERT_NE(classics, nullptr);
  bench->Step();
  EXPECT_TRUE(classics->IsSolved());
  EXPECT_TRUE(HasEvent("complete"));
  int warnings = 0;
  for (const std::string& line : bench->LogLines())
    warnings += line.find("no \"correct_code\", solved at once") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

}  // namespace
