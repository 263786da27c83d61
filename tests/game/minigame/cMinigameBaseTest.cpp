/*
 * Follows a minigame through its life without a game screen: building, showing, winning or
 * skipping, fading out and deletion by its parent. Most tests use TestMinigame, whose FinishNow
 * and IsCompleted are set by the test, and read the result, the win counter and the global
 * g_activeMinigame. A closed minigame deletes itself from the tree after its fade-out, so its
 * pointer must not be used once enough frames have passed.
 */
#include "minigame/cMinigameBase.h"

#include "MinigameTestSupport.h"
#include "minigame/MinigamesParentObject.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"

namespace {

using minigametest::eSolve;
using minigametest::MinigameTest;
using minigametest::TestMinigame;
using minigametest::WonMinigames;

TEST_F(MinigameTest, TheTitleKeyFallsBackToTheBonusChapterKey) {
  const struct {
    const char* id;
    const char* key;
  } cases[] = {
      {"l1_1_minigame", "minigames\\l1_1_minigame"},
      {"ce_l4_3_minigames_fangs", "ce\\minigames\\ce_l4_3_minigames_fangs"},
      {"l4_2_minigame", "ce\\minigames\\l4_2_minigame"},
  };
  // The third id has no "ce_" in it and still gets the longer key, so the spelling of the id does
  // not decide.
  for (const auto& c : cases) {
    cMinigameBase minigame(c.id, nullptr);
    EXPECT_EQ(minigame.GetTextKey(), c.key) << c.id;
  }
}

TEST_F(MinigameTest, TheSceneIsBuiltAndFlattenedInFrontOfTheCamera) {
  cMatrix4 base;
  // The z scale of 0.01 squeezes the scene's depth to a hundredth, 900 in front of the parent.
  base.SetScaleTranslation(cVector3(0, 0, -900), cVector3(1, 1, 0.01f));
  cMinigameBase withScene("frame_test", nullptr);
  ASSERT_EQ(withScene.GetChildren().size(), 1u);
  EXPECT_EQ(withScene.GetChildren()[0]->GetName(), "picture");
  EXPECT_EQ(withScene.GetTransform().m_local, base);
  EXPECT_EQ(withScene.GetBaseTransform(), base);

  // No scene: no children, and it still runs and closes.
  auto* bare = new cMinigameBase("no_scene_minigame", Camera());
  EXPECT_TRUE(bare->GetChildren().empty());
  bare->Show();
  bench.Run(0.5);
  EXPECT_EQ(bare->GetState(), gfsWorking);
  bare->Win();
  bench.Run(0.5);
  EXPECT_EQ(g_activeMinigame, nullptr);
}

TEST_F(MinigameTest, ShowMakesItActiveWithTheDefaultCursorOpaqueAndItsMainPlaying) {
  GetCursorSystem()->SetCursor("finger");
  bench.Step();
  auto* minigame = new TestMinigame("frame_test", Camera());
  // Won, given another cursor and made half transparent beforehand, so that Show has something to
  // reset in each check. Only red is compared, as the alpha belongs to the fade.
  minigame->Win();
  minigame->GetTransform().SetColor(0.5f, 0.5f, 0.5f, 0.5f);
  minigame->Show();
  EXPECT_EQ(g_activeMinigame, minigame);
  EXPECT_EQ(minigame->GetResult(), "");
  EXPECT_EQ(minigame->GetState(), gfsAppear);
  EXPECT_EQ(minigame->GetTransform().m_color.r, 1.0f);
  EXPECT_TRUE(IsAnimationPlaying(minigame, "main"));
  bench.Step();
  EXPECT_EQ(GetCursorSystem()->GetCurrentName(), "cursor");
}

TEST_F(MinigameTest, AWinIsCountedOnceAndOnlyForAPlayer) {
  // The case without a player has to come first, because the profile made for the second stays for
  // the rest of the test.
  for (bool player : {false, true}) {
    SCOPED_TRACE(player);
    if (player) CreatePlayer();
    const int before = WonMinigames();
    TestMinigame* minigame = ShowWorking();
    minigame->Win();
    minigame->Win();
    // Skipping after a win must not solve the puzzle again, hence no FinishNow call.
    minigame->Skip();
    EXPECT_EQ(minigame->GetResult(), "win");
    EXPECT_EQ(minigame->finishNowCalls, 0);
    EXPECT_EQ(WonMinigames() - before, player ? 1 : 0);
    delete minigame;
  }
}

TEST_F(MinigameTest, SkipCompletesThroughTheMinigamesOwnSolving) {
  CreatePlayer();
  // When FinishNow calls Win itself, the win is counted. When it only leaves the puzzle completed,
  // Skip still sets the result to "win" but the counter stays. When it solves nothing, there is no
  // result and no finish animation.
  const struct {
    eSolve solve;
    bool completedAfter;
    const char* result;
    int counted;
  } cases[] = {
      {eSolve::kWins, true, "win", 1},
      {eSolve::kCompletes, true, "win", 0},
      {eSolve::kNothing, false, "", 0},
  };
  for (const auto& c : cases) {
    const int before = WonMinigames();
    TestMinigame* minigame = ShowWorking(c.solve);
    // TestMinigame starts out completed, so this has to be cleared or the unsolved case would pass
    // as solved.
    minigame->completed = false;
    minigame->SetFinishAnimation("finish");
    minigame->Skip();
    EXPECT_EQ(minigame->finishNowCalls, 1);
    EXPECT_EQ(minigame->GetResult(), c.result);
    EXPECT_EQ(WonMinigames() - before, c.counted);
    EXPECT_EQ(IsAnimationPlaying(minigame, "finish"), c.completedAfter);
    delete minigame;
  }
}

TEST_F(MinigameTest, AWonMinigameClosesAfterItsFinishAndIsDeletedByItsParent) {
  TestMinigame* minigame = ShowWorking();
  minigame->SetFinishAnimation("finish");
  minigame->Win();
  // The finish animation holds the form in the working state, and it stays the active minigame
  // until the fade-out begins.
  bench.Run(0.4);
  EXPECT_EQ(minigame->GetState(), gfsWorking);
  EXPECT_EQ(g_activeMinigame, minigame);
  int state = minigame->GetState();
  for (int i = 0; i < 120 && TestMinigame::destroyed == 0; ++i) {
    bench.Step();
    // The destructor counter is looked at before the object, which may have gone in this very
    // step; the copy keeps the last state that could be read.
    if (TestMinigame::destroyed == 0) state = minigame->GetState();
    if (state == gfsDisappear) EXPECT_EQ(g_activeMinigame, nullptr);
  }
  EXPECT_EQ(TestMinigame::destroyed, 1);
  EXPECT_EQ(state, gfsFinished) << "the last state seen before the deletion";
  EXPECT_EQ(g_activeMinigame, nullptr);
}

TEST_F(MinigameTest, DeletingTheParentOfTheActiveMinigameClearsIt) {
  auto* parent = new MinigamesParentObject(MinigamesParentObject::kName, Camera());
  cMinigameBase* minigame = GetMinigameFactory()->Create("l1_1_minigame", parent);
  ASSERT_NE(minigame, nullptr);
  minigame->Show();
  bench.Step();
  ASSERT_EQ(g_activeMinigame, minigame);
  // The parent takes its child with it, which must also clear the global pointer. The step
  // afterwards runs a frame without either.
  delete parent;
  EXPECT_EQ(g_activeMinigame, nullptr);
  bench.Step();
}

TEST_F(MinigameTest, APausedParentFreezesClipsAndFadesThatGoOnAfterwards) {
  auto* parent = new MinigamesParentObject(MinigamesParentObject::kName, Camera());
  auto* minigame = new TestMinigame("frame_test", parent);
  minigame->Show();
  bench.Run(0.1);
  const float fadeLeft = minigame->GetFadeLeft();
  const float progress = GetAnimationProgress(minigame, "main");
  // Without time left in the fade the comparisons after the pause would prove nothing.
  ASSERT_GT(fadeLeft, 0.0f);
  parent->SetPaused(true);
  bench.Run(1.0);
  EXPECT_EQ(minigame->GetState(), gfsAppear);
  EXPECT_EQ(minigame->GetFadeLeft(), fadeLeft);
  EXPECT_EQ(GetAnimationProgress(minigame, "main"), progress);
  parent->SetPaused(false);
  bench.Run(0.05);
  // The paused second must not be caught up: only the 0.05 s after it come off, give or take about
  // a frame.
  EXPECT_NEAR(minigame->GetFadeLeft(), fadeLeft - 0.05f, 0.02f);
  EXPECT_GT(GetAnimationProgress(minigame, "main"), progress);
}

}  // namespace
