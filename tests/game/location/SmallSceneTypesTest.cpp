// The small location types: the cloud hidden in expert mode and the eye
// that follows the cursor.

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/SingletoneBase.h"
#include "foundation/cRay.h"
#include "hardcode/HcWitnessEye.h"
#include "gamepanel/IspyCloud.h"
#include "scene/cRenderEntry.h"
#include "scene/cSceneManager.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace {

TEST(IspyCloudTest, CollectsNothingInExpertModeAndDrawsAgainAfter) {
  testsupport::sBenchOptions options;
  options.profileCreator = &CreateGameProfile;
  testsupport::cGameBench bench(options);
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);

  IspyCloud cloud("cloud", nullptr);
  // Drawn whatever it holds, as a model would be.
  (new cGameObject("puff", &cloud))->GetProperties().SetFlag(ofAlwaysCollect, true);
  cloud.UpdateInheritedFlags(true, true);
  const auto collected = [&cloud] {
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    cloud.CollectRenderables(entries, camera);
    return entries.size();
  };
  const size_t shown = collected();
  ASSERT_GT(shown, 0u);
  profile->SetExpertMode(true);
  EXPECT_EQ(collected(), 0u);
  profile->SetExpertMode(false);
  EXPECT_EQ(collected(), shown);
}

class WitnessEyeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = GetSceneManager();
    parent = new cGameObject("face", manager->GetRoot());
    eye = new HcWitnessEye("eye", parent);
    eye->GetTransform().m_local.SetTranslationRow({100, 50, 0});
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }
  // The cursor at (x, y) in the parent's plane, looking down -z.
  void PointAt(float x, float y) {
    manager->SetPickRay(cRay({x, y, -1000}, {0, 0, 1}));
    parent->UpdateInheritedFlags(true, false);
    EXPECT_FALSE(eye->OnInput()) << "input is never consumed";
  }
  cSceneManager* manager = nullptr;
  cGameObject* parent = nullptr;
  HcWitnessEye* eye = nullptr;
};

TEST_F(WitnessEyeTest, ACursorStraightAheadGivesNoRotation) {
  PointAt(100, 50);
  const cMatrix4& m = eye->GetTransform().m_local;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], r == c ? 1.0f : 0.0f, 1e-6f) << r << c;
  EXPECT_EQ(m.GetTranslation().x, 100);
  EXPECT_EQ(m.GetTranslation().y, 50);
}

TEST_F(WitnessEyeTest, TheAnglesFollowTheCursorWithinTheirLimits) {
  eye->SetProperty("max_angle_x", "10");
  EXPECT_FLOAT_EQ(eye->GetMaxAngleX(), 0.17453292f);
  eye->SetProperty("distance_to_mouse", "100");
  // Far above: the tilt is clamped to 10 degrees.
  PointAt(100, 5050);
  cMatrix4 expected;
  expected.SetRotationX(0.17453292f);
  const cMatrix4& m = eye->GetTransform().m_local;
  EXPECT_NEAR(m.m[1][1], expected.m[1][1], 1e-6f);
  EXPECT_NEAR(m.m[1][2], expected.m[1][2], 1e-6f);
  // 20 to the right at distance 100: a turn of -asin(20 / sqrt(10400)), within 0.2.
  PointAt(120, 50);
  expected.SetRotationY(-std::asin(20.0f / std::sqrt(10400.0f)));
  EXPECT_NEAR(m.m[0][0], expected.m[0][0], 1e-5f);
  EXPECT_NEAR(m.m[0][2], expected.m[0][2], 1e-5f);
  EXPECT_EQ(m.GetTranslation().x, 100);
}

}  // namespace
