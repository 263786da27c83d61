// The score formula with its overflow clamp, and the statistics service's
// routing of counters, play time and high scores.

#include "shell/cGameStatistics.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScores.h"
#include "ScreenTestSupport.h"
#include "support/cGameBench.h"

namespace {

// The rows separate the parts of the score. Finishing the main game 600 s under the 21600 s mark
// earns 5000, and at the mark nothing. In the 5399.5 s row the main game time earns nothing, so
// the 4 comes from the bonus chapter alone. Extreme counters and times must end at INT_MAX or
// INT_MIN and not wrap around.
TEST(StatsRecordScore, FollowsTheFormulaAndClamps) {
  const struct {
    const char* name;
    std::vector<int> counters;
    float seTime, ceTime;
    bool se, ce;
    int score;
  } cases[] = {
      {"SE finished at 21000 s", {0, 0, 0, 0, 0, 0}, 21000.0f, 0.0f, true, false, 5000},
      {"SE at 21600 s: no bonus", {0, 0, 0, 0, 0, 0}, 21600.0f, 0.0f, true, false, 0},
      {"SE unfinished", {0, 0, 0, 0, 0, 0}, 0.0f, 0.0f, false, false, 0},
      {"CE at 5399.5 s", {0, 0, 0, 0, 0, 0}, 21600.0f, 5399.5f, true, true, 4},
      {"counters", {1, 1, 1, 1, 0, 1}, 99999.0f, 99999.0f, true, true, 86000},
      {"hints do not count", {0, 0, 0, 0, 7, 0}, 99999.0f, 0.0f, false, false, 0},
      {"c5 at the limit", {0, 0, 0, 0, 0, INT_MAX}, 0.0f, 0.0f, false, false, INT_MAX},
      {"negative counters", {INT_MIN, 0, 0, 0, 0, 0}, 0.0f, 0.0f, false, false, INT_MIN},
      {"a huge negative time", {0, 0, 0, 0, 0, 0}, -1e30f, 0.0f, true, false, INT_MAX},
  };
  for (const auto& c : cases) {
    cStatsRecord record;
    record.m_counters = c.counters;
    record.m_seTime = c.seTime;
    record.m_ceTime = c.ceTime;
    EXPECT_EQ(record.ComputeScore(c.se, c.ce), c.score) << c.name;
  }
}

class GameStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
  }
};

TEST_F(GameStatisticsTest, WithoutAProfileCountersGoToTheDefaultRecordAndNoTimeCounts) {
  cGameStatistics* statistics = GetGameStatistics();
  // AddCounter returns the new count, so two calls give 1 and then 2. An index outside the range
  // returns 0.
  EXPECT_EQ(statistics->AddCounter(2), 1);
  EXPECT_EQ(statistics->AddCounter(2), 2);
  EXPECT_EQ(statistics->AddCounter(6), 0) << "outside 0..5";
  EXPECT_EQ(statistics->GetStatsRecord().m_counters[2], 2);
  statistics->Update(1.0f);
  EXPECT_EQ(statistics->GetStatsRecord().m_seTime, 0.0f);
  statistics->SubmitHighScore();  // nothing without a profile
}

class PlayTimeTest : public screentest::ScreenTest {};

TEST_F(PlayTimeTest, PlayTimeGoesToTheRunningChapterWhileAGameIsShown) {
  cGameStatistics* statistics = GetGameStatistics();
  // The addresses must match: the service works on the profile's own record, so its changes can be
  // read through the profile below.
  ASSERT_EQ(&statistics->GetStatsRecord(), &profile->GetStatsRecord());
  statistics->Update(1.0f);
  EXPECT_EQ(profile->GetStatsRecord().m_seTime, 0.0f) << "no game screen";

  ASSERT_NE(EnterGame("A"), nullptr);
  // Entering the game runs frames that may already count time, so the checks compare with this
  // value and not with zero.
  const float se = profile->GetStatsRecord().m_seTime;
  statistics->Update(1.0f);
  // From here time belongs to the bonus chapter. The 1 s before goes to m_seTime and the 2 s after
  // to m_ceTime.
  profile->GetVariable("global.ce_mode") = "true";
  const float ce = profile->GetStatsRecord().m_ceTime;
  statistics->Update(2.0f);
  statistics->AddCounter(3);
  EXPECT_EQ(profile->GetStatsRecord().m_seTime, se + 1.0f);
  EXPECT_EQ(profile->GetStatsRecord().m_ceTime, ce + 2.0f);
  EXPECT_EQ(profile->GetStatsRecord().m_counters[3], 1);
}

TEST_F(GameStatisticsTest, FinishingAChapterSubmitsTheTotalScoreOnce) {
  testsupport::sBenchOptions options;
  options.profileCreator = &CreateGameProfile;
  testsupport::cGameBench bench(options);
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  profile->GetStatsRecord().m_counters = {0, 0, 100, 0, 0, 0};  // 500000 beats every default
  profile->GetStatsRecord().m_seTime = 21000.0f;
  // Without this flag the time earns no bonus. With it the total is 100 * 5000 for the counter
  // plus 5000 for finishing 600 s early.
  profile->GetVariable("global.game_finished") = "true";
  ASSERT_EQ(profile->GetStatsRecord().GetTotalScore(), 505000);

  // Collects every score listed under the player's name, so a result with one element also proves
  // that there is no second record.
  const auto annasScores = [] {
    std::vector<int> scores;
    for (const auto& [score, name] : GetHighScores()->GetStoredRecords())
      if (name == u"Anna") scores.push_back(score);
    return scores;
  };
  GetGameStatistics()->FinishChapter(false);
  EXPECT_EQ(annasScores(), std::vector<int>{505000});
  // 200 * 5000 + 5000 makes 1005000, which must replace the 505000 that FinishChapter has
  // submitted.
  profile->GetStatsRecord().m_counters[2] = 200;
  GetGameStatistics()->SubmitHighScore();
  EXPECT_EQ(annasScores(), std::vector<int>{1005000}) << "a listed player's record moves up";
}

}  // namespace
