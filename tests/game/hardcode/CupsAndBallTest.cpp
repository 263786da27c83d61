// The cups and ball "tent_loc" on tests/fixtures/hardcode/data: cup N
// ("cat_N") at x -300 + 200 (N - 1) .. +100, y 0..50, lifted by its part's
// 0.2 s "cat_up_N", swapped by the 0.3 s "change_a_b" of its pairs; a
// "skip_button" with a 1 s "progress". "tent2_loc" has two cups,
// "tent1_loc" one. The bench seeds the random source with 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "foundation/MathUtils.h"
#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL9_4Tent.h"
#include "scene/AnimationUtils.h"

namespace {

using puzzletest::ScenePixel;

// The middle of the cup's shape, counted from 1: cup 3 gives -250 + 400 = 150, inside its
// 100..200.
testsupport::sScreenPoint CupPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 25); }

// "change_a_b" as the 0-based pair.
std::pair<int, int> SwapPair(const std::string& clip) {
  // Characters 7 and 9 are the two digits, so "change_1_3" gives the pair 0, 2. This holds for
  // one-digit cup numbers only.
  return {clip[7] - '1', clip[9] - '1'};
}

// A turn lifts the ball's cup, shuffles and then waits for a pick; the tests follow it through the
// puzzle's phase. Cups are counted from 1 in object names and in Pick(), but from 0 in
// GetBallCup() and in the saved text.
class CupsAndBallTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL9_4Tent* EnterTent(const std::string& location = "tent_loc", const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({location + ".__hc_l9_4_tent_state", "i\t" + saved});
    return tent = dynamic_cast<HcL9_4Tent*>(Enter(location, "tent", variables));
  }
  // Frames until the phase comes (at most ten seconds); the shuffle it saw.
  bool RunUntilPhase(int phase) {
    // The phase is checked before each step, so a phase already reached returns at once. The clips
    // are copied at the first shuffling frame seen, and only while the list is empty: a test that
    // wants a later shuffle has to clear it first.
    for (int frame = 0; frame < 600; ++frame) {
      if (tent->GetPhase() == phase) return true;
      if (tent->GetPhase() == HcL9_4Tent::kShuffling && shuffle.empty()) shuffle = tent->GetClips();
      bench->Step();
    }
    return tent->GetPhase() == phase;
  }
  void Pick(int cup) {
    bench->Click(CupPoint(cup));
    bench->Step();
  }
  // Counts matching lines in the whole log, so a test compares with a count taken beforehand.
  int CupWarnings() const {
    const std::vector<std::string> lines = bench->LogLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("at least two needed") != std::string::npos;
    }));
  }
  // The ball's local x equals the left edge of the cup it lies under: -300, -100 or 100 with three
  // cups.
  float BallX() { return Object("ball")->GetTransform().m_local.GetTranslation().x; }

  HcL9_4Tent* tent = nullptr;
  std::deque<std::string> shuffle;
};

TEST_F(CupsAndBallTest, ATurnLiftsTheBallsCupThenShufflesItUnderTheCupBefore) {
  ASSERT_NE(EnterTent(), nullptr);
  ASSERT_EQ(tent->GetCups().size(), 3u);
  EXPECT_EQ(tent->GetPhase(), HcL9_4Tent::kLiftingBallCup);
  EXPECT_EQ(SoundStarts("tent_open"), 1u);
  EXPECT_TRUE(Plays("cup_1", "cat_up_1"));
  EXPECT_TRUE(Object("ball")->IsVisible());
  EXPECT_FLOAT_EQ(BallX(), -300.0f);
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  // Four random swaps, and a fifth only when they leave the ball away from its target cup.
  ASSERT_GE(shuffle.size(), 4u);
  ASSERT_LE(shuffle.size(), 5u);
  size_t longSwaps = 0;
  for (size_t i = 0; i < shuffle.size(); ++i) {
    // The swap of the two outer cups has a sound of its own; the other pairs share the short one.
    if (shuffle[i] == "change_1_3") ++longSwaps;
    // Only the four random swaps must differ from their neighbour. The closing one, at index 4, is
    // chosen by where the ball is and may repeat the fourth.
    if (i > 0 && i < 4) EXPECT_NE(shuffle[i], shuffle[i - 1]) << i;
  }
  EXPECT_EQ(SoundStarts("tent_move_long"), longSwaps);
  EXPECT_EQ(SoundStarts("tent_move"), shuffle.size() - longSwaps);
  // The cup before the first wraps round to the last: (0 + 3 - 1) % 3 = 2, which is cup 3 at x
  // -300 + 400 = 100.
  EXPECT_EQ(tent->GetBallCup(), 2);
  EXPECT_TRUE(Object("ball")->IsVisible());
  EXPECT_FLOAT_EQ(BallX(), 100.0f);
  for (const char* cup : {"cup_1", "cup_2", "cup_3"}) EXPECT_FALSE(IsObjectAnimating(Object(cup))) << cup;
  EXPECT_EQ(SavedText(), "2");
  Hover(CupPoint(1));
  EXPECT_TRUE(FingerRequested());
}

TEST_F(CupsAndBallTest, TheRightPickFindsTheBallOnce) {
  ASSERT_NE(EnterTent(), nullptr);
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  Pick(3);
  EXPECT_TRUE(Plays("cup_3", "cat_up_3"));
  // One start from the lift that opened the turn and one from this pick.
  EXPECT_EQ(SoundStarts("tent_open"), 2u);
  EXPECT_FALSE(HasEvent("tent_done"));
  // The win is reported after the picked cup's 0.2 s lift, so it is absent right after the click
  // and present now.
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("tent_done"));
  EXPECT_EQ(SoundStarts("tent_final"), 1u);
  EXPECT_EQ(tent->GetSkipStage(), cHardcodeLogic::kSkipUsed);
  EXPECT_EQ(SavedText(), "*,2");
  bench->Run(1.0);
  EXPECT_EQ(SoundStarts("tent_final"), 1u);
  EXPECT_EQ(SoundStarts("tent_open"), 2u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

// A wrong pick lifts the picked cup, then the ball's, and shuffles again
// from there.
TEST_F(CupsAndBallTest, AWrongPickShowsTheBallAndShufflesAgain) {
  ASSERT_NE(EnterTent(), nullptr);
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  Pick(2);
  EXPECT_TRUE(Plays("cup_2", "cat_up_2"));
  // Waits for the wrong cup's lift to end; the ball's cup, number 3, is lifted next.
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kLiftingBallCup));
  EXPECT_TRUE(Plays("cup_3", "cat_up_3"));
  EXPECT_TRUE(Object("ball")->IsVisible());
  EXPECT_FALSE(HasEvent("tent_done"));
  // Without this the list would still hold the first shuffle and the check below would prove
  // nothing.
  shuffle.clear();
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  EXPECT_FALSE(shuffle.empty());
  // The new turn starts from index 2, so the ball ends at (2 + 3 - 1) % 3 = 1, x -100.
  EXPECT_EQ(tent->GetBallCup(), 1);
  EXPECT_FLOAT_EQ(BallX(), -100.0f);
}

TEST_F(CupsAndBallTest, TheSkipButtonLetsTheShuffleEndThenShowsTheBall) {
  ASSERT_NE(EnterTent(), nullptr);
  // Just past the button's 1 s charge, yet before the shuffle can end: a 0.2 s lift and at least
  // four swaps of 0.3 s take 1.4 s.
  bench->Run(1.05);
  ASSERT_EQ(tent->GetPhase(), HcL9_4Tent::kShuffling);
  ASSERT_EQ(tent->GetSkipStage(), cHardcodeLogic::kSkipCharged);
  Object("skip_button")->FireEvent("on_click");
  bench->Step();
  EXPECT_EQ(tent->GetPhase(), HcL9_4Tent::kShuffling);
  // The click does not cut the shuffle short. The ball's cup is lifted after it, and that lift
  // leads to the solved phase instead of another turn.
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kLiftingBallCup));
  EXPECT_TRUE(Plays("cup_3", "cat_up_3"));
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kSolved));
  EXPECT_TRUE(HasEvent("tent_done"));
  bench->Run(0.5);
  EXPECT_EQ(SoundStarts("tent_final"), 1u);
  EXPECT_EQ(SavedText(), "*,2");
}

TEST_F(CupsAndBallTest, TheHintShowsTheBallsCupOnlyWhileAPickIsAwaited) {
  ASSERT_NE(EnterTent(), nullptr);
  // The first lift is still running, so there is no pick to hint at.
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 100.0f);
  EXPECT_EQ(panel->hint.hints.back().type, 2);
}

// Two cups have one pair, which may repeat; one cup makes no game.
TEST_F(CupsAndBallTest, TwoCupsShuffleAndOneCupStaysStillWithOneWarning) {
  ASSERT_NE(EnterTent("tent2_loc"), nullptr);
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  // With two cups the one before index 0 is (0 + 2 - 1) % 2 = 1.
  EXPECT_EQ(tent->GetBallCup(), 1);
  EXPECT_GE(shuffle.size(), 4u);
  Restart();
  const int before = CupWarnings();
  ASSERT_NE(EnterTent("tent1_loc"), nullptr);
  // Many frames pass, so a warning repeated on each of them would show in the count.
  bench->Run(1.0);
  EXPECT_EQ(CupWarnings(), before + 1);
  EXPECT_EQ(tent->GetPhase(), HcL9_4Tent::kTurnStart);
  EXPECT_EQ(SoundStarts("tent_open"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(CupsAndBallTest, SavedTentTextsRestoreWithoutAnEvent) {
  ASSERT_NE(EnterTent("tent_loc", "1"), nullptr);
  // The saved index 1 is cup 2.
  EXPECT_TRUE(Plays("cup_2", "cat_up_2")) << "a new turn from the saved cup";
  EXPECT_FLOAT_EQ(BallX(), -100.0f);
  Restart();
  ASSERT_NE(EnterTent("tent_loc", "*,2"), nullptr);
  bench->Run(1.0);
  EXPECT_EQ(tent->GetPhase(), HcL9_4Tent::kSolved);
  EXPECT_FALSE(HasEvent("tent_done"));
  EXPECT_EQ(SoundStarts("tent_open"), 0u);
  EXPECT_FLOAT_EQ(BallX(), 100.0f);
  // A missing or out-of-range cup falls back to index 0. The check allows either a new turn or the
  // solved phase, since the text with the star may restore as solved.
  for (const char* damaged : {"*", "7", "-1"}) {
    SCOPED_TRACE(damaged);
    Restart();
    ASSERT_NE(EnterTent("tent_loc", damaged), nullptr);
    EXPECT_EQ(tent->GetBallCup(), 0);
    EXPECT_TRUE(Plays("cup_1", "cat_up_1") || tent->GetPhase() == HcL9_4Tent::kSolved);
  }
}

TEST_F(CupsAndBallTest, ASolvedTentStaysSolvedThroughTheSavedProfile) {
  ASSERT_NE(EnterTent(), nullptr);
  ASSERT_TRUE(RunUntilPhase(HcL9_4Tent::kWaitingForPick));
  Pick(3);
  bench->Run(0.3);
  ASSERT_TRUE(HasEvent("tent_done"));
  GetCurrentGameProfile()->RemoveEvent("tent_loc", "tent_done");
  ASSERT_EQ(SavedText(), "*,2");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(EnterTent(), nullptr);
  bench->Run(1.0);
  EXPECT_EQ(tent->GetPhase(), HcL9_4Tent::kSolved);
  EXPECT_EQ(SavedText(), "*,2");
  EXPECT_FALSE(HasEvent("tent_done"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

// Seeded shuffles of three and four cups: four random swaps, no random pair
// twice running, at most one closing swap, and the ball (followed through
// every swap) under the cup before its start cup.
TEST(CupsAndBallShuffleTest, EveryShuffleEndsWithTheBallUnderTheCupBeforeItsStart) {
  // A fixed seed makes the 2000 shuffles the same on every run.
  SeedRandom(1);
  for (int cups : {3, 4}) {
    for (int round = 0; round < 1000; ++round) {
      // Goes through every start cup in turn, including 0, where the target wraps round.
      const int start = round % cups;
      int ballCup = start;
      // ballCup goes in as the start and comes back as the cup the shuffle claims to end on; the
      // swaps are followed separately below to confirm it.
      const std::deque<std::string> clips = HcL9_4Tent::BuildShuffle(cups, ballCup);
      ASSERT_GE(clips.size(), 4u);
      ASSERT_LE(clips.size(), 5u);
      int followed = start;
      for (size_t i = 0; i < clips.size(); ++i) {
        const auto [a, b] = SwapPair(clips[i]);
        ASSERT_TRUE(a >= 0 && a < b && b < cups) << clips[i];
        if (i > 0 && i < 4) ASSERT_NE(clips[i], clips[i - 1]);
        // The ball moves only if its cup is one of the pair: from 0, "change_1_3" takes it to 2,
        // while "change_2_3" leaves it at 0.
        followed = followed == a ? b : followed == b ? a : followed;
      }
      // Adding cups first keeps the value from going negative: start 0 of four gives 3.
      const int target = (start + cups - 1) % cups;
      ASSERT_EQ(ballCup, target);
      ASSERT_EQ(followed, target);
    }
  }
}

}  // namespace
