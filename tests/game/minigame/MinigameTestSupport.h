#pragma once
// Minigames on the game bench without a game screen: the bench folder with
// tests/fixtures/minigames and its title table, a game profile as the
// player when asked, and a minigame whose solving a test chooses.

#include <gtest/gtest.h>

#include <string>

#include "minigame/cMinigameBase.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "support/cGameBench.h"

namespace minigametest {

inline testsupport::sBenchOptions BenchOptions() {
  testsupport::sBenchOptions options;
  const std::string fixtures = MV_FIXTURES_DIR;
  options.folder = fixtures + "/bench";
  options.extraFolders = {fixtures + "/frontend", fixtures + "/minigames"};
  options.profileCreator = &CreateGameProfile;
  return options;
}

inline bool LoadMinigameTitles() {
  cXmlResourceRef texts;
  texts.Assign("minigame_texts");
  // Any platform group: "common" loads with it.
  return GetTextManager()->Load(texts, "pc");
}

inline int WonMinigames() { return GetGameStatistics()->GetStatsRecord().m_counters[cMinigameBase::kWonCounter]; }

// How FinishNow solves the puzzle.
enum class eSolve { kNothing, kWins, kCompletes };

struct TestMinigame : cMinigameBase {
  TestMinigame(const std::string& name, cGameObject* parent, eSolve solve = eSolve::kNothing)
      : cMinigameBase(name, parent), solve(solve) {}
  ~TestMinigame() override { ++destroyed; }
  bool IsCompleted() override { return completed; }
  void FinishNow() override {
    ++finishNowCalls;
    if (solve == eSolve::kWins) Win();
    if (solve == eSolve::kCompletes) completed = true;
  }
  using cMinigameBase::SetFinishAnimation;
  eSolve solve;
  bool completed = true;
  int finishNowCalls = 0;
  static inline int destroyed = 0;
};

class MinigameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestMinigame::destroyed = 0;
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(LoadMinigameTitles());
  }
  void CreatePlayer() {
    ASSERT_NE(bench.StartManager(), nullptr);
    ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  }
  cGameObject* Camera() { return GetSceneManager()->GetDefaultCamera(); }
  // Shown, and stepped until it works.
  TestMinigame* ShowWorking(eSolve solve = eSolve::kNothing) {
    auto* minigame = new TestMinigame("frame_test", Camera(), solve);
    minigame->Show();
    for (int i = 0; i < 60 && minigame->GetState() != gfsWorking; ++i) bench.Step();
    EXPECT_EQ(minigame->GetState(), gfsWorking);
    return minigame;
  }

  testsupport::cGameBench bench{BenchOptions()};
};

}  // namespace minigametest
