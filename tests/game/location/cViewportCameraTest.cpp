// The location camera as the location form sets it up: a 1024 x 768 view
// shown in equal bounds, jumps, linear moves, zoom-curve moves, bounds
// changes and the matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "location/cViewportCamera.h"

namespace {

// Drives the location camera through jumps, timed moves and bounds changes, and compares its zoom,
// position and matrices with values worked out by hand. The tests build their own camera, so no
// state passes between them. Timed moves advance only through Update, and the step of 0.25 s is
// exact in binary, so counting updates measures a duration without rounding. An update shows the
// time elapsed before it, which makes a move of n steps take n + 1 updates.
constexpr float kCameraDt = 0.25f;
const std::vector<cLinearCurve::sPoint> kZoomCurve = {{0, 1.0f}, {0.5f, 1.7f}, {0.9f, 1.9f}, {1.5f, 2.0f}};

cViewportCamera MakeLocationCamera() {
  cViewportCamera camera;
  const cBox3 area({-512, -384, 0}, {512, 384, 1});
  camera.SetBounds(area);
  camera.Setup(area, cMatrix4::Identity());
  return camera;
}

// Updates until the move ends; the number of updates it took.
int UpdatesUntilStill(cViewportCamera& camera) {
  int updates = 0;
  // The cap turns a move that never ends into a wrong count of 100 instead of a hanging test.
  while (camera.IsMoving() && updates < 100) {
    camera.Update(kCameraDt);
    ++updates;
  }
  return updates;
}

TEST(cViewportCameraTest, SetupWithEqualBoundsShowsTheWholeView) {
  cViewportCamera camera = MakeLocationCamera();
  EXPECT_FLOAT_EQ(camera.GetScale(), 1.0f);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 1.0f);
  EXPECT_FLOAT_EQ(camera.GetPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, 0.0f);
}

// At zoom 1.5 the right limit is 512 - 341.33 = 170.67. At 0.8 half the visible width is 640, so
// the limits become 128 on the left and -128 on the right, and the left one wins. The z of 7
// passed in is dropped.
TEST(cViewportCameraTest, AJumpKeepsTheVisibleAreaInsideTheView) {
  const struct {
    float zoom, x;
  } cases[] = {
      {1.5f, 170.66667f},  // half the visible width is 341.33
      {0.8f, 128.0f},      // wider than the view: the limits cross
      {1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    cViewportCamera camera = MakeLocationCamera();
    camera.MoveTo({500, 0, 7}, c.zoom, false);
    EXPECT_NEAR(camera.GetPosition().x, c.x, 1e-3) << c.zoom;
    EXPECT_FLOAT_EQ(camera.GetPosition().z, 0.0f);
    EXPECT_FLOAT_EQ(camera.GetZoom(), c.zoom);
    EXPECT_FALSE(camera.IsMoving());
  }
}

TEST(cViewportCameraTest, AnAnimatedMoveArrivesOneUpdateAfterItsDuration) {
  cViewportCamera camera = MakeLocationCamera();
  camera.MoveTo({100, 50, 0}, 1.5f, true);
  // The four updates show 0, 0.25, 0.5 and 0.75 of the default 1 s, so the target first appears on
  // the fifth.
  for (int i = 0; i < 4; ++i) camera.Update(kCameraDt);
  EXPECT_TRUE(camera.IsMoving());
  EXPECT_LT(camera.GetZoom(), 1.5f);
  camera.Update(kCameraDt);
  EXPECT_FALSE(camera.IsMoving());
  EXPECT_FLOAT_EQ(camera.GetZoom(), 1.5f);
  EXPECT_FLOAT_EQ(camera.GetPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, 50.0f);
}

TEST(cViewportCameraTest, AZoomCurveMoveTravelsAsFarAsTheZoomAndSetsTheDuration) {
  cViewportCamera camera = MakeLocationCamera();
  camera.FollowPath({100, 60, 0}, kZoomCurve);
  camera.Update(kCameraDt);
  camera.Update(kCameraDt);
  camera.Update(kCameraDt);  // elapsed 0.5
  EXPECT_NEAR(camera.GetZoom(), 1.7f, 1e-5);
  // Progress follows the zoom, not the time: (1.7 - 1) / (2 - 1) = 0.7 of the way gives x = 70 and
  // y = 42, though only a third of the 1.5 s has passed.
  EXPECT_NEAR(camera.GetPosition().x, 70.0f, 1e-3);
  EXPECT_NEAR(camera.GetPosition().y, 42.0f, 1e-3);
  // The curve's last point sets 1.5 s, that is six steps of 0.25 s plus the update that shows the
  // end.
  EXPECT_EQ(3 + UpdatesUntilStill(camera), 7);
  EXPECT_FLOAT_EQ(camera.GetZoom(), 2.0f);
  EXPECT_FLOAT_EQ(camera.GetPosition().x, 100.0f);
  // The next linear move keeps the curve's 1.5 s.
  camera.MoveTo({0, 0, 0}, 1.0f, true);
  EXPECT_EQ(UpdatesUntilStill(camera), 7);
}

TEST(cViewportCameraTest, ACurveEndingAtTheStartZoomStillReachesItsTarget) {
  cViewportCamera camera = MakeLocationCamera();
  camera.MoveTo({0, 0, 0}, 2.0f, false);
  // Start and end zoom are both 2, so the share of the zoom change would be a division by zero;
  // the position goes by time here, and the loop below checks that no matrix element became
  // infinite or NaN.
  camera.FollowPath({100, 60, 0}, {{0, 2.0f}, {0.5f, 2.5f}, {1.0f, 2.0f}});
  camera.Update(kCameraDt);
  camera.Update(kCameraDt);  // elapsed 0.25 of 1: a quarter of the way
  EXPECT_NEAR(camera.GetPosition().x, 25.0f, 1e-3);
  UpdatesUntilStill(camera);
  EXPECT_FLOAT_EQ(camera.GetPosition().x, 100.0f);
  EXPECT_FLOAT_EQ(camera.GetPosition().y, 60.0f);
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(std::isfinite(camera.GetViewMatrix().Data()[i])) << i;
    EXPECT_TRUE(std::isfinite(camera.GetInverseViewMatrix().Data()[i])) << i;
  }
}

TEST(cViewportCameraTest, AnEmptyCurveStartsNoMove) {
  cViewportCamera camera = MakeLocationCamera();
  camera.FollowPath({100, 60, 0}, {});
  EXPECT_FALSE(camera.IsMoving());
  // The default duration stays, so an ignored curve does not affect a later move.
  EXPECT_FLOAT_EQ(camera.GetDuration(), 1.0f);
}

TEST(cViewportCameraTest, HalvingTheBoundsDoublesTheZoomWithinTheLimits) {
  cViewportCamera camera = MakeLocationCamera();
  camera.SetBounds(cBox3({-256, -192, 0}, {256, 192, 1}));
  EXPECT_NEAR(camera.GetZoom(), 1.484375f, 1e-5);  // 480 x 1.5833334 / 512, not 2
  // The scale is the plain ratio of widths, 512 / 1024, and is not held back by the limit that
  // stops the zoom short of 2.
  EXPECT_FLOAT_EQ(camera.GetScale(), 0.5f);
}

TEST(cViewportCameraTest, TheViewMatrixShowsThePositionAtTheBoundsCentre) {
  cViewportCamera camera;
  const cBox3 bounds({100, 50, 0}, {612, 434, 1});
  camera.SetBounds(bounds);
  camera.Setup(cBox3({-512, -384, 0}, {512, 384, 1}), cMatrix4::Identity());
  camera.MoveTo({200, -100, 0}, 1.5f, false);
  camera.Update(kCameraDt);
  // The bounds are off the origin, with their centre at (356, 242), so a matrix that left out
  // their offset would fail here.
  const cVector3 shown = camera.GetViewMatrix().TransformPoint(camera.GetPosition());
  EXPECT_NEAR(shown.x, bounds.Center().x, 1e-3);
  EXPECT_NEAR(shown.y, bounds.Center().y, 1e-3);
  const cMatrix4 product = camera.GetViewMatrix() * camera.GetInverseViewMatrix();
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-5);
}

}  // namespace
