// The caskets minigame on tests/fixtures/minigames ("ce_l4_1_minigame_caskets":
// eight caskets 90 apart, 0.3 s "open_N" and "close_N", sounds "snd_<id>")
// and on tests/fixtures/minigames_broken (seven caskets): the showing, the
// answers, a wrong casket, the pauses, the win and the skip.

#include "minigame/MinigameCeL4_1Caskets.h"

#include "MinigameSequenceTestSupport.h"
#include "foundation/StringUtils.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

class CasketsTest : public minigametest::cSequenceMinigameTest<MinigameCeL4_1Caskets> {
 protected:
  using cSequenceMinigameTest::cSequenceMinigameTest;
  void ClickCasket(int n) { ClickObject("casket_" + IntToString(n)); }
  // Clicks the caskets in turn, each after the opening before it ended.
  void Answer(const std::vector<int>& caskets) {
    for (int n : caskets) {
      ClickCasket(n);
      bench.Run(0.3);
    }
  }
  // The showing of the current level to its end, with the clowns it sounds.
  Sounds RunShowing() {
    SkipSounds();
    EXPECT_TRUE(RunUntil("state=3 ")) << State();
    return NewSounds();
  }
};

class BrokenCasketsTest : public CasketsTest {
 protected:
  BrokenCasketsTest() : CasketsTest("minigames_broken") {}
};

TEST_F(CasketsTest, TheFirstLevelIsShownThenAnsweredAndTheNextShownAfterThePause) {
  // Clicks while showing go nowhere, and no casket shows the finger.
  ASSERT_TRUE(Has("state=1 level=0 ")) << State();
  MoveTo(bench.ScreenPointOfWorld(Object("casket_2")->GetTransform().m_world.GetTranslation()));
  EXPECT_EQ(Cursor(), "cursor");
  ClickCasket(2);
  // The showing began with the fade-in: 7, 4 and 1 with their clowns, then
  // every casket closes.
  ASSERT_TRUE(RunUntil("state=3 ")) << State();
  EXPECT_EQ(NewSounds(), (Sounds{"snd_clown_7", "snd_clown_4", "snd_clown_1", "snd_hide_clowns"}));
  EXPECT_EQ(State(), "state=3 level=0 step=0 open=-");

  ClickCasket(7);
  EXPECT_EQ(NewSounds(), Sounds{"snd_clown_7"});
  EXPECT_TRUE(IsAnimationPlaying(game, "open_7"));
  EXPECT_EQ(State(), "state=3 level=0 step=1 open=7");
  // An open casket shows no finger and takes no second click.
  MoveTo(bench.ScreenPointOfWorld(Object("casket_7")->GetTransform().m_world.GetTranslation()));
  EXPECT_EQ(Cursor(), "cursor");
  ClickCasket(7);
  EXPECT_TRUE(NewSounds().empty());
  MoveTo(bench.ScreenPointOfWorld(Object("casket_4")->GetTransform().m_world.GetTranslation()));
  EXPECT_EQ(Cursor(), "finger");
  Answer({4, 1});
  EXPECT_EQ(NewSounds(), (Sounds{"snd_clown_4", "snd_clown_1", "snd_win_1"}));
  EXPECT_EQ(State(), "state=6 level=1 step=3 open=-");
  EXPECT_TRUE(IsAnimationPlaying(game, "close_1"));
  bench.Run(0.9);
  EXPECT_TRUE(Has("state=6 ")) << "the pause lasts 1.0 s";
  EXPECT_EQ(RunShowing(), (Sounds{"snd_clown_2", "snd_clown_8", "snd_clown_5", "snd_clown_3", "snd_hide_clowns"}));
  EXPECT_EQ(State(), "state=3 level=1 step=0 open=-");
}

TEST_F(CasketsTest, AWrongCasketClosesTheAttemptAndShowsTheSameLevelAgain) {
  RunShowing();
  Answer({7, 4, 1});
  ASSERT_TRUE(RunUntil("state=3 level=1 ", 6.0)) << State();
  ClickCasket(2);
  ClickCasket(1);
  EXPECT_EQ(State(), "state=5 level=1 step=2 open=1,2");
  SkipSounds();
  ASSERT_TRUE(RunUntil("state=1 "));
  EXPECT_EQ(NewSounds(), Sounds{"snd_hide_clowns"});
  EXPECT_EQ(RunShowing(), (Sounds{"snd_clown_2", "snd_clown_8", "snd_clown_5", "snd_clown_3", "snd_hide_clowns"}));
  EXPECT_EQ(State(), "state=3 level=1 step=0 open=-");
}

TEST_F(CasketsTest, ThreeRightLevelsWinAfterTheLastPauseAndOpenTheSecret) {
  RunShowing();
  Answer({7, 4, 1});
  RunShowing();
  Answer({2, 8, 5, 3});
  RunShowing();
  Answer({1, 8, 6, 5, 4});
  EXPECT_EQ(NewSounds().back(), "snd_win_3");
  EXPECT_EQ(State(), "state=6 level=3 step=5 open=-");
  EXPECT_EQ(game->GetResult(), "");
  ASSERT_TRUE(RunUntil("state=8 ", 1.5));
  EXPECT_EQ(State(), "state=8 level=3 step=5 open=-");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "secret_open"));
  EXPECT_EQ(minigametest::WonMinigames(), 1);
}

TEST_F(CasketsTest, ASkipPlaysTheLastWinSoundClosesTheOpenCasketsAndWinsUncounted) {
  RunShowing();
  ClickCasket(7);
  SkipSounds();
  game->Skip();
  EXPECT_EQ(NewSounds(), Sounds{"snd_win_3"});
  EXPECT_TRUE(IsAnimationPlaying(game, "close_7"));
  EXPECT_EQ(State(), "state=7 level=0 step=1 open=-");
  EXPECT_EQ(game->GetResult(), "");
  ASSERT_TRUE(RunUntil("state=8 ", 0.5));
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "secret_open"));
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

TEST_F(BrokenCasketsTest, SevenCasketsAreReportedShowNothingAndOnlyTheSkipWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"ce_l4_1_minigame_caskets\": missing object \"casket_8\""), 1);
  bench.Run(1.0);
  ClickCasket(7);
  EXPECT_EQ(State(), "state=0 level=0 step=-1 open=-");
  game->Skip();
  bench.Step();
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
