#pragma once
// Minigames on the game bench without a game screen: the bench folder with
// tests/fixtures/minigames and its title table, a game profile as the
// player when asked, and a minigame whose solving a test chooses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Where the development start puts a minigame: 500 in front of "camera".
inline constexpr float kMinigameDepth = -500.0f;

// Shown and stepped until it works (60 frames at most): the registered id
// through the bench, any other scene as a T made as the development start
// places one.
template <class T>
T* StartWorkingMinigame(testsupport::cGameBench& bench, const std::string& id, const std::string& scene) {
  cMinigameBase* minigame = nullptr;
  if (scene == id) {
    minigame = bench.StartMinigame(scene);
  } else {
    minigame = new T(scene, GetSceneManager()->GetDefaultCamera());
    cMatrix4 world;
    world.SetTranslation(0.0f, 0.0f, kMinigameDepth);
    minigame->GetTransform().SetWorldMatrix(world);
    minigame->Show();
  }
  T* typed = dynamic_cast<T*>(minigame);
  EXPECT_NE(typed, nullptr);
  for (int i = 0; typed && i < 60 && typed->GetState() != gfsWorking; ++i) bench.Step();
  return typed;
}

// A player's input in whole frames, and the sounds started since the last
// look; a test fixture derives from it beside ::testing::Test.
class cMinigameInput {
 protected:
  explicit cMinigameInput(testsupport::cGameBench& bench) : m_input(bench) {}
  void MoveTo(testsupport::sScreenPoint p) {
    m_input.MoveMouse(p);
    m_input.Step();
  }
  void ClickAt(testsupport::sScreenPoint p) {
    m_input.Click(p);
    m_input.Step();
  }
  void RightClickAt(testsupport::sScreenPoint p) {
    m_input.RightClick(p);
    m_input.Step();
  }
  void PressAt(testsupport::sScreenPoint p) {
    m_input.MoveMouse(p);
    m_input.Press();
    m_input.Step();
  }
  // The input manager shows a release one frame after the button came up.
  void ReleaseAt(testsupport::sScreenPoint p) {
    m_input.MoveMouse(p);
    m_input.Release();
    m_input.Step();
    m_input.Step();
  }
  // The sounds started since the last call (or SkipSounds).
  std::vector<std::string> NewSounds() {
    std::vector<std::string> started;
    const auto& all = m_input.Sounds();
    for (size_t i = m_sounds; i < all.size(); ++i)
      if (all[i].start) started.push_back(all[i].name);
    m_sounds = all.size();
    return started;
  }
  void SkipSounds() { m_sounds = m_input.Sounds().size(); }

 private:
  testsupport::cGameBench& m_input;
  size_t m_sounds = 0;
};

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
