// The rotating disks minigame on tests/fixtures/minigames
// ("ce_l4_3_minigames_fangs": disk1 to disk4 150 apart, each with a 1 s
// "move" of one turn; "startgame" 0.5 s) and on tests/fixtures/minigames_broken
// (three disks): the start pose, the gearing, the win and the skip.

#include "minigame/MinigameCeL4_3Fangs.h"

#include "MinigameSequenceTestSupport.h"
#include "foundation/StringUtils.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

class FangsTest : public minigametest::cSequenceMinigameTest<MinigameCeL4_3Fangs> {
 protected:
  using cSequenceMinigameTest::cSequenceMinigameTest;
  void SetUp() override {
    cSequenceMinigameTest::SetUp();
    // The first working frame poses the disks.
    bench.Step();
  }
  void ClickDisk(int n) { ClickObject("disk" + IntToString(n)); }
  // A click, then the quarter turn (about 0.48 s) to its end.
  void Turn(int n) {
    ClickDisk(n);
    bench.Run(0.55);
  }
  void PassStart() { bench.Run(0.5); }
};

class BrokenFangsTest : public FangsTest {
 protected:
  BrokenFangsTest() : FangsTest("minigames_broken") {}
};

TEST_F(FangsTest, TheStartPosesTheDisksAndEachClickTurnsOneDiskWithItsPartner) {
  EXPECT_EQ(State(), "angles=3.14,0.00,1.57,4.71 solved=0 skip=0");
  EXPECT_TRUE(IsAnimationPlaying(game, "startgame"));
  EXPECT_EQ(NewSounds().back(), "snd_start_rotation");
  // Clicks while "startgame" plays go nowhere.
  Turn(3);
  EXPECT_EQ(State(), "angles=3.14,0.00,1.57,4.71 solved=0 skip=0");
  EXPECT_TRUE(NewSounds().empty());

  const struct {
    int disk;
    const char* angles;
  } turns[] = {
      {3, "angles=3.14,0.00,3.14,4.71 "},  // disk 3 turns alone
      {1, "angles=4.71,0.00,1.57,4.71 "},  // disk 1 turns disk 3 back
      {2, "angles=4.71,1.57,1.57,3.14 "},  // disk 2 turns disk 4 back
      {4, "angles=3.14,1.57,1.57,4.71 "},  // disk 4 turns disk 1 back
  };
  for (const auto& turn : turns) {
    ClickDisk(turn.disk);
    EXPECT_EQ(NewSounds(), Sounds{"snd_rotation"}) << turn.disk;
    // A click on any disk while one turns does nothing.
    ClickDisk(turn.disk == 1 ? 2 : 1);
    ClickDisk(turn.disk);
    bench.Run(0.5);
    EXPECT_TRUE(NewSounds().empty()) << turn.disk;
    EXPECT_EQ(State(), std::string(turn.angles) + "solved=0 skip=0") << turn.disk;
  }
}

TEST_F(FangsTest, AllFourDisksHomeWinAndStopTheDisks) {
  PassStart();
  for (int disk : {4, 1, 1, 1, 3, 3}) {
    EXPECT_EQ(game->GetResult(), "") << disk;
    Turn(disk);
  }
  EXPECT_TRUE(Has("solved=1 skip=0")) << State();
  for (const cRotator& disk : game->GetDisks()) EXPECT_TRUE(MinigameCeL4_3Fangs::IsDiskHome(disk)) << State();
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(minigametest::WonMinigames(), 1);
  bench.Run(0.1);
  EXPECT_EQ(NewSounds().back(), "snd_final");
}

TEST(FangsHomeTest, ARestingDiskWithinATenthOfAWholeTurnIsHome) {
  const struct {
    float angle;
    bool home;
  } cases[] = {{0.0f, true}, {0.1f, true}, {0.11f, false}, {3.14f, false}, {6.18f, false}, {6.2f, true}, {-0.05f, true}};
  for (const auto& c : cases) {
    cRotator disk;
    disk.SetSpeed(MinigameCeL4_3Fangs::kStep, MinigameCeL4_3Fangs::kStepFactor);
    disk.SetAngle(c.angle);
    EXPECT_EQ(MinigameCeL4_3Fangs::IsDiskHome(disk), c.home) << c.angle;
  }
}

TEST_F(FangsTest, ASkipSetsTheDisksHomeAndWinsUncountedOneSecondAfterTheLastSkip) {
  PassStart();
  ClickDisk(1);
  game->Skip();
  EXPECT_EQ(State(), "angles=0.00,0.00,0.00,0.00 solved=0 skip=1");
  bench.Run(0.5);
  // A second skip within the second starts it again.
  game->Skip();
  bench.Run(0.9);
  EXPECT_EQ(game->GetResult(), "");
  EXPECT_EQ(State(), "angles=0.00,0.00,0.00,0.00 solved=0 skip=1");
  bench.Run(0.2);
  EXPECT_EQ(State(), "angles=0.00,0.00,0.00,0.00 solved=1 skip=1");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  EXPECT_EQ(minigametest::WonMinigames(), 0);
}

TEST_F(BrokenFangsTest, ThreeDisksAreReportedTakeNoInputAndTheSkipStillWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"ce_l4_3_minigames_fangs\": missing object \"disk4\""), 1);
  PassStart();
  Turn(1);
  EXPECT_EQ(State(), "angles=3.14,0.00,1.57 solved=0 skip=0");
  game->Skip();
  EXPECT_EQ(State(), "angles=0.00,0.00,0.00 solved=0 skip=1");
  bench.Run(1.1);
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
