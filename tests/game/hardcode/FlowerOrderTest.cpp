// The flowers on tests/fixtures/hardcode/data "flowers_loc": rose, bell,
// lyli, sunflower (N = 1..4) with click areas at x -300 + 200 (N - 1) ..
// +100, y 0..50; each answer takes 0.2 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcCeL3_3Flowers.h"

namespace {

using puzzletest::ScenePixel;

// Plays the flower puzzle by clicking flowers in and out of order, then compares pictures, sounds,
// the saved text and the completion event. EnterFlowers comes first in each test, because it sets
// the flowers pointer the later lines read. An answer takes 0.2 s, so TapFlower runs 0.3 s after
// its click, while tests that click through the bench directly look at the state in between. This
// array fixes the order of Shown's result, with the rose at index 0.
const char* const kFlowerNamesInOrder[] = {"rose", "bell", "lyli", "sunflower"};

// The middle of flower n's click area, n counting from 1: for n = 2, x is -50, inside -100..0, and
// y 25 is half of 0..50.
testsupport::sScreenPoint FlowerPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 25); }

class FlowerOrderTest : public puzzletest::PuzzleBenchTest {
 protected:
  // With an empty text no variable is passed, so the puzzle starts from what the profile holds.
  // The cast gives null for an object of another type, so callers assert the result before using
  // it.
  HcCeL3_3Flowers* EnterFlowers(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"flowers_loc.__hc_ce_l3_3_flowers_state", "i\t" + saved});
    return flowers = dynamic_cast<HcCeL3_3Flowers*>(Enter("flowers_loc", "flowers", variables));
  }
  // A click and the answer after it.
  void TapFlower(int n) {
    bench->Click(FlowerPoint(n));
    bench->Run(0.3);
  }
  // Per flower: "lit", "dark" or "none" (neither picture shown).
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    for (const char* name : kFlowerNamesInOrder) {
      const bool flower = Object(name)->IsVisible(), light = Object(std::string(name) + "_light")->IsVisible();
      // The lit and the dark picture are separate objects, so both can show at once. That case
      // gets its own word, and an overlap fails the comparison instead of passing as lit.
      shown.push_back(light && !flower ? "lit" : flower && !light ? "dark" : light ? "both" : "none");
    }
    return shown;
  }

  HcCeL3_3Flowers* flowers = nullptr;
};

using FlowerFaces = std::vector<std::string>;

TEST_F(FlowerOrderTest, LitInOrderTheFlowersAreCompleteAfterTheLastAnswer) {
  ASSERT_NE(EnterFlowers(), nullptr);
  ASSERT_EQ(flowers->GetFlowers().size(), 4u);
  EXPECT_EQ(Shown(), (FlowerFaces{"dark", "dark", "dark", "dark"}));
  Hover(FlowerPoint(1));
  EXPECT_TRUE(FingerRequested());
  for (int n = 1; n <= 3; ++n) TapFlower(n);
  // Clicked without TapFlower's wait, so the next checks see the fourth answer still running: its
  // right sound has started, the event and the final sound have not.
  bench->Click(FlowerPoint(4));
  EXPECT_EQ(SoundStarts("flowers_right"), 4u);
  EXPECT_FALSE(HasEvent("flowers_complete")) << "not before the answer's 0.2 s";
  EXPECT_EQ(SoundStarts("flowers_final"), 0u);
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("flowers_complete"));
  EXPECT_EQ(SoundStarts("flowers_final"), 1u);
  EXPECT_EQ(SoundStarts("flowers_wrong"), 0u);
  EXPECT_EQ(Shown(), (FlowerFaces{"lit", "lit", "lit", "lit"}));
  EXPECT_EQ(SavedText(), "*,true,true,true,true,");

  // The event is taken away so that the check after the extra click can tell a second post from
  // the first.
  GetCurrentGameProfile()->RemoveEvent("flowers_loc", "flowers_complete");
  TapFlower(1);
  EXPECT_EQ(Shown()[0], "lit") << "solved: deaf";
  EXPECT_FALSE(HasEvent("flowers_complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(FlowerOrderTest, AFlowerOutOfOrderPutsEveryFlowerOut) {
  ASSERT_NE(EnterFlowers(), nullptr);
  bench->Click(FlowerPoint(2));
  EXPECT_EQ(SoundStarts("flowers_wrong"), 1u);
  EXPECT_EQ(Shown(), (FlowerFaces{"dark", "none", "dark", "dark"})) << "bell: no picture while the answer waits";
  // The order is saved as all dark already while the wrong answer waits, not only once it has
  // ended.
  EXPECT_EQ(SavedText(), "false,false,false,false,");
  bench->Run(0.3);
  EXPECT_EQ(Shown(), (FlowerFaces{"dark", "dark", "dark", "dark"}));

  TapFlower(1);
  TapFlower(2);
  EXPECT_EQ(Shown(), (FlowerFaces{"lit", "lit", "dark", "dark"}));
  TapFlower(1);  // bell after it is lit
  EXPECT_EQ(SoundStarts("flowers_wrong"), 2u);
  EXPECT_EQ(Shown(), (FlowerFaces{"dark", "dark", "dark", "dark"}));
  EXPECT_EQ(SavedText(), "false,false,false,false,");
  EXPECT_FALSE(HasEvent("flowers_complete"));
}

// Nothing before the rose, nothing lit after it: switching it off keeps
// the order.
TEST_F(FlowerOrderTest, TheRoseSwitchedOffAgainIsStillARightAnswer) {
  ASSERT_NE(EnterFlowers(), nullptr);
  TapFlower(1);
  TapFlower(1);
  EXPECT_EQ(SoundStarts("flowers_right"), 2u);
  EXPECT_EQ(SoundStarts("flowers_wrong"), 0u);
  EXPECT_EQ(Shown(), (FlowerFaces{"dark", "dark", "dark", "dark"}));
  EXPECT_EQ(flowers->GetFlowersState(), HcCeL3_3Flowers::kIdle);
  EXPECT_EQ(SavedText(), "false,false,false,false,");
}

TEST_F(FlowerOrderTest, TheHintPointsAtTheFirstDarkFlower) {
  ASSERT_NE(EnterFlowers("true,false,false,false,"), nullptr);
  EXPECT_EQ(Shown(), (FlowerFaces{"lit", "dark", "dark", "dark"}));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f) << "the bell's click area";
  // Clicked without a wait, so the hint is asked for inside the 0.2 s of the bell's answer.
  bench->Click(FlowerPoint(2));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "no hint while an answer waits";
}

TEST_F(FlowerOrderTest, ASolvedSaveRestoresTheLitFlowersSilently) {
  ASSERT_NE(EnterFlowers("*,true,true,true,true,"), nullptr);
  // The run outlasts an answer, so an event or a sound merely delayed by the restore would be
  // caught below.
  bench->Run(0.3);
  EXPECT_EQ(flowers->GetFlowersState(), HcCeL3_3Flowers::kSolved);
  EXPECT_EQ(Shown(), (FlowerFaces{"lit", "lit", "lit", "lit"}));
  EXPECT_FALSE(HasEvent("flowers_complete"));
  EXPECT_EQ(SoundStarts("flowers_final"), 0u);
  Hover(FlowerPoint(1));
  EXPECT_FALSE(FingerRequested());
}

}  // namespace
