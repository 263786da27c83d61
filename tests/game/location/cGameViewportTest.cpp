// The game viewport: its own orthographic camera and viewport, one render
// entry for the parent's renderer, and its children drawn through its camera
// while everything after it keeps the scene camera and the depth test.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "GameTypesBench.h"
#include "graphics/cGraphics.h"
#include "location/cGameViewport.h"
#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

namespace {

using gametypestest::GameTypesBenchOptions;
using testsupport::cGameBench;

// The viewport scene under the scene camera, with the viewport shown.
class cGameViewportTest : public ::testing::Test {
 protected:
  void Start(bool pixels = false) {
    bench = std::make_unique<cGameBench>(GameTypesBenchOptions(pixels));
    ASSERT_TRUE(bench->Start());
    root = bench->LoadScene("viewport");
    ASSERT_NE(root, nullptr);
    viewport = dynamic_cast<cGameViewport*>(root->FindChild("viewport"));
    ASSERT_NE(viewport, nullptr);
    viewport->SetVisible(true);
  }

  std::unique_ptr<cGameBench> bench;
  cGameObject* root = nullptr;
  cGameViewport* viewport = nullptr;
};

TEST_F(cGameViewportTest, SetModeCentresAnOrthographicCameraOnTheOrigin) {
  ASSERT_NO_FATAL_FAILURE(Start());
  viewport->SetMode(640, 480);
  const platform::sRdViewport& port = viewport->GetViewport();
  EXPECT_EQ(port.x, 0u);
  EXPECT_EQ(port.y, 0u);
  EXPECT_EQ(port.width, 640u);
  EXPECT_EQ(port.height, 480u);
  const cMatrix4& projection = viewport->GetCamera().GetProjection();
  const cVector3 topRight = projection.TransformPoint({320, 240, 500});
  const cVector3 bottomLeft = projection.TransformPoint({-320, -240, 500});
  EXPECT_NEAR(topRight.x, 1.0f, 1e-5);
  EXPECT_NEAR(topRight.y, 1.0f, 1e-5);
  EXPECT_NEAR(bottomLeft.x, -1.0f, 1e-5);
  EXPECT_NEAR(bottomLeft.y, -1.0f, 1e-5);
  const float sceneFar = bench->Scene()->GetDefaultCamera()->GetView().GetFar();
  const cVector3 eye = viewport->GetCamera().GetViewMatrix().Inverted().GetTranslation();
  EXPECT_NEAR(eye.x, 0.0f, 1e-3);
  EXPECT_NEAR(eye.y, 0.0f, 1e-3);
  EXPECT_NEAR(eye.z, 200.0f - sceneFar, 1e-3);
}

TEST_F(cGameViewportTest, TheParentRendererSeesOneEntryForTheViewport) {
  ASSERT_NO_FATAL_FAILURE(Start());
  bench->Step();
  cRenderEntryList entries;
  cCameraView* camera = &bench->Scene()->GetDefaultCamera()->GetView();
  root->CollectRenderables(entries, camera);
  const auto count = [&](const char* name) {
    return std::count_if(entries.begin(), entries.end(), [&](const cRenderEntry& e) { return e.object->GetName() == name; });
  };
  EXPECT_EQ(count("viewport"), 1);
  EXPECT_EQ(count("red_child"), 0);
  EXPECT_EQ(count("after"), 1);
  // Its own list holds the children, with its own camera.
  ASSERT_EQ(viewport->GetEntries().size(), 1u);
  EXPECT_EQ(viewport->GetEntries()[0].object->GetName(), "red_child");
  EXPECT_EQ(viewport->GetEntries()[0].camera, &viewport->GetCamera());
}

// The scene camera looks at x 2000: through it the red child would be off
// screen and the green square at x 2200 lies 200 pixels right of the centre.
TEST_F(cGameViewportTest, ChildrenShowThroughTheOwnCameraAndLaterObjectsKeepTheScenes) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  viewport->SetMode(1024, 768);
  cMatrix4 eye = cMatrix4::Identity();
  eye.SetTranslation(2000.0f, 0.0f, -1800.0f);
  eye.LookAt(cVector3(2000.0f, 0.0f, 0.0f));
  bench->Scene()->GetDefaultCamera()->GetView().SetCameraMatrix(eye);
  cGraphics* graphics = cGraphics::Current();
  ASSERT_NE(graphics, nullptr);
  const bool depthBefore = graphics->GetZEnable();
  bench->Step();
  bench->Step();
  EXPECT_EQ(graphics->GetZEnable(), depthBefore);
  for (const auto& [x, y] : {std::pair{512, 384}, std::pair{509, 381}, std::pair{515, 387}}) {
    const testsupport::sRgb red = bench->Pixel(x, y);
    EXPECT_GT(red.r, 200) << x << "," << y;
    EXPECT_LT(red.g, 50) << x << "," << y;
  }
  const testsupport::sRgb green = bench->Pixel(712, 384);
  EXPECT_LT(green.r, 50);
  EXPECT_GT(green.g, 200);
  const testsupport::sRgb empty = bench->Pixel(900, 100);
  EXPECT_LT(empty.r, 50);
}

}  // namespace
