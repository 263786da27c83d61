// The coloured balls on tests/fixtures/minigames ("ce_l3_2_minigames_balls":
// hole_1..3, "free", "lever" with "down_level", the carrier "ball_parent"
// with 0.25 s moves, "end" and "start_game", the four ball templates) and
// on tests/fixtures/minigames_broken (no carrier): the start, taking and
// dropping, the lever, the solve by play and the skip.

#include "minigame/MinigameCeL3_2Balls.h"

#include "MinigameBoardTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class ColouredBallsTest : public minigametest::cBoardMinigameTest<MinigameCeL3_2Balls> {
 protected:
  using cBoardMinigameTest::cBoardMinigameTest;
  void SetUp() override {
    cBoardMinigameTest::SetUp();
    RunWhile({MinigameCeL3_2Balls::kStarting});
  }
  // The free ball taken and dropped into hole n (from 1), moves run out.
  void Drop(int hole) {
    ClickObject("free");
    ClickObject("hole_" + std::to_string(hole));
    RunWhile({MinigameCeL3_2Balls::kMoving});
  }
  int MovingBalls() const {
    int moving = 0;
    for (const LeverBall& ball : game->GetBalls()) moving += ball.m_move.empty() ? 0 : 1;
    return moving;
  }
};

class BrokenColouredBallsTest : public ColouredBallsTest {
 protected:
  BrokenColouredBallsTest() : ColouredBallsTest("minigames_broken") {}
};

TEST_F(ColouredBallsTest, ShowStartsTheCarrierThenTakingDroppingAndReturningTheFreeBall) {
  EXPECT_EQ(shownState, "state=5 held=- pos=BBBRRRGGGK lines=000");
  EXPECT_EQ(shownSounds, Sounds{"snd_start"});
  EXPECT_EQ(State(), "state=0 held=- pos=BBBRRRGGGK lines=000");
  cGameObject* carrier = Object("ball_parent");
  EXPECT_EQ(game->GetBalls()[9].m_object->GetTransform().m_local, carrier->GetTransform().m_local);
  EXPECT_EQ(game->GetBalls()[0].m_object->GetName(), "ball_blue");
  EXPECT_FLOAT_EQ(game->GetBalls()[0].m_gripX, 10.0f);

  // Without a ball a right click does nothing.
  RightClickAt(bench.ScreenPointOf(Object("free")));
  EXPECT_TRUE(NewSounds().empty());
  ClickObject("free");
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_EQ(Part("held"), "held=9");
  MoveTo(bench.ScreenPointOf(Object("hole_1")));
  EXPECT_FLOAT_EQ(game->GetBalls()[9].m_object->GetTransform().m_local.GetTranslation().z, -20.0f);
  // A right click or a click on the free place puts it back.
  RightClickAt(bench.ScreenPointOf(Object("free")));
  EXPECT_EQ(NewSounds(), Sounds{"snd_drop_ball"});
  EXPECT_EQ(State(), "state=0 held=- pos=BBBRRRGGGK lines=000");
  ClickObject("free");
  ClickObject("free");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_drop_ball"}));
  EXPECT_EQ(Part("held"), "held=-");

  // Into the middle line: the line moves down and its bottom ball is free.
  ClickObject("free");
  ClickObject("hole_2");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put_center"}));
  EXPECT_EQ(Part("state"), "state=1");
  EXPECT_EQ(MovingBalls(), 4);
  EXPECT_FLOAT_EQ(game->GetBalls()[9].m_duration, 0.25f);
  RunWhile({MinigameCeL3_2Balls::kMoving});
  EXPECT_EQ(State(), "state=0 held=- pos=BKBRBRGRGG lines=000");
}

TEST_F(ColouredBallsTest, TheLeverResetsAtOnceOnlyWhenIdle) {
  Drop(2);
  SkipSounds();
  ClickObject("lever");
  EXPECT_EQ(NewSounds(), Sounds{"snd_reset"});
  EXPECT_TRUE(IsAnimationPlaying(Object("lever"), "down_level"));
  EXPECT_EQ(State(), "state=2 held=- pos=BBBRRRGGGK lines=000");
  ClickObject("lever");
  EXPECT_TRUE(NewSounds().empty());
  RunWhile({MinigameCeL3_2Balls::kLever});
  EXPECT_EQ(Part("state"), "state=0");
}

TEST_F(ColouredBallsTest, LinesPlayAsTheyCompleteAndTheLastOneWinsAfterTheEnd) {
  const int drops[] = {3, 1, 1, 3, 3, 2, 1, 2, 3};
  const char* lines[] = {"lines=000", "lines=000", "lines=000", "lines=000", "lines=000",
                         "lines=000", "lines=001", "lines=101", "lines=111"};
  for (size_t i = 0; i < std::size(drops); ++i) {
    Drop(drops[i]);
    const Sounds sounds = NewSounds();
    EXPECT_EQ(sounds[1], drops[i] == 2 ? "snd_put_center" : "snd_put") << i;
    EXPECT_EQ(Has(sounds, "snd_line"), i >= 6) << i;
    EXPECT_EQ(Part("lines"), lines[i]) << i;
  }
  bench.Step();
  EXPECT_EQ(Part("state"), "state=3");
  EXPECT_EQ(game->GetBalls()[9].m_move, "end");
  EXPECT_TRUE(Has(NewSounds(), "snd_final"));
  RunWhile({MinigameCeL3_2Balls::kEnding});
  EXPECT_EQ(State(), "state=4 held=- pos=GBRGBRGBRK lines=111");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won + 1);
}

TEST_F(ColouredBallsTest, TheSkipArrangesTheLinesAndTheWinSequenceFollows) {
  Drop(1);
  SkipSounds();
  game->Skip();
  EXPECT_EQ(NewSounds(), (Sounds{"snd_line", "snd_line", "snd_line"}));
  EXPECT_EQ(game->GetResult(), "");
  bench.Step();
  EXPECT_TRUE(Has(NewSounds(), "snd_final"));
  RunWhile({MinigameCeL3_2Balls::kEnding});
  EXPECT_EQ(State(), "state=4 held=- pos=GBRGBRGBRK lines=111");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won + 1);
}

TEST_F(BrokenColouredBallsTest, WithoutTheCarrierTheSkipStillWins) {
  game->Skip();
  bench.Step();
  EXPECT_EQ(Part("state"), "state=4");
  EXPECT_EQ(Part("pos"), "pos=GBRGBRGBRK");
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
