// The vertebrae minigame on tests/fixtures/minigames ("l7_4_minigames_vertebral":
// seven vertebrae 80 apart from x -240, swap_speed 400, no start order, so
// the fixed shuffle) and on tests/fixtures/minigames_broken (swap_speed "0",
// start order "2134567"): selecting, sliding swaps, the win and the skip.

#include "minigame/MinigameL7_4Vertebral.h"

#include "MinigameArrangeTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

// Tests number the vertebrae from 1, while State() counts from zero: the digits after "slots=" are
// the slots of vertebrae 1 to 7 in turn, and sel=0 is vertebra 1.
class VertebraeTest : public minigametest::cArrangeMinigameTest<MinigameL7_4Vertebral> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  cGameObject* Vertebra(int n) { return game->GetVertebrae()[size_t(n - 1)].m_object; }
  cVector3 Position(int n) { return cArrangeMinigameTest::Position(Vertebra(n)); }
  void ClickVertebra(int n) { ClickObject(Vertebra(n)); }
  // Clicks one and then the other, each after the clips before it ended.
  void Swap(int a, int b) {
    ClickVertebra(a);
    bench.Run(0.3);
    ClickVertebra(b);
  }
  bool Sliding() {
    for (const VertebraRecord& record : game->GetVertebrae())
      if (record.m_animator.m_playing) return true;
    return false;
  }
  void RunWhileSliding() {
    // The cap of 120 steps ends the loop even if a slide never stops, so a test fails on its
    // checks instead of hanging. The extra 0.3 s gives clips time to end before the next click.
    for (int i = 0; i < 120 && Sliding(); ++i) bench.Step();
    bench.Run(0.3);
  }
};

class BrokenVertebraeTest : public VertebraeTest {
 protected:
  BrokenVertebraeTest() : VertebraeTest("minigames_broken") {}
};

TEST_F(VertebraeTest, TheShuffleStartsEveryVertebraAtItsSlotAndClicksSelectAndDeselect) {
  EXPECT_EQ(State(), "sel=-1 slots=1435602 moved=0 done=0");
  // Vertebra 6 stands in the first slot.
  EXPECT_FLOAT_EQ(Position(6).x, -240.0f);
  // Vertebra 1 is in slot 1, and x is -240 + 80 * slot.
  EXPECT_FLOAT_EQ(Position(1).x, -160.0f);
  EXPECT_FLOAT_EQ(Position(1).z, -10.0f);

  ClickVertebra(1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select"});
  EXPECT_TRUE(IsAnimationPlaying(Vertebra(1), "light"));
  EXPECT_EQ(State(), "sel=0 slots=1435602 moved=0 done=0");
  // Its "light" still plays: a click is ignored.
  ClickVertebra(1);
  EXPECT_TRUE(NewSounds().empty());
  bench.Run(0.3);
  ClickVertebra(1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select"});
  EXPECT_TRUE(IsAnimationPlaying(Vertebra(1), "hide"));
  EXPECT_EQ(State(), "sel=-1 slots=1435602 moved=0 done=0");
}

TEST_F(VertebraeTest, SwapsSlideForwardAtTheSwapSpeedAndTheLastOneHomeWins) {
  Swap(1, 6);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_select", "snd_move"}));
  EXPECT_TRUE(IsAnimationPlaying(Vertebra(1), "hide"));
  // 80 units at 400 a second, 20 - slot in front of the rest.
  const VertebraRecord& first = game->GetVertebrae()[0];
  ASSERT_TRUE(first.m_animator.m_playing);
  ASSERT_EQ(first.m_animator.m_keys.size(), 3u);
  EXPECT_FLOAT_EQ(first.m_animator.m_keys[1].m_time, 0.2f);
  EXPECT_FLOAT_EQ(first.m_animator.m_keys[1].m_matrix.GetTranslation().x, -240.0f);
  // The depth follows the slot a vertebra is going to, not the one it left: vertebra 1 heads for
  // slot 0 and takes -10 - 20 = -30, vertebra 6 heads for slot 1 and takes -29. After the slide
  // vertebra 1 is back at -10.
  EXPECT_FLOAT_EQ(Position(1).z, -30.0f);
  EXPECT_FLOAT_EQ(Position(6).z, -29.0f);
  EXPECT_FLOAT_EQ(Position(1).y, 0.0f);
  // A sliding vertebra takes no click.
  ClickVertebra(6);
  EXPECT_TRUE(NewSounds().empty());
  RunWhileSliding();
  EXPECT_FLOAT_EQ(Position(1).x, -240.0f);
  EXPECT_FLOAT_EQ(Position(6).x, -160.0f);
  EXPECT_FLOAT_EQ(Position(1).z, -10.0f);
  EXPECT_EQ(State(), "sel=-1 slots=0435612 moved=1 done=0");

  // From 0435612 these give 0135642, 0125643, 0123645 and 0123465, so just vertebrae 6 and 7 are
  // left exchanged.
  const int swaps[][2] = {{2, 6}, {3, 7}, {4, 7}, {5, 6}};
  for (const auto& swap : swaps) {
    Swap(swap[0], swap[1]);
    RunWhileSliding();
  }
  EXPECT_EQ(State(), "sel=-1 slots=0123465 moved=1 done=0");
  Swap(6, 7);
  // Only the last sound is checked, because those of the four swaps above were not read and come
  // first.
  EXPECT_EQ(NewSounds().back(), "snd_move");
  // RunWhileSliding() would not do here: the result is looked at before each step, and the checks
  // below must find the win as soon as the slide ends, without the extra 0.3 s.
  for (int i = 0; i < 120 && Sliding(); ++i) {
    EXPECT_EQ(game->GetResult(), "") << "no win while a vertebra slides";
    bench.Step();
  }
  EXPECT_EQ(State(), "sel=-1 slots=0123456 moved=1 done=1");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  bench.Run(0.1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_final"});
  for (int n = 1; n <= 7; ++n) EXPECT_FLOAT_EQ(Position(n).x, -240.0f + 80.0f * float(n - 1)) << n;
}

TEST_F(VertebraeTest, ASwapDuringAnotherLeavesTheSlidingPairOnItsWay) {
  // From the last slot to the first: 480 units, 1.2 s.
  Swap(5, 6);
  // Vertebrae 3 and 4 stand still: they may swap while 5 and 6 slide.
  Swap(3, 4);
  EXPECT_EQ(NewSounds().back(), "snd_move");
  // Swap() runs 0.3 s between its clicks and the long slide needs 1.2 s, so vertebra 5 is still
  // under way when 3 and 4 set off on their 160 units.
  EXPECT_TRUE(game->GetVertebrae()[4].m_animator.m_playing);
  EXPECT_TRUE(game->GetVertebrae()[2].m_animator.m_playing);
  RunWhileSliding();
  EXPECT_EQ(State(), "sel=-1 slots=1453062 moved=1 done=0");
  for (int n = 1; n <= 7; ++n) {
    const int slot = game->GetVertebrae()[size_t(n - 1)].m_slot;
    EXPECT_EQ(Position(n), cVector3(-240.0f + 80.0f * float(slot), 0.0f, -10.0f)) << n;
  }
}

TEST_F(VertebraeTest, ASkipWinsAtOnceWithTheVertebraeWhereTheyStand) {
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
  // The skip arranges nothing: the slots keep the shuffle and done stays 0 although the result is
  // "win".
  EXPECT_EQ(State(), "sel=-1 slots=1435602 moved=0 done=0");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
}

TEST(VertebraeStartOrderTest, AnOrderNamingEveryVertebraOnceSetsTheSlotsAnyOtherGivesTheShuffle) {
  const std::vector<int> shuffle{1, 4, 3, 5, 6, 0, 2};
  const struct {
    const char* order;
    std::vector<int> slots;
    bool usable;
  } cases[] = {
      {"7654321", {6, 5, 4, 3, 2, 1, 0}, true},
      {"2134567", {1, 0, 2, 3, 4, 5, 6}, true},
      {"", shuffle, false},
      {"12", shuffle, false},
      {"1123456", shuffle, false},
      {"1234508", shuffle, false},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected flag, so a call that leaves it unset fails. The
    // refused orders are empty, too short, name 1 twice, or hold 0 and 8, which lie outside 1 to
    // 7.
    bool usable = !c.usable;
    EXPECT_EQ(MinigameL7_4Vertebral::StartSlots(c.order, 7, usable), c.slots) << c.order;
    EXPECT_EQ(usable, c.usable) << c.order;
  }
  bool usable = true;
  EXPECT_TRUE(MinigameL7_4Vertebral::StartSlots("", 0, usable).empty());
}

TEST_F(BrokenVertebraeTest, WithoutASwapSpeedSwapsArrangeAtOnceAndStillWin) {
  EXPECT_EQ(bench.LogCount("Minigame \"l7_4_minigames_vertebral\": bad parameter \"swap_speed\""), 1);
  EXPECT_EQ(State(), "sel=-1 slots=1023456 moved=0 done=0");
  // The start order has just the first two vertebrae exchanged, so this one swap finishes the
  // board. The test runs no time after the second click, so position, done and result must be set
  // by then.
  Swap(1, 2);
  EXPECT_FALSE(Sliding());
  EXPECT_FLOAT_EQ(Position(1).x, -240.0f);
  EXPECT_EQ(State(), "sel=-1 slots=0123456 moved=1 done=1");
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
