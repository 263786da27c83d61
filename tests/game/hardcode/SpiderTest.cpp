// The spider on tests/fixtures/hardcode/data "spider_loc": the puzzle at
// the origin, waypoints 200 units out at 10, 100, 190 and 280 degrees, the
// spider at 45 degrees. Poses are set through the saved text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL3Spider.h"

namespace {

using puzzletest::ScenePixel;

constexpr float kDegree = 3.1415927f / 180.0f;

class SpiderTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL3Spider* EnterSpider(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"spider_loc.__hc_l3_spider_state", "i\t" + saved});
    spider = dynamic_cast<HcL3Spider*>(Enter("spider_loc", "spider_puzzle", variables));
    return spider;
  }
  cVector3 At() const { return spider->GetSpider()->GetTransform().m_local.GetTranslation(); }
  // The cursor on the scene point nearest to (x, y); its distance to the
  // spider as the pixel gives it.
  float CursorAt(float x, float y) {
    const int px = static_cast<int>(std::lround(x)), py = static_cast<int>(std::lround(y));
    bench->MoveMouse(ScenePixel(px, py));
    return std::hypot(At().x - px, At().y - py);
  }
  static std::string Pose(float x, float y, float heading, int direction) {
    return std::to_string(x) + ":" + std::to_string(y) + ":" + std::to_string(heading) + ":" +
           std::to_string(direction);
  }
  // The angle of the waypoint the spider aims at, in whole degrees.
  long TargetDegrees() const {
    const int target = spider->FindTarget();
    return target < 0 ? -999 : std::lround(spider->GetWaypoints()[target].angle / kDegree);
  }

  HcL3Spider* spider = nullptr;
};

TEST_F(SpiderTest, TheWaypointsAreSortedByTheirAnglesAroundThePuzzle) {
  ASSERT_NE(EnterSpider(), nullptr);
  ASSERT_EQ(spider->GetWaypoints().size(), 4u);
  const long expected[] = {-170, -80, 10, 100};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(std::lround(spider->GetWaypoints()[i].angle / kDegree), expected[i]);
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_NEAR(At().x, 141.421f, 0.01f) << "gathering turns the spider without moving it";
}

// Direction 1 aims at or just ahead of the spider's angle, 0 just behind;
// below every waypoint the ring wraps to the largest angle.
TEST_F(SpiderTest, TheDirectionPicksTheWaypointAheadOrBehindRoundTheRing) {
  const struct {
    float degrees;
    int direction;
    long target;
  } cases[] = {{45, 1, 100}, {45, 0, 10}, {185, 0, 100}, {185, 1, -170}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.degrees) + " " + std::to_string(c.direction));
    ASSERT_NE(EnterSpider(Pose(100 * std::cos(c.degrees * kDegree), 100 * std::sin(c.degrees * kDegree), 0,
                               c.direction)),
              nullptr);
    EXPECT_EQ(TargetDegrees(), c.target);
    Restart();
  }
}

TEST_F(SpiderTest, AShortFrameWalks1600UnitsASecondALongOneJustPastTheWaypoint) {
  ASSERT_NE(EnterSpider(Pose(100, 0, 0, 1)), nullptr);
  ASSERT_EQ(TargetDegrees(), 10);
  const cVector3 target(196.962f, 34.7296f, 0);
  const float before = std::hypot(target.x - At().x, target.y - At().y);
  spider->Step(0.05f);
  const float after = std::hypot(target.x - At().x, target.y - At().y);
  EXPECT_NEAR(before - after, 80.0f, 0.01f);
  EXPECT_NEAR(spider->GetHeading(), std::atan2(target.y, target.x - 100), 0.001f) << "faces its way";
  spider->Step(0.07f);
  const float past = std::hypot(target.x - At().x, target.y - At().y);
  EXPECT_NEAR(past, 0.1f * after, 0.01f) << "1.1 times the distance left";
  EXPECT_EQ(TargetDegrees(), 100) << "past the waypoint it aims at the next one";
}

// Starts within 70 units in the same pass, stops beyond 230; in between a
// resting spider stays.
TEST_F(SpiderTest, TheSpiderRunsFromANearCursorAndRestsWhenItIsFar) {
  ASSERT_NE(EnterSpider(Pose(100, 0, 0, 0)), nullptr);
  EXPECT_GE(CursorAt(100, 150), 70.0f);
  bench->Step();
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_LT(CursorAt(100, 69), 70.0f);
  bench->Step();
  EXPECT_TRUE(spider->IsWalking());
  EXPECT_NE(At().y, 0.0f) << "it walked in the frame it started";
  bench->Run(0.05);
  ASSERT_TRUE(spider->IsWalking());
  const cVector3 away = At();
  EXPECT_GT(CursorAt(away.x, away.y + 231), 230.0f);
  bench->Step();
  EXPECT_FALSE(spider->IsWalking());
  const cVector3 resting = At();
  const float between = CursorAt(resting.x + 150, resting.y);
  EXPECT_GT(between, 70.0f);
  EXPECT_LT(between, 230.0f);
  bench->Run(0.5);
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_EQ(At().x, resting.x);
  EXPECT_EQ(At().y, resting.y);
}

// Frames of dt 0 keep the spider in place while the cursor moves round it.
TEST_F(SpiderTest, TheDirectionTurnsOnlyOnceTheCursorIsFiveDegreesPastTheSpider) {
  ASSERT_NE(EnterSpider(Pose(100, 0, 0, 0)), nullptr);
  const struct {
    float degrees;
    int direction;
  } steps[] = {{-3, 0}, {-6, 1}, {3, 1}, {6, 0}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.degrees);
    CursorAt(100 * std::cos(s.degrees * kDegree), 100 * std::sin(s.degrees * kDegree));
    bench->Step(0.0);
    ASSERT_TRUE(spider->IsWalking());
    EXPECT_EQ(spider->GetDirection(), s.direction);
  }
  EXPECT_FLOAT_EQ(At().x, 100.0f);
}

TEST_F(SpiderTest, TheSavedPoseComesBackRestingAndTheDoneSpiderNeverWalks) {
  ASSERT_NE(EnterSpider(Pose(12.5f, -40, 1.570796f, 1)), nullptr);
  EXPECT_EQ(SavedText(), "12.500000:-40.000000:1.570796:1");
  ASSERT_NE(GoTo("dice_loc"), nullptr);
  ASSERT_NE(GoTo("spider_loc"), nullptr);
  spider = dynamic_cast<HcL3Spider*>(Find("spider_puzzle"));
  ASSERT_NE(spider, nullptr);
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_FLOAT_EQ(At().x, 12.5f);
  EXPECT_FLOAT_EQ(At().y, -40.0f);
  EXPECT_NEAR(spider->GetTransform().m_local.m[0][0], 1.0f, 1e-6f) << "the puzzle itself is not turned";
  EXPECT_NEAR(spider->GetSpider()->GetTransform().m_local.m[0][1], 1.0f, 1e-5f) << "the spider faces up";
  EXPECT_EQ(SavedText(), "12.500000:-40.000000:1.570796:1");

  Variable("spider_done") = "true";
  bench->Step();
  CursorAt(12.5f, -20);
  bench->Run(0.2);
  EXPECT_FALSE(spider->IsWalking());
  spider->SetState(Pose(100, 0, 0, 1));
  CursorAt(100, 10);
  bench->Run(0.2);
  EXPECT_FALSE(spider->IsWalking());
  EXPECT_FLOAT_EQ(At().x, 100.0f);
}

// A cursor at the puzzle's origin, a spider standing on its waypoint, saved
// pieces that are no numbers: no angle of nothing reaches the saved text.
TEST_F(SpiderTest, DegeneratePointsAndDamagedTextsLeaveNoNanInTheState) {
  EXPECT_EQ(PointAngle(0, 0), 0.0f);
  EXPECT_EQ(PointAngle(1e-8f, -1e-8f), 0.0f);
  EXPECT_EQ(CompareAngles(0.1f, 0.1f), 0);
  EXPECT_EQ(CompareAngles(0.0f, -0.1f), 1);
  EXPECT_EQ(CompareAngles(0.0f, 0.1f), -1);
  EXPECT_FLOAT_EQ(WrapAngleTwoPi(-0.5f), 6.2831855f - 0.5f);
  EXPECT_FLOAT_EQ(WrapAnglePi(4.0f), 4.0f - 6.2831855f);

  ASSERT_NE(EnterSpider(Pose(196.962f, 34.7296f, 0, 1)), nullptr);  // on "w0"
  spider->Step(0.05f);
  EXPECT_EQ(SavedText().find("nan"), std::string::npos);
  spider->SetState(Pose(30, 0, 0, 0));
  CursorAt(0, 0);
  bench->Run(0.2);
  spider->SetState("nan:inf:-nan:0");
  EXPECT_FALSE(spider->IsWalking());
  const std::string text = SavedText();
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
}

}  // namespace
