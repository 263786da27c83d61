// Timed effects and active-area stars on the bench, with the hint models of
// tests/fixtures/panel/hint ("gamehint_effect_all": "hint" 1 s;
// "active_area_star": "effect" 1 s), stepped at fixed frames.

#include <gtest/gtest.h>

#include <string>

#include "foundation/MathUtils.h"
#include "location/cActiveAreaEffects.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

// Twenty frames make one second, the length of both animations used here.
constexpr float kEffectsDt = 0.05f;

testsupport::sBenchOptions EffectsBenchOptions() {
  testsupport::sBenchOptions options;
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/panel/hint"};
  return options;
}

// The effects are declared after the bench and so are destroyed before it, while the scene still
// exists.
class ActiveAreaEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    // A fixed seed makes the random gaps between stars the same on each run; the checks still
    // accept the whole range.
    SeedRandom(11);
  }
  // One frame of the scene and of the effects.
  void Frame(float dt = kEffectsDt) {
    // Effects move first, so an animation started in this frame is already there when the scene
    // steps.
    effects.Update(dt);
    bench.Step(dt);
  }
  cGameObject* Target(const std::string& name) { return new cGameObject(name, bench.Scene()->GetDefaultCamera()); }
  // Builds an effect on a freshly loaded model that starts hidden, so seeing it later proves that
  // the effect showed it. Copies of the returned value refer to the same object through their
  // handle, which lets a test watch the object after handing the effect over.
  cTimedEffect Effect(int group, float delay) {
    cGameObject* object = bench.LoadScene("gamehint_effect_all");
    object->SetVisible(false);
    cTimedEffect effect(object);
    effect.group = group;
    effect.delay = delay;
    effect.animation = "hint";
    return effect;
  }

  testsupport::cGameBench bench{EffectsBenchOptions()};
  cActiveAreaEffects effects;
};

TEST_F(ActiveAreaEffectsTest, ADelayedEffectStaysHiddenThenPlaysAndIsDeletedAfterItsAnimation) {
  cTimedEffect late = Effect(-1, 0.75f);
  cTimedEffect now = Effect(-1, 0.0f);
  effects.Add(late);
  effects.Add(now);
  Frame();
  EXPECT_TRUE(now.object.Get()->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(now.object.Get(), "hint"));
  // Together with the frame above this comes to about 0.7 s, and three more frames pass the delay
  // of 0.75 s.
  for (float t = kEffectsDt; t < 0.7f; t += kEffectsDt) Frame();
  EXPECT_FALSE(late.object.Get()->IsVisible());
  for (int i = 0; i < 3; ++i) Frame();
  ASSERT_TRUE(late.object);
  EXPECT_TRUE(late.object.Get()->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(late.object.Get(), "hint"));
  // 1.5 s more outlasts the 1 s animation of the late effect. Its handle then tests false because
  // the object has been deleted.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_FALSE(late.object);
  EXPECT_FALSE(now.object);
  EXPECT_TRUE(effects.GetEffects().empty());
}

TEST_F(ActiveAreaEffectsTest, RemovingAGroupKeepsTheOthersInOrderAndAGoneObjectEndsItsEffect) {
  effects.Add(Effect(1, 5.0f));
  effects.Add(Effect(2, 5.0f));
  effects.Add(Effect(1, 5.0f));
  // A copy, not a reference, because Remove changes the list. Its handle shows whether the object
  // of group 2 survives.
  cTimedEffect kept = effects.GetEffects()[1];
  effects.Remove(1);
  ASSERT_EQ(effects.GetEffects().size(), 1u);
  EXPECT_EQ(effects.GetEffects()[0].group, 2);
  // The scene gets a step before the handle is checked, just as after Clear below, where the
  // object is gone by then.
  bench.Step(kEffectsDt);
  EXPECT_TRUE(kept.object);

  cTimedEffect running = Effect(3, 0.0f);
  effects.Add(running);
  Frame();
  delete running.object.Get();  // someone else deletes it
  Frame();
  // Only the effect of group 2 is left: its 5 s delay has barely begun, while the entry with the
  // deleted object was dropped.
  ASSERT_EQ(effects.GetEffects().size(), 1u);
  effects.Clear();
  bench.Step(kEffectsDt);
  EXPECT_FALSE(kept.object);
}

// Four requests for three objects leave three stars waiting. Each starts 1.5 to 2.5 s after the
// one before, so the third starts 7.5 s in at the latest.
TEST_F(ActiveAreaEffectsTest, StarsStartOneAfterAnotherOnePerObjectAndClearingStopsThem) {
  cGameObject* a = Target("a");
  cGameObject* b = Target("b");
  cGameObject* c = Target("c");
  effects.AddStar(a);
  effects.AddStar(a);
  effects.AddStar(b);
  effects.AddStar(c);
  ASSERT_EQ(effects.GetWaitingStarCount(), 3u);
  const float ta = effects.GetStarStartTime(a);
  const float tb = effects.GetStarStartTime(b);
  const float tc = effects.GetStarStartTime(c);
  EXPECT_GE(ta, 1.5f);
  EXPECT_LE(ta, 2.5f);
  EXPECT_GE(tb - ta, 1.5f);
  EXPECT_LE(tb - ta, 2.5f);
  EXPECT_GE(tc - tb, 1.5f);
  EXPECT_LE(tc - tb, 2.5f);
  // The star hangs under its target from the moment it is requested, before it plays. It is scaled
  // by 1.1 in x and y but not in z.
  cGameObject* starA = a->GetChildren().front();
  EXPECT_NEAR(starA->GetTransform().m_local(0, 0), 1.1f, 1e-5f);
  EXPECT_NEAR(starA->GetTransform().m_local(2, 2), 1.0f, 1e-5f);

  while (effects.GetClock() <= ta) Frame();
  // The loop ends once the clock is past the start time; this further frame lets the star be seen
  // playing.
  Frame();
  EXPECT_EQ(effects.GetPlayingStarCount(), 1u);
  EXPECT_TRUE(IsAnimationPlaying(starA, "effect"));
  while (effects.GetClock() <= tb) Frame();
  Frame();
  ASSERT_EQ(effects.GetPlayingStarCount(), 1u);  // a ended before b started
  EXPECT_TRUE(a->GetChildren().empty());
  cGameObject* starC = c->GetChildren().front();
  effects.ClearStars();
  EXPECT_EQ(effects.GetWaitingStarCount(), 0u);
  EXPECT_EQ(effects.GetPlayingStarCount(), 0u);
  // 4 s is more than the 2.5 s that can lie between the second and third start, so the third star
  // would have begun by now if clearing had not stopped it.
  for (int i = 0; i < 80; ++i) Frame();
  EXPECT_TRUE(a->GetChildren().empty());
  EXPECT_TRUE(b->GetChildren().empty());
  ASSERT_EQ(c->GetChildren().size(), 1u);  // left where it was made, never started
  EXPECT_FALSE(starC->GetAnimation().IsAnyPlaying());
}

TEST_F(ActiveAreaEffectsTest, ADeletedTargetDropsItsStar) {
  cGameObject* a = Target("a");
  cGameObject* b = Target("b");
  effects.AddStar(a);
  effects.AddStar(b);
  delete a;
  // 6 s covers both start times, which are at most 5 s, so the second star no longer waits when
  // the next one is requested.
  for (int i = 0; i < 120; ++i) Frame();
  cGameObject* c = Target("c");
  effects.AddStar(c);  // a new object at a reused address is a new request
  EXPECT_EQ(effects.GetWaitingStarCount(), 1u);
  delete b;
  // Another 6 s covers a gap of up to 2.5 s and the 1 s animation. Neither deleted target may
  // leave an entry behind.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_EQ(effects.GetPlayingStarCount() + effects.GetWaitingStarCount(), 0u);
}

}  // namespace
