// The fish swap on tests/fixtures/hardcode/data "fishes_loc" ("start_pos"
// 2143, "win_pos" 1234): four unturned fish under "pond", the points
// "point_1" (-200, 150), "point_2" (100, 150), "point_3" (-200, -150) and
// "point_4" (100, -150) with the headings 60, 80, 110 and 150 degrees; and
// "damaged_fishes" of tests/fixtures/hardcode/damaged ("start_pos" 2153).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL6Fishes.h"

namespace {

// Index 0 is "point_1": the code counts fish and points from 0, while object names and the digits
// of "start_pos" count from 1.
constexpr float kPointX[] = {-200, 100, -200, 100};
constexpr float kPointY[] = {150, 150, -150, -150};

class FishSwapTest : public puzzletest::PuzzleBenchTest {
 protected:
  // The pond reacts only while the location's "fishes_on" is set, so it is set by default; a test
  // passes "" to keep it off.
  HcL6Fishes* EnterPond(const std::string& saved = std::string(), const std::string& on = "1",
                        const std::string& location = "fishes_loc") {
    std::vector<std::pair<std::string, std::string>> variables = {{location + ".fishes_on", on}};
    if (!saved.empty()) variables.push_back({location + ".__hc_l6_fishes_state", "i\t" + saved});
    fishes = dynamic_cast<HcL6Fishes*>(Enter(location, "fishes", variables));
    return fishes;
  }
  // The fish's turn in whole degrees and its place.
  long Turn(int n) const {
    // The first row of the world matrix is the fish's own x axis, so its angle is the turn;
    // rounding removes the float error before whole degrees are compared.
    const cMatrix4& world = Object("fish_" + std::to_string(n))->GetTransform().m_world;
    return std::lround(std::atan2(world.m[0][1], world.m[0][0]) * 180.0f / 3.1415927f);
  }
  bool OnPoint(int n, int point) const {
    const cVector3 at = Object("fish_" + std::to_string(n))->GetTransform().m_world.GetTranslation();
    return std::fabs(at.x - kPointX[point]) < 0.01f && std::fabs(at.y - kPointY[point]) < 0.01f;
  }
  std::vector<int> Points() const {
    std::vector<int> points;
    for (const FishRecord& fish : fishes->GetFish()) points.push_back(fish.m_position);
    return points;
  }
  // The place is asked for at each click, so the click still finds the fish after a swap has moved
  // it.
  void ClickFish(int n) { QuickTap(bench->ScreenPointOf("fish_" + std::to_string(n))); }
  float Alpha(int n) const { return Object("fish_" + std::to_string(n))->GetTransform().GetAlpha(); }

  HcL6Fishes* fishes = nullptr;
};

TEST_F(FishSwapTest, TwoSwapsBringEveryFishHomeAfterTheSecondFade) {
  ASSERT_NE(EnterPond(), nullptr);
  ASSERT_EQ(fishes->GetFish().size(), 4u);
  // The digits 2143 less one each: fish 1 stands on point index 1, fish 2 on 0, fish 3 on 3 and
  // fish 4 on 2. Each fish is turned by minus its point's heading, so fish 1 on "point_2" reads
  // -80.
  EXPECT_EQ(Points(), (std::vector<int>{1, 0, 3, 2}));
  const long turns[] = {-80, -60, -150, -110};
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Turn(n), turns[n - 1]) << n;
  EXPECT_TRUE(OnPoint(1, 1));
  EXPECT_TRUE(OnPoint(4, 2));

  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 100.0f) << "where fish 1 stands";
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, -200.0f) << "where it belongs";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 0.5f);

  ClickFish(1);
  EXPECT_EQ(fishes->GetSelected(), 0);
  EXPECT_TRUE(Plays("fish_1", "light"));
  EXPECT_EQ(SoundStarts("fish_select"), 1u);
  ClickFish(2);
  EXPECT_EQ(SoundStarts("fish_put"), 1u);
  EXPECT_EQ(fishes->GetFishState(), HcL6Fishes::kSwapping);
  // Place and heading change at once, from -80 to -60 for fish 1; only the alpha starts again near
  // 0 and takes time.
  EXPECT_EQ(Turn(1), -60) << "+20 degrees";
  EXPECT_EQ(Turn(2), -80);
  EXPECT_TRUE(OnPoint(1, 0));
  EXPECT_TRUE(OnPoint(2, 1));
  EXPECT_LT(Alpha(1), 0.1f);
  // The fade lasts 0.5 s, so both fish are half visible about 0.25 s after the swap.
  bench->Run(0.25 - 2 * testsupport::cGameBench::kFrame);
  EXPECT_NEAR(Alpha(1), 0.5f, 0.05f);
  EXPECT_NEAR(Alpha(2), 0.5f, 0.05f);
  ClickFish(3);
  EXPECT_EQ(fishes->GetSelected(), -1) << "deaf while the fish fade in";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  bench->Run(0.3);
  EXPECT_EQ(fishes->GetFishState(), HcL6Fishes::kIdle);
  EXPECT_FLOAT_EQ(Alpha(1), 1.0f);

  // This swap puts the last two fish home, but the event waits for the fade: nothing at 0.3 s,
  // done by 0.6 s.
  ClickFish(3);
  ClickFish(4);
  bench->Run(0.3);
  EXPECT_FALSE(HasEvent("fishes_done"));
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("fishes_done"));
  EXPECT_EQ(fishes->GetFishState(), HcL6Fishes::kSolved);
  EXPECT_EQ(SavedText(), "*,0,1,2,3,");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(FishSwapTest, TheSelectedFishClickedAgainGoesOutAndLeavingPutsTheLightOut) {
  ASSERT_NE(EnterPond("1,0,3,2,"), nullptr);
  ClickFish(1);
  ClickFish(1);
  // Both clicks play the select sound, the one that lights the fish and the one that puts it out.
  EXPECT_EQ(SoundStarts("fish_select"), 2u);
  EXPECT_EQ(SoundStarts("fish_put"), 0u);
  EXPECT_EQ(fishes->GetSelected(), -1);
  EXPECT_FALSE(Plays("fish_1", "light"));
  EXPECT_EQ(Points(), (std::vector<int>{1, 0, 3, 2}));
  ClickFish(2);
  EXPECT_EQ(SavedText(), "1,0,3,2,");
  fishes->OnLocationLeave();
  EXPECT_EQ(fishes->GetSelected(), -1);
  EXPECT_FALSE(Plays("fish_2", "light"));
}

TEST_F(FishSwapTest, UntilTheFishesAreOnNothingLightsHintsOrIsSaved) {
  ASSERT_NE(EnterPond(std::string(), ""), nullptr);
  // Two clicks would leave nothing selected even in a working pond, so the sound count of 0 is
  // what shows that neither was taken.
  ClickFish(1);
  ClickFish(1);
  EXPECT_EQ(SoundStarts("fish_select"), 0u);
  EXPECT_EQ(fishes->GetSelected(), -1);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SavedText(), "");
}

// Restores place without fade, sound or event; points that do not exist
// are not taken.
TEST_F(FishSwapTest, SavedTextsPlaceTheFishSilently) {
  ASSERT_NE(EnterPond("*,0,1,2,3,"), nullptr);
  EXPECT_EQ(fishes->GetFishState(), HcL6Fishes::kSolved);
  EXPECT_TRUE(OnPoint(3, 2));
  EXPECT_EQ(Turn(3), -110);
  EXPECT_FLOAT_EQ(Alpha(3), 1.0f);
  bench->Run(0.6);
  EXPECT_FALSE(HasEvent("fishes_done"));
  EXPECT_EQ(SoundStarts("fish_put"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Restart();
  // 7 and -1 are no points, so fish 1 and 2 keep their start points 1 and 0. "x" reads as 0 and is
  // taken by fish 3, which then shares that point with fish 2; fish 4 takes 2, and the fifth piece
  // has no fish.
  ASSERT_NE(EnterPond("7,-1,x,2,9,"), nullptr);
  EXPECT_EQ(Points(), (std::vector<int>{1, 0, 0, 2}));
  EXPECT_EQ(fishes->GetFishState(), HcL6Fishes::kIdle);
}

TEST_F(FishSwapTest, AStartDigitOutsideTheFourPointsLeavesItsFishUnplaced) {
  // The running bench is taken down first, then a new one starts on the damaged data.
  TearDown();
  StartBench({"hardcode/damaged"});
  ASSERT_NE(EnterPond(std::string(), "1", "damaged_fishes"), nullptr);
  // The third digit of 2153 is 5, so fish 3 gets -1 and stays unturned. The other three are placed
  // as usual, and the hint still works.
  EXPECT_EQ(Points(), (std::vector<int>{1, 0, -1, 2}));
  EXPECT_EQ(Turn(3), 0);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Fish 3 moves to point index 2, where fish 4 stands, but fish 4 cannot take -1 in exchange and
  // stays, so both end on 2.
  ClickFish(3);
  ClickFish(4);
  bench->Run(0.6);
  EXPECT_EQ(Points(), (std::vector<int>{1, 0, 2, 2})) << "fish 4 has no point to take";
}

}  // namespace
