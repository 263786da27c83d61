// The morphing collectible: its cross-fades through the frames, the found
// count that survives a rebuilt location, a find through the location's
// logic, and no frames at all.

#include "hardcode/MorphingObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../location/GameTypesBench.h"
#include "foundation/TextEncoding.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/ObjectTreeUtils.h"
#include "resources/cResourceManager.h"
#include "scene/cTextComponent.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

// Steps a collectible whose child frames fade into each other, and checks the found count it keeps
// in the profile, how a location's logic passes it a press, and the window that shows the count.
// The fixture starts a bench with a player, since the count is a profile variable. Fades are
// driven by direct Update calls with a fixed step, so times can be compared closely. The location
// test builds its own bench, because it also needs location data.
class MorphingObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::sBenchOptions options = gametypestest::GameTypesBenchOptions();
    options.profileCreator = &CreateGameProfile;
    bench = std::make_unique<testsupport::cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    profile = bench->StartGamePlayer();
    ASSERT_NE(profile, nullptr);
  }
  // A collectible of `count` frames, each hit on x and y 0..100.
  MorphingObject* Make(int count) {
    auto* object = new MorphingObject("collectible", bench->Scene()->GetDefaultCamera());
    for (int i = 0; i < count; ++i) {
      auto* frame = new cGameObject("frame_" + std::to_string(i), object);
      frame->SetProperty("collision", "game_types.lamp");
    }
    // Called after the frames are added, as they are the children the object fades between.
    object->OnLoaded();
    return object;
  }
  static float Alpha(MorphingObject* object, int frame) {
    return object->GetChildren()[frame]->GetTransform().m_color.a;
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  cGameProfile* profile = nullptr;
};

TEST_F(MorphingObjectTest, ThreeFramesCrossFadeInTurnOneSecondEveryThreeAndAHalf) {
  MorphingObject* object = Make(3);
  EXPECT_LE(std::fabs(object->GetTimer()), 1.75f) << "a random offset";
  EXPECT_EQ(Alpha(object, 0), 1.0f);
  EXPECT_EQ(Alpha(object, 1), 0.0f);
  const float dt = 0.05f;
  // Seconds until the first morph starts.
  float t = 0;
  while (object->GetCurrent() == 0 && t < 10) object->Update(dt), t += dt;
  // The offset moves the first morph up to 1.75 s either way, so it starts between 1.75 and 5.25
  // s, give or take one step.
  EXPECT_NEAR(t, 3.5f - 0.0f, 1.75f + dt);
  // Half way through the cross-fade.
  for (int i = 0; i < 10; ++i) object->Update(dt);
  // Ten steps of 0.05 s are half of the one-second fade; the tolerance covers a single step.
  EXPECT_NEAR(Alpha(object, 0), 0.5f, 0.06f);
  EXPECT_NEAR(Alpha(object, 1), 0.5f, 0.06f);
  // Frame 1 is already current here, because the current frame changes when a morph starts and not
  // when it ends.
  std::vector<int> seen{0, 1};
  float since = 0;
  int last = 1;
  std::vector<float> gaps;
  while (seen.size() < 4) {
    object->Update(dt);
    since += dt;
    if (object->GetCurrent() != last) {
      last = object->GetCurrent();
      seen.push_back(last);
      gaps.push_back(since);
      since = 0;
    }
  }
  // After the last frame the turn goes back to frame 0.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
  // The rest of the fade (0.5 s) and 3.5 s, then the whole fade and 3.5 s.
  EXPECT_NEAR(gaps[0], 4.0f, 2 * dt);
  // Measured from one start to the next: 1 s of fade and 3.5 s of rest.
  EXPECT_NEAR(gaps[1], 4.5f, 2 * dt);
}

TEST_F(MorphingObjectTest, NoFramesNeverMorphsNorIsHit) {
  MorphingObject* object = Make(0);
  // 200 steps of 0.05 s are 10 s, well beyond the latest first morph of an object with frames.
  for (int i = 0; i < 200; ++i) object->Update(0.05f);
  EXPECT_EQ(object->GetCurrent(), 0);
  EXPECT_FALSE(object->IsMouseOver());
}

TEST_F(MorphingObjectTest, TheFoundCountStartsAtZeroOnlyWhenEmpty) {
  Make(1);
  EXPECT_EQ(profile->GetVariable(MorphingObject::kFoundVariable), "0");
  // GetVariable gives a reference, so the assignment changes the profile itself.
  profile->GetVariable(MorphingObject::kFoundVariable) = "3";
  Make(1);
  EXPECT_EQ(profile->GetVariable(MorphingObject::kFoundVariable), "3") << "a rebuilt location keeps it";
}

// In a location the collectible is a puzzle of the location's logic, which
// hands it the press only when nothing nearer is under the mouse.
TEST(MorphingInLocationTest, TheLogicHandsItAPressOnlyWhenNearestAndItIsFoundOnce) {
  testsupport::cGameBench bench(testsupport::GamePlayerOptions({"location/data", "gametypes/data"}));
  ASSERT_TRUE(bench.Start());
  cLocationForm* room = bench.EnterLocation("room");
  ASSERT_NE(room, nullptr);
  auto* object = new MorphingObject("collectible", room);
  for (int i = 0; i < 3; ++i) {
    auto* frame = new cGameObject("frame_" + std::to_string(i), object);
    frame->SetProperty("collision", "game_types.lamp");
  }
  object->OnLoaded();
  ASSERT_FALSE(room->GetLogic().GetPuzzles().empty());
  // Once loaded, the collectible stands last among the logic's puzzles.
  EXPECT_EQ(room->GetLogic().GetPuzzles().back(), object);
  // A clickable in front of it (z -5 against the collectible's 0).
  auto* cover = new cGameObject("cover", room);
  cover->SetProperty("collision", "game_types.lamp");
  cover->GetTransform().m_local.m[3][2] = -5.0f;
  // The matrix was written directly, so the world transform must be marked stale by hand, or the
  // cover would still count at its old depth.
  cover->GetTransform().m_worldDirty = true;
  SetClickEnable(cover, true);
  room->GetLogic().AddClickable(cover);
  cGameProfile* profile = GetCurrentGameProfile();
  // The middle of the 0..100 hit area that the cover and the frames share, so depth alone decides
  // who gets the press.
  const testsupport::sScreenPoint point = gametypestest::GameTypesPixelOf(50, 50);
  bench.MoveMouse(point);
  bench.Run(0.1);
  bench.Click(point.x, point.y);
  EXPECT_EQ(profile->GetVariable(MorphingObject::kFoundVariable), "0") << "behind a nearer object";

  cover->SetVisible(false);
  // The mouse has not moved, so the logic needs updates without the cover before the click can
  // reach the collectible.
  bench.Run(0.1);
  bench.Click(point.x, point.y);
  EXPECT_EQ(profile->GetVariable(MorphingObject::kFoundVariable), "1");
  std::string clickable;
  object->GetProperty("click_enable", clickable);
  EXPECT_EQ(clickable, "false") << "it cannot be clicked again";
  bench.Click(point.x, point.y);
  EXPECT_EQ(profile->GetVariable(MorphingObject::kFoundVariable), "1");
}

TEST_F(MorphingObjectTest, TheWindowShowsTheCountAndHidesAfterFourSecondsOrAClick) {
  cSceneResource* scene = cSceneResource::Find(MorphingObject::kWindowName);
  ASSERT_NE(scene, nullptr);
  auto* window = new MorphWindow(MorphingObject::kWindowName, bench->Scene()->GetDefaultCamera());
  window->Load(*scene->GetRootNode());
  // Gives back the reference Find took; it must wait until Load has read the node tree.
  cResourceManager::ReleaseResource(scene);
  window->OnLoaded();
  window->SetFoundCount(2);
  window->Show();
  auto* shown = dynamic_cast<cTextComponent*>(window->FindChildByPath("window/text")->GetComponent());
  ASSERT_NE(shown, nullptr);
  std::string text;
  WideToUtf8(shown->GetText(), text);
  // The spaces keep the 2 from matching a digit inside another number.
  EXPECT_NE(text.find(" 2 "), std::string::npos) << text;
  EXPECT_NE(text.find(" 36 "), std::string::npos) << text;
  // The working state is selected directly, so the four seconds are counted from here: 3.9 s is
  // too short, 4.1 s is enough.
  window->SelectState(gfsWorking);
  window->Update(3.9f);
  EXPECT_EQ(window->GetState(), gfsWorking);
  window->Update(0.2f);
  // At or past the disappearing state, since the update may already have moved on from it.
  EXPECT_GE(window->GetState(), gfsDisappear);
  // Shown again, a click closes it.
  window->Show();
  window->SelectState(gfsWorking);
  // No update with a long time step comes before this check, so the click and not the four seconds
  // closes the window.
  bench->Click(gametypestest::GameTypesPixelOf(0, 0));
  EXPECT_GE(window->GetState(), gfsDisappear);
}

}  // namespace
