// Transforms, viewport and scissor against the recording device: what the
// device receives with the half-pixel offset and the letterbox.

#include <gtest/gtest.h>

#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "TransformsTestSupport.h"
#include "graphics/cGraphicsTransforms.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

// Runs the transforms on a graphics object whose device only records, with a fixed 1920 x 1080
// display. SetUp installs the device factory and the display source, and Create has to follow
// before a test uses the transforms or the recorder. Tests then pass matrices, viewports and
// scissor rectangles through T() and compare them with what the device received. TearDown destroys
// the singletons before it removes the two hooks. The orientation test needs no device and skips
// Create.
class cGraphicsTransformsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gfxtest::Screen() = sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  // Windowed 1024 x 768, or full screen 1024 x 768 kept in its aspect on the
  // 1920 x 1080 screen: game viewport 1440 x 1080 at letterbox (240, 0).
  cDirectXGraphics* Create(bool letterboxed) {
    // In the letterboxed case the height fills the screen, so the width is 1080 * 1024 / 768 =
    // 1440, and the 480 pixels left over give 240 on each side.
    cDirectXGraphics* g = GetGraphics();
    cVideoSettings s = g->GetSettings();
    s.window = !letterboxed;
    s.widescreen = letterboxed;
    EXPECT_TRUE(g->CreateDevice(s));
    // The fixture holds the transforms so that they live on after this function returns.
    ownTransforms = gfxtest::TransformsFor(g);
    if (!letterboxed) EXPECT_EQ(g->GetGameViewport().width, 1024u);
    return g;
  }

  // Reads the matrix back from the device, so the pixel offset is included, unlike in the matrix
  // that the caller passed.
  static cMatrix4 SentProjection() {
    cMatrix4 m;
    Recorder()->GetTransform(tsProjection, m.Data());
    return m;
  }
  static std::string Viewport(const sRdViewport& v) {
    char b[96];
    snprintf(b, sizeof b, "SetViewport(%u,%u,%u,%u,%g,%g)", v.x, v.y, v.width, v.height, v.minZ, v.maxZ);
    return b;
  }

  std::unique_ptr<cGraphicsTransforms> ownTransforms;
  cGraphicsTransforms& T() { return *GetGraphicsTransforms(); }
};

TEST_F(cGraphicsTransformsTest, PixelOffsetShiftsTheProjectionByHalfAPixelAndBack) {
  Create(false);
  T().SetPixelOffset(true);
  T().SetProjectionMatrix(cMatrix4::Identity());
  cMatrix4 p = SentProjection();
  // Clip space is 2 units wide, so half of one pixel in 1024 is 0.5 * 2 / 1024 = 1/1024. The y
  // shift has the opposite sign because clip space y points up.
  EXPECT_FLOAT_EQ(p.m[3][0], -1.0f / 1024.0f);
  EXPECT_FLOAT_EQ(p.m[3][1], 1.0f / 768.0f);
  EXPECT_FLOAT_EQ(p.m[0][0], 1.0f);

  cMatrix4 ortho;
  cMatrix4::Orthographic(ortho, 0, 1024, 0, 768, 1, 2000);
  T().SetProjectionMatrix(ortho);
  cMatrix4 on = SentProjection();
  // Toggling the flag must resend the projection by itself, as no new matrix is set here. The
  // orthographic matrix has a translation of its own, which has to survive the round trip.
  T().SetPixelOffset(false);
  EXPECT_NEAR(SentProjection().m[3][0], ortho.m[3][0], 1e-6);
  EXPECT_NEAR(SentProjection().m[3][1], ortho.m[3][1], 1e-6);
  T().SetPixelOffset(true);
  EXPECT_NEAR(SentProjection().m[3][0], on.m[3][0], 1e-6);
  EXPECT_NEAR(SentProjection().m[3][1], on.m[3][1], 1e-6);
  // Setting the same flag again changes nothing.
  Recorder()->ClearCalls();
  T().SetPixelOffset(true);
  EXPECT_EQ(Recorder()->Count("SetTransform"), 0);
}

TEST_F(cGraphicsTransformsTest, ViewportGetsTheLetterboxOnlyWhereItFits) {
  cDirectXGraphics* g = Create(true);
  ASSERT_EQ(g->GetLetterboxX(), 240);
  ASSERT_EQ(g->GetGameViewport().width, 1440u);
  // The offset is added while the result stays on the screen: 100 + 240 = 340 leaves room for a
  // width of 200, but 600 + 240 + 1440 passes 1920, so that x is sent as asked.
  struct {
    sRdViewport asked, sent;
  } cases[] = {
      {{0, 0, 1440, 1080, 0, 1}, {240, 0, 1440, 1080, 0, 1}},
      {{100, 10, 200, 100, 0, 1}, {340, 10, 200, 100, 0, 1}},
      {{600, 0, 1440, 1080, 0, 1}, {600, 0, 1440, 1080, 0, 1}},  // would stick out on x
  };
  for (const auto& c : cases) {
    Recorder()->ClearCalls();
    T().SetViewport(c.asked);
    EXPECT_TRUE(Recorder()->Has(Viewport(c.sent))) << Viewport(c.asked);
    // The remembered viewport is the requested one, without the letterbox offset.
    EXPECT_EQ(T().GetLastViewport().x, c.asked.x);
  }
  sRdViewport screen = T().GetScreenViewport();
  EXPECT_EQ(screen.x, 240u);
  EXPECT_EQ(screen.width, 1440u);
}

TEST_F(cGraphicsTransformsTest, ScissorIsClampedToTheTargetThenLetterboxed) {
  cDirectXGraphics* g = Create(true);
  // Nothing is sent while the scissor test is off.
  g->SetScissorTest(false);
  Recorder()->ClearCalls();
  T().SetScissorRect(sRdRect{1, 2, 3, 4});
  EXPECT_EQ(Recorder()->Count("SetScissorRect"), 0);

  g->SetScissorTest(true);
  // Clamping to 1920 x 1080 comes first and turns the rectangle into (0, 0, 1920, 700). The 240 is
  // added to left and right afterwards, which is why the right edge reads 2160.
  T().SetScissorRect(sRdRect{-50, -5, 5000, 700});
  EXPECT_TRUE(Recorder()->Has("SetScissorRect(240,0,2160,700)"));
  T().SetScissorRect(sRdRect{10, 20, 30, 40});
  EXPECT_TRUE(Recorder()->Has("SetScissorRect(250,20,270,40)"));
}

TEST_F(cGraphicsTransformsTest, ProductsAreCachedUntilAnInputChanges) {
  Create(false);
  cMatrix4 world, view;
  world.SetTranslation(1, 2, 3);
  view.SetTranslation(0, 0, 10);
  T().SetWorldMatrix(world);
  T().SetViewMatrix(view);
  T().SetProjectionMatrix(cMatrix4::Identity());
  cMatrix4 wvp = T().GetWorldViewProjection();
  // The count is taken after the first product, so the checks depend on the difference and not on
  // how many products were computed before.
  int computed = T().GetWvpComputeCount();
  EXPECT_EQ(T().GetWorldViewProjection(), wvp);
  EXPECT_EQ(T().GetWvpComputeCount(), computed);
  EXPECT_FLOAT_EQ(wvp.m[3][2], 13.0f);

  view.SetTranslation(0, 0, 20);
  T().SetViewMatrix(view);
  // The z translations add up: 3 from the world and 20 from the new view.
  EXPECT_FLOAT_EQ(T().GetWorldViewProjection().m[3][2], 23.0f);
  EXPECT_EQ(T().GetWvpComputeCount(), computed + 1);
  // The view-projection alone leaves the world product to be redone.
  T().SetViewMatrix(cMatrix4::Identity());
  EXPECT_FLOAT_EQ(T().GetViewProjection().m[3][2], 0.0f);
  // Only the world's 3 is left. If reading the view-projection also marked the full product as
  // current, the old 23 would come back here.
  EXPECT_FLOAT_EQ(T().GetWorldViewProjection().m[3][2], 3.0f);
}

TEST_F(cGraphicsTransformsTest, OrientationStateStaysIdentity) {
  cScreenOrientation o;
  o.Set(4, true);
  EXPECT_EQ(o.GetOrientation(), 4);
  EXPECT_TRUE(o.IsRenderTarget());
  // Orientation and target flag are stored, but neither matrix follows them.
  EXPECT_EQ(o.GetProjectionMatrix(), cMatrix4::Identity());
  EXPECT_EQ(o.GetRenderTextureMatrix(), cMatrix4::Identity());
  EXPECT_TRUE(o.CanSwitch(1, 8));
}

}  // namespace
