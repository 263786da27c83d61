// The sparkles of the shelf: which are collected, which loop "main", and
// which shows its eye under the mouse.
#include "gamepanel/cIspyEffectsManager.h"

#include <gtest/gtest.h>

#include "game/gamepanel/IspyTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

class IspyEffectsManagerTest : public ispytest::IspyTest {
 protected:
  void SetUp() override {
    IspyTest::SetUp();
    ASSERT_NE(OpenShelf(), nullptr);
    effects = shelf->GetIspyEffects();
    ASSERT_NE(effects, nullptr);
  }
  // Rests the mouse on a point of the shelf (world units) for a frame.
  void Hover(float x, float y) {
    bench.MoveMouse(bench.ScreenPointOfWorld(shelf->GetSceneRoot()->GetTransform().m_world.TransformPoint(
        cVector3(x, y, 0.0f))));
    bench.Step();
  }
  bool Plays(const char* path, const char* clip) { return IsAnimationPlaying(ShelfObject(path), clip); }

  cIspyEffectsManager* effects = nullptr;
};

TEST_F(IspyEffectsManagerTest, TheFirstEffectUnderTheMouseShowsItsEyeAndLeavingHidesIt) {
  Hover(-280.0f, -175.0f);
  EXPECT_EQ(effects->GetHoveredEffect(), ShelfObject("spot_0.ispyeffect_0"));
  EXPECT_TRUE(Plays("spot_0.ispyeffect_0", "hog_eye_appear"));
  // Both under the mouse: the one collected first keeps its eye.
  Hover(-225.0f, -175.0f);
  EXPECT_EQ(effects->GetHoveredEffect(), ShelfObject("spot_0.ispyeffect_0"));
  EXPECT_FALSE(Plays("spot_1.ispyeffect_1", "hog_eye_appear"));
  // Onto the second alone: the first's eye goes, the second's comes.
  Hover(-170.0f, -175.0f);
  EXPECT_EQ(effects->GetHoveredEffect(), ShelfObject("spot_1.ispyeffect_1"));
  EXPECT_TRUE(Plays("spot_0.ispyeffect_0", "hog_eye_disappear"));
  EXPECT_TRUE(Plays("spot_1.ispyeffect_1", "hog_eye_appear"));
  // The plain effect is hit and animated through its "hog_effect".
  Hover(150.0f, -175.0f);
  EXPECT_EQ(effects->GetHoveredEffect(), ShelfObject("ispyeffect.hog_effect"));
  EXPECT_TRUE(Plays("ispyeffect.hog_effect", "hog_eye_appear"));
  EXPECT_TRUE(Plays("spot_1.ispyeffect_1", "hog_eye_disappear"));
  // One under a hidden parent is never hit.
  ShelfObject("veil")->SetVisible(false);
  Hover(350.0f, -175.0f);
  EXPECT_EQ(effects->GetHoveredEffect(), nullptr);
  EXPECT_TRUE(Plays("ispyeffect.hog_effect", "hog_eye_disappear"));
}

TEST_F(IspyEffectsManagerTest, EachEffectIsCollectedOnceAndOnlyThoseWithAnEmitterLoopMain) {
  const std::vector<cGameObject*> expected = {ShelfObject("spot_0.ispyeffect_0"), ShelfObject("spot_1.ispyeffect_1"),
                                              ShelfObject("veil.ispyeffect_2"), ShelfObject("ispyeffect.hog_effect")};
  EXPECT_EQ(effects->GetEffects(), expected);
  effects->CollectEffects(shelf->GetSceneRoot());
  EXPECT_EQ(effects->GetEffects(), expected);
  // Shown again: cleared and collected anew.
  shelf->Show();
  EXPECT_EQ(effects->GetEffects(), expected);

  for (cGameObject* effect : expected) {
    SetAnimationLoop(effect, "main", false);
    PlayAnimation(effect, "main");
  }
  effects->StartEffects();
  for (const char* path : {"spot_0.ispyeffect_0", "ispyeffect.hog_effect"})
    EXPECT_TRUE(ShelfObject(path)->GetAnimation().IsLooping("main")) << path;
  for (const char* path : {"spot_1.ispyeffect_1", "veil.ispyeffect_2"})
    EXPECT_FALSE(ShelfObject(path)->GetAnimation().IsLooping("main")) << path;
}

}  // namespace
