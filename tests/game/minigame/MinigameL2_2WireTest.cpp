// The switches and wires minigame on tests/fixtures/minigames
// ("l2_2_minigames_wire": switch_1..6 with 0.2 s "on"/"off", wires and lights
// of 0.3 s, bolts lightning_1..3 and the pointer's 0.3 s steps): the right
// order with its bolt steps, the resets of wrong switches, the win and the
// skip.

#include "minigame/MinigameL2_2Wire.h"

#include "MinigameSequenceTestSupport.h"
#include "foundation/StringUtils.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

class WireTest : public minigametest::cSequenceMinigameTest<MinigameL2_2Wire> {
 protected:
  void ClickSwitch(int n) { ClickObject("switch_" + IntToString(n)); }
  // Each clicked once everything has stopped moving.
  void ClickSwitches(const std::vector<int>& switches) {
    for (int n : switches) {
      ASSERT_TRUE(RunUntil("busy=0")) << n;
      ClickSwitch(n);
    }
  }
  // The clip runs on the object, from its end when `back`.
  bool Runs(const std::string& object, const char* clip, bool back = false) {
    cGameObject* found = Object(object);
    return IsAnimationPlaying(found, clip) && (GetAnimationProgress(found, clip) > 0.5f) == back;
  }
};

TEST_F(WireTest, ARightSwitchLightsItsWireAndEverySecondFiresABoltUntilTheSixthWins) {
  EXPECT_EQ(State(), "count=0 busy=0 on=000000");
  EXPECT_FALSE(IsAnimationPlaying(Object("pointer"), "move3_4"));
  SkipSounds();
  ClickSwitch(1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_right_choice"});
  EXPECT_TRUE(Runs("switch_1", "on"));
  EXPECT_TRUE(Runs("wire_1", "move"));
  EXPECT_TRUE(Runs("light_1", "light"));
  EXPECT_EQ(State(), "count=1 busy=1 on=100000");
  // Clicks while anything moves are ignored.
  ClickSwitch(2);
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(State(), "count=1 busy=1 on=100000");
  ASSERT_TRUE(RunUntil("busy=0"));
  EXPECT_EQ(State(), "count=1 busy=0 on=100000");

  ClickSwitches({2});
  ASSERT_TRUE(RunUntil("busy=0"));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_right_choice", "snd_lamp_lit_up"}));
  EXPECT_EQ(State(), "count=2 busy=0 on=110000");
  ClickSwitches({3, 4, 5, 6});
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.35);
  EXPECT_TRUE(Runs("lightning_3", "lightning"));
  EXPECT_TRUE(Runs("pointer", "move1_2"));
  EXPECT_EQ(game->GetResult(), "") << "the win waits for the bolt step";
  ASSERT_TRUE(RunUntil("busy=0"));
  EXPECT_EQ(State(), "count=6 busy=0 on=111111");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(minigametest::WonMinigames(), 1);
  bench.Run(0.1);
  EXPECT_EQ(NewSounds().back(), "snd_complete");
}

TEST_F(WireTest, AWrongSwitchTurnsAllOffAndRunsWiresBoltsAndPointerBack) {
  const struct {
    std::vector<int> clicks;
    int bolts;            // bolts 1 to this run back
    const char* pointer;  // the pointer's way back, or null
  } cases[] = {
      {{1, 3}, 0, nullptr},
      {{1, 2, 3, 4, 6}, 2, "reset_2"},
      {{1, 2, 3, 5}, 1, "reset_3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    ClickSwitches(c.clicks);
    EXPECT_EQ(NewSounds().back(), "snd_wrong_choice");
    ASSERT_TRUE(RunUntil("count=0 busy=1"));
    EXPECT_EQ(State(), "count=0 busy=1 on=000000");
    for (int n : c.clicks) EXPECT_TRUE(Runs("switch_" + IntToString(n), "off")) << n;
    EXPECT_TRUE(Runs("wire_1", "move", true));
    EXPECT_TRUE(Runs("light_1", "light", true));
    EXPECT_FALSE(IsAnimationPlaying(Object("wire_" + IntToString(c.clicks.back())), "move"));
    for (int k = 1; k <= 3; ++k)
      EXPECT_EQ(Runs("lightning_" + IntToString(k), "lightning", true), k <= c.bolts) << k;
    for (const char* way : {"reset_2", "reset_3"})
      EXPECT_EQ(IsAnimationPlaying(Object("pointer"), way), c.pointer && std::string(c.pointer) == way) << way;
    ASSERT_TRUE(RunUntil("busy=0"));
  }
  ClickSwitches({1});
  EXPECT_EQ(State(), "count=1 busy=1 on=100000");
}

TEST_F(WireTest, ASkipWinsAtOnceUncounted) {
  ClickSwitch(1);
  game->Skip();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

}  // namespace
