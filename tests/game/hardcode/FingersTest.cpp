// The fingers on tests/fixtures/hardcode/data "fingers_loc": "finger_N" at
// x -300 + 200 (N - 1) .. +100, y 0..50; the finger clips (0.1 s) on "anim".
// Finger 1 moves finger 3, 2 moves 3, 3 moves 2, 4 moves 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL4_5Fingers.h"

namespace {

using puzzletest::ScenePixel;

testsupport::sScreenPoint FingerPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 25); }

class FingersTest : public puzzletest::PuzzleBenchTest {
 protected:
  // One character for each finger, '1' when it is straight, or a single "*" for the solved puzzle.
  // An empty text sets no variable, and the fingers start as "0000".
  HcL4_5Fingers* EnterFingers(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"fingers_loc.__hc_l4_5_fingers_state", "i\t" + saved});
    return fingers = dynamic_cast<HcL4_5Fingers*>(Enter("fingers_loc", "fingers", variables));
  }
  std::string Text() {
    std::string text;
    fingers->GetState(text);
    return text;
  }

  HcL4_5Fingers* fingers = nullptr;
};

TEST_F(FingersTest, AClickMovesTheLinkedFingerWithIt) {
  ASSERT_NE(EnterFingers(), nullptr);
  ASSERT_EQ(fingers->GetFingers().size(), 4u);
  EXPECT_EQ(Text(), "0000");
  Hover(FingerPoint(1));
  EXPECT_TRUE(FingerRequested());
  bench->Click(FingerPoint(1));
  EXPECT_EQ(Text(), "1010");
  EXPECT_TRUE(Plays("anim", "finger_1_unbend"));
  EXPECT_EQ(SoundStarts("fingers_unbend"), 1u);
  bench->Click(FingerPoint(4));  // while the clips play: nothing
  EXPECT_EQ(Text(), "1010");
  bench->Run(0.2);
  // Finger 4 straightens and bends finger 1, which the first click had straightened: 1010 becomes
  // 0011. One finger goes each way, hence the other sound.
  bench->Click(FingerPoint(4));
  EXPECT_EQ(Text(), "0011");
  EXPECT_TRUE(Plays("anim", "finger_4_unbend"));
  EXPECT_EQ(SoundStarts("fingers_bend_unbend"), 1u);
  bench->Run(0.2);
  EXPECT_EQ(SavedText(), "0011");
}

TEST_F(FingersTest, AllStraightCompletesOnceTheClipsEndAndSavesAtOnce) {
  ASSERT_NE(EnterFingers(), nullptr);
  // Tap() rather than a bare click, since the clips have to end before finger 4 is heard. Fingers
  // 2 and 3 straighten first, then 4 and 1, which makes 1111.
  Tap(FingerPoint(2));
  EXPECT_EQ(Text(), "0110");
  bench->Click(FingerPoint(4));
  EXPECT_EQ(SoundStarts("fingers_finish"), 1u);
  EXPECT_FALSE(HasEvent("complete")) << "not while the clips play";
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_TRUE(fingers->IsSolved());
  const std::string& saved = Variable(fingers->GetStateVariableName());
  EXPECT_EQ(saved.substr(saved.find('\t') + 1), "*") << "saved without waiting for the leave";
  // With the first event taken away, a second completion would show up after the next tap.
  GetCurrentGameProfile()->RemoveEvent("fingers_loc", "complete");
  Tap(FingerPoint(1));
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(FingersTest, TheHintPointsAtTheFirstClickOfAShortestWay) {
  // The hint's x is the finger's left edge: -300 + 200 = -100 for finger 2, and 300 for finger 4.
  // A click turns two fingers, so the number of straight ones stays odd from "0001" and can never
  // become four.
  struct {
    const char* saved;
    bool hint;  // false: no way to the goal
    float x;
  } cases[] = {{"", true, -100.0f}, {"0110", true, 300.0f}, {"0001", false, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    ASSERT_NE(EnterFingers(c.saved), nullptr);
    // The test of saved[0] comes first because the empty text has no fourth character to read.
    EXPECT_EQ(fingers->GetFingers()[3].m_straight, c.saved[0] && c.saved[3] == '1');
    if (!c.hint) {
      EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
      EXPECT_TRUE(panel->hint.hints.empty());
    } else {
      ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
      ASSERT_EQ(panel->hint.hints.size(), 1u);
      EXPECT_EQ(panel->hint.hints[0].type, 2);
      EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, c.x);
    }
    Restart();
  }
}

// Every one of the sixteen texts: the first move found starts a shortest
// way to "1111" (the move, then the fewest further clicks), or -1 exactly
// where "1111" is out of reach.
TEST_F(FingersTest, TheSearchFindsAShortestWayFromEveryText) {
  // Counts clicks level by level, taking each text once, so the first "1111" met is the nearest.
  // Sixteen steps are enough for sixteen texts. The start itself is not compared: "1111" gives 2,
  // a click and the same click again, and never 0.
  auto distance = [](const std::string& start) {
    std::vector<std::string> level{start}, seen{start};
    for (int steps = 1; steps <= 16; ++steps) {
      std::vector<std::string> next;
      for (const std::string& text : level)
        for (int finger = 0; finger < 4; ++finger) {
          const std::string t = HcL4_5Fingers::ApplyClick(text, finger);
          if (t == "1111") return steps;
          if (std::find(seen.begin(), seen.end(), t) == seen.end()) {
            seen.push_back(t);
            next.push_back(t);
          }
        }
      level = next;
    }
    return -1;
  };
  int unreachable = 0;
  for (int bits = 0; bits < 16; ++bits) {
    std::string text;
    for (int i = 0; i < 4; ++i) text += (bits >> (3 - i)) & 1 ? '1' : '0';
    SCOPED_TRACE(text);
    const int move = HcL4_5Fingers::FindFirstMove(text, 4);
    const int steps = distance(text);
    if (steps < 0) {
      EXPECT_EQ(move, -1);
      ++unreachable;
      continue;
    }
    ASSERT_GE(move, 0);
    const std::string after = HcL4_5Fingers::ApplyClick(text, move);
    // A move that ends at "1111" needs its own case, because distance() does not return 0 for it.
    EXPECT_TRUE(after == "1111" || distance(after) == steps - 1);
  }
  // Makes sure that the -1 branch above was really taken.
  EXPECT_GT(unreachable, 0);
  // The result counts from 0. From "0000" fingers 2, 3 and 4 each begin a way of two clicks, and
  // the first of them, index 1, is given.
  EXPECT_EQ(HcL4_5Fingers::FindFirstMove("0000", 4), 1);
  EXPECT_EQ(HcL4_5Fingers::FindFirstMove("0110", 4), 3);
}

TEST_F(FingersTest, SavedTextsRestoreTheFingersSilently) {
  ASSERT_NE(EnterFingers("0101"), nullptr);
  EXPECT_EQ(Text(), "0101");
  bench->Run(0.2);
  EXPECT_TRUE(PosedAtEnd("anim", "finger_4_unbend"));
  EXPECT_EQ(SoundStarts("fingers_unbend") + SoundStarts("fingers_bend_unbend"), 0u);
  EXPECT_FALSE(HasEvent("complete"));
  Restart();
  // "*" brings back a finished puzzle without raising the event a second time.
  ASSERT_NE(EnterFingers("*"), nullptr);
  bench->Run(0.2);
  EXPECT_TRUE(fingers->IsSolved());
  EXPECT_EQ(Text(), "*");
  EXPECT_FALSE(HasEvent("complete"));
}

}  // namespace
