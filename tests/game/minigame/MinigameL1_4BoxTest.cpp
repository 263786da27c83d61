// The ball box minigame on tests/fixtures/minigames "l1_4_minigames_box"
// (a 600 x 600 wall; ring 1 at (-100, 150) with a flat ledge written
// clockwise that holds the ball over open space and two arcs, rings 2 and 3
// low on the left, ring 4 high on the right with a two-point chain beside
// its arcs; the end area on the floor below the ledge's right end; "chela"
// with a 0.5 s "end" and its "chela_ball"), started as the development
// start places it, 60 frames a second: the ball at rest, ring turns and
// their wrap, the claw's win, the skip, and the broken folder's scenes.

#include "minigame/MinigameL1_4Box.h"

#include <box2d/box2d.h>

#include <cmath>

#include "MinigameTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Box = MinigameL1_4Box;

constexpr float kStep = 0.2617994f;
// Sixteen fixed steps of a radian a second.
constexpr float kLastStep = 16.0f / 60.0f;

class BallBoxTest : public ::testing::Test, protected minigametest::cMinigameInput {
 protected:
  explicit BallBoxTest(const std::string& folder = "minigames") : cMinigameInput(bench), bench(Options(folder)) {}
  static testsupport::sBenchOptions Options(const std::string& folder) {
    testsupport::sBenchOptions options = minigametest::BenchOptions();
    options.extraFolders.back() = std::string(MV_FIXTURES_DIR) + "/" + folder;
    return options;
  }
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  Box* StartBox(const std::string& scene = "l1_4_minigames_box") {
    box = minigametest::StartWorkingMinigame<Box>(bench, "l1_4_minigames_box", scene);
    SkipSounds();
    return box;
  }
  cGameObject* Object(const std::string& name) { return box->FindChildRecursive(name); }
  cVector3 BallAt() { return Object("ball")->GetTransform().m_local.GetTranslation(); }
  const Box::Ring& Ring(int n) { return box->GetRings()[size_t(n - 1)]; }
  // A click on ring n, then frames until the rings rest again.
  void TurnRing(int n) {
    ClickAt(bench.ScreenPointOf(Object("ring_" + std::to_string(n))));
    for (int i = 0; i < 120 && box->GetGameState() == Box::kTurning; ++i) bench.Step();
  }
  static float BodyAngle(const Box::Ring& ring) { return ring.bodies.front()->GetBody()->GetAngle(); }
  // The ring's matrix is its start turned about z by the angle.
  static void ExpectTurnedBy(const Box::Ring& ring, float angle) {
    cMatrix4 turn;
    turn.SetRotationZ(angle);
    const cMatrix4 expected = turn * ring.startMatrix;
    const cMatrix4& local = ring.object->GetTransform().m_local;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) EXPECT_NEAR(local.m[r][c], expected.m[r][c], 1e-5f) << ring.object->GetName();
    for (const auto& body : ring.bodies) EXPECT_NEAR(body->GetBody()->GetAngle(), angle, 1e-5f);
  }

  testsupport::cGameBench bench;
  Box* box = nullptr;
};

TEST_F(BallBoxTest, TheBallComesToRestOnTheClockwiseLedgeAndTheTwoPointChainIsLoggedOnce) {
  ASSERT_NE(StartBox(), nullptr);
  EXPECT_EQ(bench.LogCount("Physics chain needs three distinct points, got 2"), 1);
  EXPECT_EQ(Ring(4).bodies.size(), 3u) << "the two-point chain has no body";
  EXPECT_EQ(Ring(1).bodies.size(), 3u);
  bench.Run(3.0);
  // The ledge's top at y 140, the ball's radius 15 (half of "ghost_ball").
  EXPECT_NEAR(BallAt().y, 155.0f, 1.0f);
  EXPECT_NEAR(BallAt().x, 50.0f, 5.0f);
  EXPECT_EQ(box->DescribeState(), "result= state=0");
  EXPECT_TRUE(NewSounds().empty());
}

TEST_F(BallBoxTest, ARingClickTurnsItAndItsNeighboursTheOtherWayInSixteenSteps) {
  ASSERT_NE(StartBox(), nullptr);
  ClickAt(bench.ScreenPointOf(Object("ring_2")));
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_ball_rotate"});
  EXPECT_EQ(box->GetGameState(), Box::kTurning);
  // A click during the turn starts nothing.
  ClickAt(bench.ScreenPointOf(Object("ring_4")));
  EXPECT_FALSE(Ring(4).rotating);
  EXPECT_FLOAT_EQ(Ring(2).target, kStep);
  for (int i = 0; i < 120 && box->GetGameState() == Box::kTurning; ++i) bench.Step();
  EXPECT_EQ(box->GetGameState(), Box::kPlaying);
  EXPECT_TRUE(NewSounds().empty());

  EXPECT_FLOAT_EQ(Ring(2).angle, kStep);
  EXPECT_FLOAT_EQ(Ring(1).angle, -kStep);
  EXPECT_FLOAT_EQ(Ring(3).angle, -kStep);
  EXPECT_EQ(Ring(4).angle, 0.0f);
  // One step past the target, held until the next turn.
  ExpectTurnedBy(Ring(2), -kLastStep);
  ExpectTurnedBy(Ring(1), kLastStep);
  ExpectTurnedBy(Ring(3), kLastStep);
  ExpectTurnedBy(Ring(4), 0.0f);

  // An outer ring has one neighbour.
  TurnRing(1);
  EXPECT_NEAR(Ring(1).angle, 0.0f, 1e-6f);
  EXPECT_NEAR(Ring(2).angle, 0.0f, 1e-6f);
  EXPECT_FLOAT_EQ(Ring(3).angle, -kStep);
}

TEST_F(BallBoxTest, AFullCircleWrapsBackByTwoPiInTheDirectionOfTravel) {
  ASSERT_NE(StartBox(), nullptr);
  for (int i = 0; i < 24; ++i) TurnRing(4);
  EXPECT_GT(Ring(4).angle, 6.2f) << "24 steps stay just below 2 pi";
  TurnRing(4);
  EXPECT_NEAR(Ring(4).angle, kStep, 1e-4f);
  EXPECT_NEAR(Ring(3).angle, -kStep, 1e-4f);
  EXPECT_EQ(Ring(2).angle, 0.0f);
}

TEST_F(BallBoxTest, TippingTheLedgeRollsTheBallIntoTheEndAreaAndTheClawCarriesItToTheWin) {
  ASSERT_NE(StartBox(), nullptr);
  bench.Run(1.0);
  TurnRing(1);
  TurnRing(1);
  SkipSounds();
  for (int i = 0; i < 180 && box->GetGameState() == Box::kPlaying; ++i) bench.Step();
  ASSERT_EQ(box->GetGameState(), Box::kCarried) << "within 3 s";
  EXPECT_EQ(NewSounds(), std::vector<std::string>{"snd_victory"});
  cGameObject* chela = Object("chela");
  EXPECT_TRUE(IsAnimationPlaying(chela, "end"));
  EXPECT_FALSE(box->GetBallBody().GetBody()->IsEnabled());
  const cBox3& end = box->GetEndArea();
  const cVector3 arrived = BallAt();
  EXPECT_TRUE(arrived.x >= end.min.x && arrived.x <= end.max.x && arrived.y >= end.min.y && arrived.y <= end.max.y);

  cMatrix4 carry = Object("ball")->GetTransform().m_local;
  carry.SetTranslationRow(cVector3(0.0f, 0.0f, 0.0f));
  bench.Step();
  const cMatrix4 held = carry * Object("chela_ball")->GetTransform().m_local * chela->GetTransform().m_local;
  EXPECT_EQ(Object("ball")->GetTransform().m_local, held);
  EXPECT_EQ(box->GetResult(), "");

  for (int i = 0; i < 60 && box->GetResult().empty(); ++i) bench.Step();
  EXPECT_EQ(box->GetResult(), "win");
  EXPECT_EQ(box->GetGameState(), Box::kWon);
  EXPECT_TRUE(NewSounds().empty());
}

TEST_F(BallBoxTest, ASkipWinsAtOnceAndRingsTakeNoClickAfterwards) {
  ASSERT_NE(StartBox(), nullptr);
  box->Skip();
  EXPECT_EQ(box->GetResult(), "win");
  ClickAt(bench.ScreenPointOf(Object("ring_2")));
  EXPECT_EQ(box->GetGameState(), Box::kPlaying);
  EXPECT_FALSE(Ring(2).rotating);
  EXPECT_TRUE(NewSounds().empty());
}

class BallBoxBrokenTest : public BallBoxTest {
 protected:
  BallBoxBrokenTest() : BallBoxTest("minigames_broken") {}
};

TEST_F(BallBoxBrokenTest, WithoutRingThreeATurnOfRingTwoStillEnds) {
  ASSERT_NE(StartBox(), nullptr);
  EXPECT_EQ(Ring(3).object, nullptr);
  TurnRing(2);
  EXPECT_EQ(box->GetGameState(), Box::kPlaying);
  EXPECT_FALSE(Ring(3).rotating);
  EXPECT_FLOAT_EQ(Ring(2).angle, kStep);
  EXPECT_FLOAT_EQ(Ring(1).angle, -kStep);
}

TEST_F(BallBoxBrokenTest, WithoutTheBallOrASizedGhostItIsRefusedNothingStepsAndTheSkipWins) {
  const std::pair<const char*, const char*> cases[] = {
      {"l1_4_noball", "Minigame \"l1_4_noball\": missing object \"ball\""},
      {"l1_4_ghostless", "Minigame \"l1_4_ghostless\": \"ghost_ball\" has no size"},
  };
  for (const auto& [scene, line] : cases) {
    SCOPED_TRACE(scene);
    ASSERT_NE(StartBox(scene), nullptr);
    EXPECT_EQ(bench.LogCount(line), 1);
    EXPECT_TRUE(box->IsRefused());
    EXPECT_EQ(box->GetPhysicsWorld(), nullptr);
    const cVector3 ring = Object("ring_2")->GetTransform().m_local.GetTranslation();
    ClickAt(bench.ScreenPointOf(Object("ring_2")));
    bench.Run(0.5);
    EXPECT_EQ(box->GetGameState(), Box::kPlaying);
    EXPECT_EQ(Object("ring_2")->GetTransform().m_local.GetTranslation(), ring);
    EXPECT_TRUE(NewSounds().empty());
    box->Skip();
    EXPECT_EQ(box->GetResult(), "win");
    delete box;
  }
}

}  // namespace
