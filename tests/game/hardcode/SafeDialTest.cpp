// The safe on tests/fixtures/hardcode/data "safe_loc" (code 314, start
// 2, 4, 3): dial N's up button clicked at x -300 + 200 (N - 1) .. +100,
// y 100..150, its down button at y -100..-50; 0.1 s clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL4Safe.h"

namespace {

using puzzletest::ScenePixel;

// Works the safe's dials through their buttons and compares digits, clips, sounds, the event and
// the saved text. A press changes the digit and starts the cylinder's clip together; a press
// during the turn is ignored, and the code is judged when the cylinder stops. Tests therefore use
// a bare click to look at running clips and a tap, which waits 0.2 s, to finish the turn.
testsupport::sScreenPoint SafeUpPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 125); }
testsupport::sScreenPoint SafeDownPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), -75); }

class SafeDialTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL4Safe* EnterSafe(const std::string& on, const std::string& saved = std::string()) {
    // This variable switches the puzzle on: "1" makes it work, an empty value leaves it inert.
    std::vector<std::pair<std::string, std::string>> variables = {{"safe_loc.safe", on}};
    if (!saved.empty()) variables.push_back({"safe_loc.__hc_l4_safe_state", "i\t" + saved});
    return safe = dynamic_cast<HcL4Safe*>(Enter("safe_loc", "safe", variables));
  }
  std::vector<int> Digits() const {
    std::vector<int> digits;
    for (const SafeDial& dial : safe->GetDials()) digits.push_back(dial.m_position);
    return digits;
  }

  HcL4Safe* safe = nullptr;
};

TEST_F(SafeDialTest, TheSafeOpensWhenTheLastCylinderStopsOnTheCode) {
  ASSERT_NE(EnterSafe("1"), nullptr);
  ASSERT_EQ(safe->GetDials().size(), 3u);
  EXPECT_EQ(safe->GetCode(), (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(Digits(), (std::vector<int>{2, 4, 3}));
  // A resting digit is shown as the end of the clip that rises to it: 2 by move_1_2, 4 by
  // move_3_4.
  EXPECT_TRUE(PosedAtEnd("cylinder_1", "move_1_2"));
  EXPECT_TRUE(PosedAtEnd("cylinder_2", "move_3_4"));
  Hover(SafeDownPoint(1));
  EXPECT_TRUE(FingerRequested());
  // Down raises a digit: 2 to 3, 4 round to 1, and 3 to 4 with the last click, which makes 314.
  Tap(SafeDownPoint(1));
  Tap(SafeDownPoint(2));
  bench->Click(SafeDownPoint(3));
  EXPECT_TRUE(Plays("button_down_3", "click"));
  EXPECT_TRUE(Plays("cylinder_3", "move_3_4"));
  EXPECT_FALSE(HasEvent("safe_done")) << "not before the cylinder stops";
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("safe_done"));
  EXPECT_EQ(Digits(), (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(SoundStarts("safe_click_right"), 3u);
  EXPECT_EQ(SoundStarts("safe_rotate_right"), 3u);
  EXPECT_EQ(SoundStarts("safe_click_left"), 0u);
  EXPECT_EQ(SavedText(), "*,3,1,4,");
  GetCurrentGameProfile()->RemoveEvent("safe_loc", "safe_done");
  Tap(SafeUpPoint(1));
  EXPECT_EQ(Digits(), (std::vector<int>{3, 1, 4})) << "open: deaf";
  EXPECT_FALSE(HasEvent("safe_done"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(SafeDialTest, UpFromOneGivesFourAndDownFromFourGivesOneDeafWhileTurning) {
  ASSERT_NE(EnterSafe("1", "1,4,3,"), nullptr);
  EXPECT_TRUE(PosedAtEnd("cylinder_1", "move_4_1"));
  bench->Click(SafeUpPoint(1));
  EXPECT_TRUE(Plays("cylinder_1", "move_1_4"));
  EXPECT_TRUE(Plays("button_up_1", "click"));
  bench->Click(SafeDownPoint(2));  // while it turns: nothing
  // Dial 1 already reads 4 while its clip runs, and dial 2 is unchanged: a turning cylinder blocks
  // the other dial's button too.
  EXPECT_EQ(Digits(), (std::vector<int>{4, 4, 3}));
  bench->Run(0.2);
  bench->Click(SafeDownPoint(2));
  EXPECT_TRUE(Plays("cylinder_2", "move_4_1"));
  bench->Run(0.2);
  EXPECT_EQ(Digits(), (std::vector<int>{4, 1, 3}));
  // Left sounds go with up and right ones with down; the ignored click started no rotation, so
  // each direction counts one.
  EXPECT_EQ(SoundStarts("safe_click_left"), 1u);
  EXPECT_EQ(SoundStarts("safe_rotate_left"), 1u);
  EXPECT_EQ(SoundStarts("safe_rotate_right"), 1u);
  EXPECT_FALSE(HasEvent("safe_done"));
}

TEST_F(SafeDialTest, UntilTheSafeIsOnItIgnoresTheCursorAndSavesNothing) {
  ASSERT_NE(EnterSafe(""), nullptr);
  Hover(SafeDownPoint(1));
  Tap(SafeDownPoint(1));
  EXPECT_FALSE(FingerRequested());
  EXPECT_EQ(Digits(), (std::vector<int>{2, 4, 3}));
  EXPECT_EQ(SoundStarts("safe_click_right"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "the hint passes to the scripts";
  EXPECT_EQ(SavedText(), "");
}

// Down raises a digit, up lowers it; the hint takes the straight way.
TEST_F(SafeDialTest, TheHintNamesTheButtonTowardTheCodeDigit) {
  ASSERT_NE(EnterSafe("1"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  // Dial 1 stands at 2 and needs 3, so it has to be raised, which is the down button's work.
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -300.0f) << "dial 1's down button";
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.y, -100.0f);
  Restart();
  ASSERT_NE(EnterSafe("1", "3,4,3,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Dial 1 already matches, so the hint moves on to dial 2. It goes by which digit is larger, 4
  // over 1, and names the up button, although a down press would wrap to 1.
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f) << "dial 2's up button (4 to 1 is one step down)";
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.y, 100.0f);
}

// Digits outside 1..4 (a damaged save) leave their dial; "*" restores the
// open safe without an event.
TEST_F(SafeDialTest, SavedTextsRestoreTheDialsSilently) {
  // "7,0,x," has no usable digit, so the start 2, 4, 3 remains; in "1,2,4,3," the fourth entry has
  // no dial and is dropped.
  struct {
    const char* saved;
    int state;
    std::vector<int> digits;
  } cases[] = {
      {"*,3,1,4,", HcL4Safe::kOpen, {3, 1, 4}},
      {"7,0,x,", HcL4Safe::kIdle, {2, 4, 3}},
      {"1,2,4,3,", HcL4Safe::kIdle, {1, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ASSERT_NE(EnterSafe("1", c.saved), nullptr);
    // Gives a wrongly fired event time to appear before its absence is checked.
    bench->Run(0.2);
    EXPECT_EQ(safe->GetSafeState(), c.state);
    EXPECT_EQ(Digits(), c.digits);
    EXPECT_FALSE(HasEvent("safe_done"));
    Restart();
  }
}

}  // namespace
