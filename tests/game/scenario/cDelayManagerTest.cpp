// Fades of scene objects with their recorded end states, and numbered timers.
#include "RunnerTestSupport.h"
#include "scenario/cDelayManager.h"

using scripttest::FakeScriptProfile;

namespace {

using FadeCommand = FakeScriptProfile::Command;

// A shell form whose scene root holds a hidden chain outer > inner > x and a
// visible object y.
struct DelayWorld {
  // The constructor builds the tree with raw pointers. Each object is created under its parent,
  // and deleting outer in a later test takes inner and x with it.
  DelayWorld() {
    cGameObject* root = new cGameObject("scene", &form);
    form.SetSceneRoot(root);
    outer = new cGameObject("outer", root);
    inner = new cGameObject("inner", outer);
    x = new cGameObject("x", inner);
    // Each link is hidden on its own flag, so showing x requires the fade to show all three and
    // not just the object it was given.
    for (cGameObject* hidden : {outer, inner, x}) hidden->SetVisible(false);
    y = new cGameObject("y", root);
  }
  float Alpha(cGameObject* object) { return object->GetTransform().GetAlpha(); }
  std::vector<FadeCommand>& Recorded() { return profile.records["room"].commands; }
  cDelayManager& Delays() { return form.GetDelays(); }

  // The profile is declared before the form, so it is built first and destroyed last. The form's
  // constructor and destructor both run while the profile exists.
  FakeScriptProfile profile;
  cLocationForm form{"room", nullptr};
  cGameObject* outer;
  cGameObject* inner;
  cGameObject* x;
  cGameObject* y;
};

TEST(DelayFades, ADefaultFadeInShowsTheChainAndRecordsItsEnd) {
  DelayWorld world;
  // A negative duration selects the default. The two steps of 0.25 below end the fade, with alpha
  // at 0.5 halfway, so the default is 0.5 s. The fade animates outer, the topmost hidden ancestor,
  // not x itself.
  world.Delays().AddFade(world.x, true, false, -1.0f);
  for (cGameObject* shown : {world.outer, world.inner, world.x}) EXPECT_TRUE(shown->IsVisible());
  EXPECT_FLOAT_EQ(world.Alpha(world.outer), 0.0f);

  world.Delays().Update(0.25f);
  EXPECT_FLOAT_EQ(world.Alpha(world.outer), 0.5f);
  EXPECT_FLOAT_EQ(world.Alpha(world.x), 1.0f);  // only the faded root's colour changes
  EXPECT_TRUE(world.Recorded().empty());

  world.Delays().Update(0.25f);
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
  EXPECT_FLOAT_EQ(world.Alpha(world.outer), 1.0f);
  // The record names x, the object passed to AddFade, although outer was the one whose alpha
  // moved. Visibility is written before alpha.
  EXPECT_EQ(world.Recorded(), (std::vector<FadeCommand>{{rcVisible, "outer.inner.x", "true", ""},
                                                    {rcAlpha, "outer.inner.x", "1.000000", ""}}));
}

TEST(DelayFades, TurningAroundKeepsTheShareLeftAndSameDirectionKeepsTheFirst) {
  DelayWorld world;
  world.Delays().AddFade(world.y, false, false, 1.0f);
  EXPECT_TRUE(world.Delays().IsFadingOut(world.y));
  world.Delays().Update(0.5f);
  // The alpha is overwritten to prove that the turn works from the fade's own progress. Half of
  // the 1 s fade has passed, so the reversal sets 0.5 and not 0.9, and half of the new 2 s, 1.0 s,
  // remains.
  world.y->GetTransform().SetColor(1, 1, 1, 0.9f);
  world.Delays().AddFade(world.y, true, false, 2.0f);
  EXPECT_FLOAT_EQ(world.Alpha(world.y), 0.5f);  // set at once
  EXPECT_FALSE(world.Delays().IsFadingOut(world.y));
  world.Delays().AddFade(world.y, true, true, 9.0f);  // same direction: unchanged
  // 0.99 s leaves 0.01 s, so the fade must still be there. Had the 9 s call replaced it, the next
  // step of 0.02 s could not end it.
  world.Delays().Update(0.99f);
  EXPECT_EQ(world.Delays().GetFadeCount(), 1u);
  world.Delays().Update(0.02f);  // 1.0 s was left
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
  EXPECT_TRUE(world.y->IsVisible());

  world.Delays().AddFade(world.x, true, true, 1.0f);  // only a reversal: nothing starts
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
}

TEST(DelayFades, StopRecordsNothingFinishAllRecordsEveryFade) {
  DelayWorld world;
  world.Delays().AddFade(world.y, false, false, 1.0f);
  // Stopping still puts the object into the fade's end state, here hidden. Only the recording is
  // left out.
  world.Delays().StopFade(world.y);
  EXPECT_FALSE(world.y->IsVisible());
  EXPECT_TRUE(world.Recorded().empty());

  world.Delays().AddFade(world.y, true, false, 1.0f);
  // x is already hidden, yet its fade out is kept and recorded like any other.
  world.Delays().AddFade(world.x, false, false, 1.0f);
  world.Delays().FinishAll();
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
  EXPECT_EQ(world.Recorded(), (std::vector<FadeCommand>{{rcVisible, "y", "true", ""},
                                                    {rcAlpha, "y", "1.000000", ""},
                                                    {rcVisible, "outer.inner.x", "false", ""},
                                                    {rcAlpha, "outer.inner.x", "0.000000", ""}}));
}

TEST(DelayFades, AZeroDurationEndsAtOnceAndADeletedObjectIsDropped) {
  DelayWorld world;
  // With zero duration the fade ends inside AddFade, with no Update needed. Its visible and alpha
  // commands are the two entries that the later size checks count from.
  world.Delays().AddFade(world.y, false, false, 0.0f);
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
  EXPECT_FALSE(world.y->IsVisible());
  EXPECT_EQ(world.Recorded().size(), 2u);

  world.Delays().AddFade(world.x, true, false, 1.0f);
  // From here on outer, inner and x dangle, so only y may be used. The record staying at two
  // entries shows that neither Update nor FinishAll wrote anything for the lost fade.
  delete world.outer;  // the faded root and the object with it
  world.Delays().Update(0.1f);
  world.Delays().FinishAll();
  EXPECT_EQ(world.Delays().GetFadeCount(), 0u);
  EXPECT_EQ(world.Recorded().size(), 2u);

  // An object outside the location is recorded with the path the lookup left.
  cGameObject stray("stray", nullptr);
  scripttest::LogCapture log;
  world.Delays().AddFade(&stray, true, false, 0.0f);
  EXPECT_EQ(scripttest::LoggedLines(),
            std::vector<std::string>{"0:DK_VERIFY FAILED: m_location->GetPath(i->first.object(), path)"});
  EXPECT_EQ(world.Recorded().back(), (FadeCommand{rcAlpha, "", "1.000000", ""}));
}

TEST(DelayTimers, IdsCountFromTenThousandAndExpireBelowZero) {
  DelayWorld world;
  EXPECT_EQ(world.Delays().AddTimer(1.0f), 10000);
  EXPECT_EQ(world.Delays().AddTimer(0.0f), 10001);
  // An id that was never handed out counts as expired, so a caller cannot tell it from a finished
  // timer.
  EXPECT_TRUE(world.Delays().IsTimerExpired(12345));
  world.Delays().Update(0.0f);
  EXPECT_FALSE(world.Delays().IsTimerExpired(10001));  // exactly 0 left survives
  // Timer 10000 has 1.0 - 0.5 = 0.5 s left and lives. Timer 10001 goes from 0 to -0.5 and expires.
  world.Delays().Update(0.5f);
  EXPECT_FALSE(world.Delays().IsTimerExpired(10000));
  EXPECT_TRUE(world.Delays().IsTimerExpired(10001));
  world.Delays().Update(0.6f);
  EXPECT_TRUE(world.Delays().IsTimerExpired(10000));
  // Ids keep counting after both timers have gone, so an old id is not handed out again here.
  EXPECT_EQ(world.Delays().AddTimer(1.0f), 10002);
}

}  // namespace
