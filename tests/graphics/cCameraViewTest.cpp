// Camera views: projection placement, applying to the device, scissor boxes
// and picking rays.

#include <gtest/gtest.h>

#include <cstdio>

#include "support/GraphicsTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "TransformsTestSupport.h"
#include "graphics/cGraphicsTransforms.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

class cCameraViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfxtest::Screen() = sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    // Stays null when the graphics object carries the transforms itself; otherwise the fixture
    // owns a standalone set. As a member it outlives TearDown and goes only with the fixture.
    ownTransforms = gfxtest::TransformsFor(graphics);
  }
  void TearDown() override {
    // The views are locals of the test bodies and are already gone when TearDown runs, so the
    // current view must not carry over into the next test.
    cCameraView::ForgetCurrent();
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  std::unique_ptr<cGraphicsTransforms> ownTransforms;
  cGraphicsTransforms& T() { return *GetGraphicsTransforms(); }
  cDirectXGraphics* graphics = nullptr;
};

TEST_F(cCameraViewTest, OrthoPutsTheOriginInTheLowerLeftCorner) {
  cCameraView view;
  view.SetOrtho(0, 0, 1024, 768, 1, 2000);
  cMatrix4 camera;
  camera.SetTranslation(0, 0, -1000);  // the world sits 1000 units ahead
  view.SetCameraMatrix(camera);
  // View x runs from 0 to 1024 and y from 0 to 768, so the world origin falls on -1, -1. It lies
  // 1000 units ahead of the camera, and depth runs from near 1 to far 2000: (1000 - 1) / (2000 -
  // 1) = 999 / 1999.
  cVector3 p = cMatrix4::TransformCoord(cVector3(0, 0, 0), view.GetViewMatrix() * view.GetProjection());
  EXPECT_NEAR(p.x, -1.0f, 1e-6);
  EXPECT_NEAR(p.y, -1.0f, 1e-6);
  EXPECT_NEAR(p.z, 999.0f / 1999.0f, 1e-6);
  EXPECT_FLOAT_EQ(view.GetFar(), 2000.0f);
  // The frustum takes the point in; a point behind the camera stays out.
  EXPECT_TRUE(view.GetFrustum().IsBoxVisible(cBox3(cVector3(1, 1, 1), cVector3(2, 2, 2))));
  // The camera stands at z -1000, so this box lies 100 to 200 units behind it.
  EXPECT_FALSE(view.GetFrustum().IsBoxVisible(cBox3(cVector3(1, 1, -1200), cVector3(2, 2, -1100))));
}

TEST_F(cCameraViewTest, PickRayThroughTheCentreLooksAlongZ) {
  cCameraView view;
  view.SetCameraMatrix(cMatrix4::Identity());
  view.SetOrtho(-512, -384, 1024, 768, 1, 2000);
  // The volume is centred on the axis, so pixel 512, 384 is its middle. The ray starts on the near
  // plane at z 1, and its direction is not normalised: it spans near to far, 2000 - 1 = 1999.
  cRay ray = view.GetPickRay(512, 384, cMatrix4::Identity());
  EXPECT_NEAR(ray.origin.x, 0.0f, 1e-3);
  EXPECT_NEAR(ray.origin.y, 0.0f, 1e-3);
  EXPECT_NEAR(ray.origin.z, 1.0f, 1e-3);
  EXPECT_NEAR(ray.direction.x, 0.0f, 1e-3);
  EXPECT_NEAR(ray.direction.y, 0.0f, 1e-3);
  EXPECT_NEAR(ray.direction.z, 1999.0f, 1e-2);
  // The top-left pixel maps to the top-left corner.
  cRay corner = view.GetPickRay(0, 0, cMatrix4::Identity());
  // Screen y grows downwards and view y upwards, so row 0 maps to the top edge, -384 + 768 = 384.
  EXPECT_NEAR(corner.origin.x, -512.0f, 1e-2);
  EXPECT_NEAR(corner.origin.y, 384.0f, 1e-2);
}

TEST_F(cCameraViewTest, ApplySendsTheViewportOnlyWhenItChanges) {
  cCameraView view;
  view.SetCameraMatrix(cMatrix4::Identity());
  view.SetOrtho(0, 0, 1024, 768, 1, 2000);
  view.SetViewport(10, 20, 100, 50, 0, 1);
  // Drops what was recorded before, so the counts below hold only what Apply sends.
  Recorder()->ClearCalls();
  view.Apply();
  view.Apply();
  EXPECT_EQ(Recorder()->Count("SetViewport"), 1);
  EXPECT_TRUE(Recorder()->Has("SetViewport(10,20,100,50,0,1)"));
  EXPECT_EQ(cCameraView::GetCurrent(), &view);
  // Going back to the game viewport is a change and is sent once. The second Apply adds nothing,
  // which makes two calls in the whole test.
  view.ResetViewport();
  view.Apply();
  view.Apply();
  EXPECT_TRUE(Recorder()->Has("SetViewport(0,0,1024,768,0,1)"));
  EXPECT_EQ(Recorder()->Count("SetViewport"), 2);

  // The first argument is the depth test value, the second switches the override on.
  view.SetDepthOverride(false, true);
  view.Apply();
  EXPECT_FALSE(graphics->GetZEnable());
}

TEST_F(cCameraViewTest, ScissorBoxBehindTheCameraStillGivesAClampedRectangle) {
  cCameraView view;
  view.SetCameraMatrix(cMatrix4::Identity());
  view.SetPerspective(60, 0.75f, 1, 100);
  // The box reaches from z -5 to 10, across the camera plane, where a perspective division gives
  // no usable corner positions. The test therefore asks only for an ordered rectangle inside the
  // 1024 x 768 game viewport, sent exactly once.
  view.SetScissorBox(true, cBox3(cVector3(-1, -1, -5), cVector3(1, 1, 10)));
  Recorder()->ClearCalls();
  view.Apply();
  EXPECT_TRUE(graphics->GetScissorTest());
  const sRdRect& r = view.GetScissorRect();
  EXPECT_LE(r.left, r.right);
  int sent = 0;
  for (const auto& c : Recorder()->Calls()) {
    int l, t, rr, b;
    // All four numbers are converted only for a scissor call; other recorded calls are skipped.
    if (sscanf(c.c_str(), "SetScissorRect(%d,%d,%d,%d)", &l, &t, &rr, &b) != 4) continue;
    ++sent;
    EXPECT_GE(l, 0);
    EXPECT_LE(rr, 1024);
    EXPECT_GE(t, 0);
    EXPECT_LE(b, 768);
  }
  EXPECT_EQ(sent, 1);
}

TEST_F(cCameraViewTest, ScissorBoxInFrontMapsToItsScreenRectangle) {
  cCameraView view;
  view.SetCameraMatrix(cMatrix4::Identity());
  view.SetOrtho(0, 0, 1024, 768, 0, 10);
  view.Apply();  // the last viewport is the game viewport
  view.SetScissorBox(true, cBox3(cVector3(100, 68, 1), cVector3(200, 168, 2)));
  view.Apply();
  // One unit is one pixel here, so x stays 100 to 200. The y axis is turned over: top is 768 - 168
  // = 600 and bottom is 768 - 68 = 700.
  EXPECT_TRUE(Recorder()->Has("SetScissorRect(100,600,200,700)"));
}

TEST_F(cCameraViewTest, AssignCopiesTheWholeView) {
  cCameraView a, b;
  cMatrix4 camera;
  camera.SetTranslation(3, 4, 5);
  a.SetCameraMatrix(camera);
  a.SetPerspective(45, 1, 1, 500);
  a.SetViewport(1, 2, 3, 4, 0, 1);
  a.SetScissorBox(true, cBox3(cVector3(0, 0, 0), cVector3(1, 1, 1)));
  a.SetScissorRect(true, sRdRect{5, 6, 7, 8});
  a.SetDepthOverride(false, true);
  // Shows that the two views differ beforehand, so the equality after Assign means something.
  EXPECT_FALSE(b == a);
  b.Assign(a);
  EXPECT_TRUE(b == a);
  EXPECT_FLOAT_EQ(b.GetFar(), 500.0f);
  EXPECT_EQ(b.GetScissorRect().bottom, 8);
  b.Apply();
  EXPECT_EQ(cCameraView::GetCurrent(), &b) << "the copy is a view of its own";
}

// Differs from the identity in a single element, enough to set a matrix apart from the baseline of
// the test below.
cMatrix4 Doubled() {
  cMatrix4 m = cMatrix4::Identity();
  m.m[0][0] = 2.0f;
  return m;
}

// Equality must see every field, or an incomplete copy would pass as whole.
// Each change touches one field only.
TEST_F(cCameraViewTest, ViewsDifferingInOneFieldAreUnequal) {
  using Change = void (*)(cCameraView&);
  const std::pair<const char*, Change> changes[] = {
      {"view", [](cCameraView& v) { v.SetViewMatrix(Doubled()); }},
      {"frustum",
       [](cCameraView& v) {
         // The second call puts the view matrix back to the baseline, so what still differs is
         // what SetCameraMatrix derived from the doubled matrix.
         v.SetCameraMatrix(Doubled());
         v.SetViewMatrix(cMatrix4::Identity());
       }},
      {"projection", [](cCameraView& v) { v.SetProjectionMatrix(Doubled()); }},
      {"far",
       [](cCameraView& v) {
         // SetPerspective changes the projection along with the far distance. Setting the
         // projection and the camera matrix again as in the baseline leaves only far 10 against
         // 2000.
         v.SetPerspective(90, 1, 1, 10);
         v.SetProjectionMatrix(cMatrix4::Identity());
         v.SetCameraMatrix(cMatrix4::Identity());
       }},
      {"viewport",
       [](cCameraView& v) {
         // After the reset the view no longer uses its own viewport, but the stored 8 x 8 one
         // remains and must still count.
         v.SetViewport(0, 0, 8, 8, 0, 1);
         v.ResetViewport();
       }},
      {"use own viewport",
       [](cCameraView& v) {
         // Sets the stored viewport to its own values, so only the switch to using it changes.
         const sRdViewport o = v.GetOwnViewport();
         v.SetViewport(o.x, o.y, o.width, o.height, o.minZ, o.maxZ);
       }},
      {"scissor rectangle", [](cCameraView& v) { v.SetScissorRect(false, sRdRect{0, 0, 1, 1}); }},
      {"scissor on", [](cCameraView& v) { v.SetScissorRect(true, sRdRect{}); }},
      {"scissor from box", [](cCameraView& v) { v.SetScissorBox(false, cBox3()); }},
      {"scissor box",
       [](cCameraView& v) {
         // The second call leaves box mode again and restores the empty rectangle; the stored box
         // stays behind as the difference.
         v.SetScissorBox(false, cBox3(cVector3(0, 0, 0), cVector3(1, 1, 1)));
         v.SetScissorRect(false, sRdRect{});
       }},
      {"depth value", [](cCameraView& v) { v.SetDepthOverride(false, false); }},
      {"depth override", [](cCameraView& v) { v.SetDepthOverride(true, true); }},
  };
  for (const auto& [name, change] : changes) {
    cCameraView a;
    a.SetPerspective(90, 1, 1, 2000);
    a.SetProjectionMatrix(cMatrix4::Identity());
    a.SetCameraMatrix(cMatrix4::Identity());
    cCameraView b(a);
    // Checked before the change, so that the inequality afterwards can come only from that change.
    EXPECT_TRUE(a == b) << name;
    change(b);
    EXPECT_FALSE(a == b) << name;
  }
}

}  // namespace
