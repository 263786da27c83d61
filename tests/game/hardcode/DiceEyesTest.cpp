// The dice and the eyes on tests/fixtures/hardcode/data: "dice_loc" (two
// dice of six faces, die N clicked at x -250 + 300 (N - 1) .. +100, y
// 0..50), "dice_bare_loc" (the click shapes alone) and "eyes_loc" (five
// eyes, 0.2 s blinks, five pupils; eye N clicked at x -450 + 200 (N - 1)
// .. +100, y 0..50).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL5_2Dices.h"
#include "hardcode/HcL5_2Eyes.h"
#include "scene/AnimationUtils.h"

namespace {

using puzzletest::ScenePixel;

// Counted from 1, in the middle of the click shape: die 2 gives -200 + 300 = 100, inside its
// 50..150.
testsupport::sScreenPoint DiePoint(int n) { return ScenePixel(-200 + 300 * (n - 1), 25); }
testsupport::sScreenPoint EyePoint(int n) { return ScenePixel(-400 + 200 * (n - 1), 25); }

// Both puzzles are checked on two levels that can differ: the index kept in the record, read by
// Faces() and Pupils(), and the picture actually visible, read by Shown(). They part when a saved
// index is out of range, and during a blink.
class DiceEyesTest : public puzzletest::PuzzleBenchTest {
 protected:
  // An empty text leaves the variable unset, which gives the puzzle's own starting faces.
  HcL5_2Dices* EnterDice(const std::string& saved = std::string(), const std::string& location = "dice_loc") {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({location + ".__hc_l5_2_dices_state", "i\t" + saved});
    return dynamic_cast<HcL5_2Dices*>(Enter(location, "dice", variables));
  }
  HcL5_2Eyes* EnterEyes(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"eyes_loc.__hc_l5_2_eyes_state", "i\t" + saved});
    return dynamic_cast<HcL5_2Eyes*>(Enter("eyes_loc", "eyes", variables));
  }
  // Returns the stored indexes as they are, including ones outside the list and the -1 of a solved
  // die.
  static std::vector<int> Faces(const HcL5_2Dices* dice) {
    std::vector<int> faces;
    for (const DieRecord& die : dice->GetDice()) faces.push_back(die.m_face);
    return faces;
  }
  static std::vector<int> Pupils(const HcL5_2Eyes* eyes) {
    std::vector<int> pupils;
    for (const EyeRecord& eye : eyes->GetEyes()) pupils.push_back(eye.m_pupil);
    return pupils;
  }
  // The pictures of the die (faces) or eye (pupils) that are shown, by index.
  std::vector<int> Shown(const std::string& prefix, int count) const {
    // Object names count from 1 and the result from 0, so it compares directly with the stored
    // index. An empty result means that no picture is shown.
    std::vector<int> shown;
    for (int m = 1; m <= count; ++m)
      if (Object(prefix + std::to_string(m))->IsVisible()) shown.push_back(m - 1);
    return shown;
  }
  // Reads the newest hint, so at least one must have been given before.
  float HintX() const { return panel->hint.hints.back().position.x; }
};

TEST_F(DiceEyesTest, FiveTurnsOfDieOneAndFourOfDieTwoSolveTheDiceOnTheNinthClick) {
  HcL5_2Dices* dice = EnterDice();
  ASSERT_NE(dice, nullptr);
  ASSERT_EQ(dice->GetDice().size(), 2u);
  EXPECT_EQ(Faces(dice), (std::vector<int>{0, 0}));
  EXPECT_EQ(Shown("die1_", 6), (std::vector<int>{0}));
  EXPECT_EQ(SavedText(), "0 0");
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(HintX(), -250.0f) << "die 1 first";
  EXPECT_EQ(panel->hint.hints.back().type, 2);
  Hover(DiePoint(1));
  EXPECT_TRUE(FingerRequested());
  // The solution is faces 5 and 4, counted from 0. Both dice start at 0, hence five clicks here
  // and four on die 2.
  for (int i = 0; i < 5; ++i) QuickTap(DiePoint(1));
  EXPECT_EQ(Shown("die1_", 6), (std::vector<int>{5}));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Hints point at the left edge of the shape: -250 + 300 = 50 for die 2.
  EXPECT_FLOAT_EQ(HintX(), 50.0f) << "die 1 is right: die 2";
  for (int i = 0; i < 3; ++i) QuickTap(DiePoint(2));
  EXPECT_FALSE(HasEvent("complete"));
  QuickTap(DiePoint(2));
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_TRUE(dice->IsSolved());
  // Once solved, the faces give way to -1 and both dice lose their pictures.
  EXPECT_EQ(Faces(dice), (std::vector<int>{-1, -1}));
  EXPECT_TRUE(Shown("die1_", 6).empty());
  EXPECT_TRUE(Shown("die2_", 6).empty());
  EXPECT_EQ(SavedText(), "v");
  // Earlier hints stay in the list, so a refused one is proved by an unchanged size rather than by
  // an empty list.
  const size_t hints = panel->hint.hints.size();
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(panel->hint.hints.size(), hints);
  GetCurrentGameProfile()->RemoveEvent("dice_loc", "complete");
  QuickTap(DiePoint(1));
  EXPECT_FALSE(HasEvent("complete")) << "solved: deaf";
  EXPECT_TRUE(Shown("die1_", 6).empty());
}

// Saved texts as a profile may hold them: a face outside the list shows
// nothing and the next click wraps into the list, from below it too.
TEST_F(DiceEyesTest, SavedDiceTextsRestoreWithoutAnEvent) {
  // A click adds one and wraps within six faces: 5 goes to 0, 9 to 10 - 6 = 4, and -3 to -2 + 6 =
  // 4. A text that is no number reads as two zeros.
  struct {
    const char* saved;
    std::vector<int> faces;
    std::vector<int> afterClicks;
  } cases[] = {
      {"5 0", {5, 0}, {0, 1}},
      {"9 -3", {9, -3}, {4, 4}},
      {"x", {0, 0}, {1, 1}},
      {"5 4", {5, 4}, {5, 4}},  // solved as restored: no clicks taken
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    HcL5_2Dices* dice = EnterDice(c.saved);
    ASSERT_NE(dice, nullptr);
    EXPECT_EQ(Faces(dice), c.faces);
    // Applies to the row with 9 alone, which has no picture to show.
    if (c.faces[0] > 5) EXPECT_TRUE(Shown("die1_", 6).empty());
    QuickTap(DiePoint(1));
    QuickTap(DiePoint(2));
    EXPECT_EQ(Faces(dice), c.afterClicks);
    EXPECT_FALSE(HasEvent("complete"));
    Restart();
  }
  // The short solved text holds no faces, unlike the row above that is solved by its numbers.
  HcL5_2Dices* dice = EnterDice("v");
  ASSERT_NE(dice, nullptr);
  EXPECT_TRUE(dice->IsSolved());
  EXPECT_TRUE(Shown("die2_", 6).empty());
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(DiceEyesTest, ADieWithoutFacesIgnoresItsClicks) {
  HcL5_2Dices* dice = EnterDice(std::string(), "dice_bare_loc");
  ASSERT_NE(dice, nullptr);
  // With no faces there is no list to step through, so the index must stay 0 and the puzzle
  // unsolved.
  QuickTap(DiePoint(1));
  QuickTap(DiePoint(2));
  EXPECT_EQ(Faces(dice), (std::vector<int>{0, 0}));
  EXPECT_FALSE(dice->IsSolved());
}

// The pupil changes at half the blink; the win is judged once it has ended.
TEST_F(DiceEyesTest, TheLastBlinkSolvesTheEyesOnceItHasEnded) {
  // The solution for the first four eyes is 0 1 4 3, so one click on eye 4 is all that is missing.
  HcL5_2Eyes* eyes = EnterEyes("0 1 4 2 3");
  ASSERT_NE(eyes, nullptr);
  ASSERT_EQ(eyes->GetEyes().size(), 5u);
  EXPECT_EQ(Shown("pupil_4_", 5), (std::vector<int>{2}));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(HintX(), 150.0f) << "eye 4 is the first wrong one";
  Hover(EyePoint(4));
  EXPECT_TRUE(FingerRequested());
  bench->Click(EyePoint(4));
  EXPECT_EQ(SoundStarts("eyes_rotate"), 1u);
  EXPECT_TRUE(Plays("eyelid_4_move", "move"));
  // The stored pupil changes at the click, ahead of the picture, which still shows 2 in the loop
  // below.
  EXPECT_EQ(Pupils(eyes)[3], 3);
  // Stops a little before the half, because the next frame may already cross it. The frame limit
  // keeps the loop from hanging if the clip does not advance.
  for (int frame = 0; frame < 30 && GetAnimationProgress(Object("eyelid_4_move"), "move") < 0.45f; ++frame) {
    EXPECT_EQ(Shown("pupil_4_", 5), (std::vector<int>{2})) << "not before half the blink, frame " << frame;
    bench->Step();
  }
  bench->Step();
  bench->Step();
  EXPECT_EQ(Shown("pupil_4_", 5), (std::vector<int>{3})) << "half way through";
  EXPECT_FALSE(HasEvent("complete"));
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_TRUE(eyes->IsSolved());
  // Read as the raw variable, so the type prefix is part of the text here.
  EXPECT_EQ(Variable("__hc_l5_2_eyes_state"), "i\tv") << "saved when the eyelids rest";
  GetCurrentGameProfile()->RemoveEvent("eyes_loc", "complete");
  QuickTap(EyePoint(1));
  bench->Run(0.3);
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_EQ(SoundStarts("eyes_rotate"), 1u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

// A blinking eye is deaf while a resting one takes its click; the test
// waits for the last eyelid.
TEST_F(DiceEyesTest, ABlinkingEyeIsDeafAndTheWinWaitsForEveryEyelid) {
  HcL5_2Eyes* eyes = EnterEyes("0 1 4 2 3");
  ASSERT_NE(eyes, nullptr);
  bench->Click(EyePoint(4));
  Hover(EyePoint(5));
  QuickTap(EyePoint(5));
  EXPECT_EQ(SoundStarts("eyes_rotate"), 2u);
  bench->Click(EyePoint(4));
  EXPECT_EQ(SoundStarts("eyes_rotate"), 2u) << "eye 4 still blinks";
  // Eye 4 went from 2 to 3 and eye 5 from 3 to 4, one step each: the refused click left no trace.
  EXPECT_EQ(Pupils(eyes), (std::vector<int>{0, 1, 4, 3, 4}));
  bench->Run(0.1);
  EXPECT_FALSE(Plays("eyelid_4_move", "move"));
  EXPECT_TRUE(Plays("eyelid_5_move", "move"));
  // The first four pupils already match the solution, and only eye 5's moving eyelid holds the win
  // back.
  EXPECT_FALSE(HasEvent("complete"));
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("complete"));
}

// Eye 5 has no place in the solution: "v" leaves its pupil.
TEST_F(DiceEyesTest, TheSolvedEyesRestoreTheirTablePupilsSilently) {
  HcL5_2Eyes* eyes = EnterEyes("v");
  ASSERT_NE(eyes, nullptr);
  EXPECT_TRUE(eyes->IsSolved());
  // The first four pupils come from the solution; the fifth keeps its starting 0.
  EXPECT_EQ(Pupils(eyes), (std::vector<int>{0, 1, 4, 3, 0}));
  EXPECT_EQ(Shown("pupil_3_", 5), (std::vector<int>{4}));
  EXPECT_EQ(Shown("pupil_5_", 5), (std::vector<int>{0}));
  bench->Run(0.3);
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Restart();
  // Only two of the five pupils are given, and the rest start at 0. With five pupils a click takes
  // 7 to 8 - 5 = 3 and -2 to -1 + 5 = 4.
  eyes = EnterEyes("7 -2");
  ASSERT_NE(eyes, nullptr);
  // Index 7 has no picture, so the eye shows no pupil until it is clicked.
  EXPECT_TRUE(Shown("pupil_1_", 5).empty());
  QuickTap(EyePoint(1));
  QuickTap(EyePoint(2));
  bench->Run(0.3);
  EXPECT_EQ(Pupils(eyes), (std::vector<int>{3, 4, 0, 0, 0}));
  EXPECT_EQ(Shown("pupil_2_", 5), (std::vector<int>{4}));
}

}  // namespace
