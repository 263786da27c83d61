// The mice and scales minigame on tests/fixtures/minigames
// ("l8_4_minigames_projector": cheeses 1_1, 2_1, 3_1, 4_1, 4_2 at home, the
// places place_1_1..place_3_2 of the two scales with their mice, "mouse_slow"
// 3.5 s and "mouse_fast" 1 s) and on tests/fixtures/minigames_broken
// (13 cheeses): carrying, placing with running mice and creeping gauges,
// exchanges, the balance and the skip.

#include "minigame/MinigameL8_4Projector.h"

#include "MinigameArrangeTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

class CheesesTest : public minigametest::cArrangeMinigameTest<MinigameL8_4Projector> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  const CheeseRecord& Cheese(int n) const { return game->GetCheeses()[size_t(n - 1)]; }
  void Put(const std::string& cheese, const std::string& place) {
    ClickObject(cheese);
    ClickObject(place);
  }
  void ClickNothing() { ClickAt({900, 700}); }
  // Loops started and stops asked of the mice's sound since the test began.
  int MouseEntries(bool start) const {
    int count = 0;
    for (const testsupport::sSoundEntry& entry : bench.Sounds())
      if (entry.name == "snd_mouse" && entry.start == start && (!start || entry.loop)) ++count;
    return count;
  }
};

class BrokenCheesesTest : public CheesesTest {
 protected:
  BrokenCheesesTest() : CheesesTest("minigames_broken") {}
};

TEST_F(CheesesTest, ACheeseOnAPlaceRunsItsMouseAndMovesTheGaugeAndOffAgainStopsBoth) {
  ClickObject("cheese_2_1");
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_EQ(Position(Cheese(2).cheese).z, MinigameL8_4Projector::kCarryDepth);
  EXPECT_EQ(State(), "state=0 carried=2 totals=0,0 gauges=0.00,0.00");
  ClickNothing();
  EXPECT_EQ(NewSounds(), Sounds{"snd_put"});
  EXPECT_EQ(Cheese(2).cheese->GetTransform().m_local, Cheese(2).home);
  EXPECT_EQ(State(), "state=0 carried=- totals=0,0 gauges=0.00,0.00");

  Put("cheese_2_1", "place_2_2");
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put", "snd_gauge_up", "snd_mouse"}));
  EXPECT_EQ(MouseEntries(true), 1);
  cGameObject* lying = Object("cheese_place_2_2");
  EXPECT_TRUE(lying->IsVisible());
  EXPECT_FALSE(Cheese(2).cheese->IsVisible());
  EXPECT_EQ(lying->GetTransform().m_local, Object("place_2_2")->GetTransform().m_local);
  cGameObject* mouse = Object("parent_mouse_2_2");
  EXPECT_TRUE(IsAnimationPlaying(mouse, "mouse_slow"));
  // Slow 3 s (3.5 cut), fast 1 s, weight 2 of 4: half way.
  EXPECT_FLOAT_EQ(GetAnimationLength(mouse, "mouse_slow"), 2.0f);
  EXPECT_FALSE(IsAnimationPlaying(Object("parent_mouse_1_1"), "mouse_slow"));
  EXPECT_TRUE(game->AreMiceRunning());
  // 0.04 at 0.5 a second: settled within 0.1 s.
  EXPECT_LT(game->GetScales()[1].gauge, 0.04f);
  bench.Run(0.1);
  EXPECT_EQ(State(), "state=0 carried=- totals=0,2 gauges=0.00,0.04");

  // Off the place again: the mouse stops and its sound with it, unfaded.
  SkipSounds();
  ClickObject(lying);
  EXPECT_FALSE(IsAnimationPlaying(mouse, "mouse_slow"));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_gauge_down"}));
  EXPECT_EQ(MouseEntries(false), 1);
  EXPECT_FALSE(game->AreMiceRunning());
  EXPECT_EQ(State().substr(0, 28), "state=0 carried=2 totals=0,0");
  // The right button sends a carried cheese home.
  RightClickAt({900, 700});
  EXPECT_EQ(NewSounds(), Sounds{"snd_put"});
  EXPECT_EQ(State().substr(0, 17), "state=0 carried=-");
}

TEST_F(CheesesTest, DroppingOnAnOccupiedPlaceExchangesTheTwoCheeses) {
  Put("cheese_1_1", "place_1_1");
  bench.Run(0.2);
  ClickObject("cheese_3_1");
  SkipSounds();
  ClickObject("place_1_1");
  Sounds handling;
  for (const std::string& name : NewSounds())
    if (name == "snd_take" || name == "snd_put") handling.push_back(name);
  EXPECT_EQ(handling, (Sounds{"snd_put", "snd_take", "snd_put", "snd_take"}));
  EXPECT_TRUE(Object("cheese_place_3_1")->IsVisible());
  EXPECT_FALSE(Object("cheese_place_1_1")->IsVisible());
  EXPECT_EQ(Cheese(3).place, 0);
  EXPECT_EQ(Cheese(1).place, -1);
  EXPECT_EQ(State().substr(0, 28), "state=0 carried=1 totals=3,0");
}

TEST_F(CheesesTest, EqualTotalsWithSettledGaugesPlayTheFinishAndWinTwoSecondsLater) {
  CreatePlayer();
  const int won = WonMinigames();
  Put("cheese_3_1", "place_1_1");
  Put("cheese_4_1", "place_2_1");
  Put("cheese_1_1", "place_1_2");
  Put("cheese_2_1", "place_2_2");
  Put("cheese_4_2", "place_3_2");
  // The second cheese of weight 4 lies as its own picture, made from the node.
  cGameObject* second = Cheese(5).lying[1];
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, Cheese(4).lying[1]);
  EXPECT_EQ(second->GetParent(), game);
  EXPECT_TRUE(second->IsVisible());
  EXPECT_TRUE(Cheese(4).lying[0]->IsVisible());
  SkipSounds();
  bench.Run(0.3);
  EXPECT_EQ(State(), "state=2 carried=- totals=7,7 gauges=0.14,0.14");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(NewSounds().back(), "snd_final");
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(2.0);
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(State().substr(0, 7), "state=3");
  EXPECT_EQ(WonMinigames(), won + 1);
}

TEST_F(CheesesTest, TheSkipLaysTheSolutionFadesItInAndWinsUncountedAfterTwoAndAHalfSeconds) {
  CreatePlayer();
  const int won = WonMinigames();
  ClickObject("cheese_2_1");
  SkipSounds();
  game->Skip();
  const Sounds sounds = NewSounds();
  ASSERT_EQ(sounds.size(), 12u);
  EXPECT_EQ(sounds[0], "snd_put") << "the carried cheese goes home first";
  EXPECT_EQ(sounds.back(), "snd_final");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(State().substr(0, 17), "state=1 carried=-");
  // Records 1..5 on places 1, 2, 4, 3, 5 (from 1).
  const int places[] = {0, 1, 3, 2, 4};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Cheese(n).place, places[n - 1]) << n;
  bench.Run(2.4);
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.2);
  EXPECT_EQ(State().substr(0, 7), "state=3");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
  // Closing fades the mice's sound out.
  game->Hide();
  EXPECT_GE(MouseEntries(false), 1);
}

TEST_F(BrokenCheesesTest, TheThirteenthCheeseHasNoPlaceInTheSolutionAndStaysHome) {
  ASSERT_EQ(game->GetCheeses().size(), 13u);
  EXPECT_EQ(Cheese(13).solutionPlace, -1);
  game->Skip();
  EXPECT_EQ(Cheese(13).place, -1);
  EXPECT_TRUE(Cheese(13).cheese->IsVisible());
  EXPECT_EQ(Cheese(13).cheese->GetTransform().m_local, Cheese(13).home);
  bench.Run(2.6);
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
