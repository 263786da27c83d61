// The frame counter's windows, the overlay's saved and restored states on
// the recording back end, and the frame-rate line on the OpenGL device.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "FontRenderTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cStatsOverlay.h"
#include "graphics/cTextRenderer.h"

namespace {

TEST(cFrameCounterTest, WindowsCloseAfterEachFullSecond) {
  cFrameCounter counter;
  counter.CountFrame();
  counter.Update(0.4f);
  counter.CountFrame();
  counter.Update(0.4f);
  EXPECT_EQ(counter.GetFramesPerSecond(), 0.0f);
  counter.CountFrame();
  counter.Update(0.4f);  // 1.2 s: three frames
  // The window closes at 1.2 s with the rate 3 / 1.2 = 2.5, measured over its real length. One
  // second is then taken off, and the remaining 0.2 s opens the next window.
  EXPECT_NEAR(counter.GetFramesPerSecond(), 3 / 1.2f, 1e-5f);
  EXPECT_NEAR(counter.GetWindowTime(), 0.2f, 1e-5f);
  EXPECT_EQ(counter.GetFrames(), 0);
  counter.CountFrame();
  counter.Update(0.4f);  // 0.6 s
  // Still 2.5: a rate stands until the next window closes.
  EXPECT_NEAR(counter.GetFramesPerSecond(), 3 / 1.2f, 1e-5f);
  counter.CountFrame();
  counter.Update(0.4f);  // the remainder makes this window a full second
  EXPECT_NEAR(counter.GetFramesPerSecond(), 2.0f, 1e-5f);
  EXPECT_NEAR(counter.GetWindowTime(), 0.0f, 1e-5f);
  // Frames of 0.4 s each (the first counted before any time passed).
  EXPECT_NEAR(counter.GetMaxFrameTime(), 0.4f, 1e-5f);
  // Would be 0 if the first frame had been taken as an interval.
  EXPECT_NEAR(counter.GetMinFrameTime(), 0.4f, 1e-5f);
}

class cStatsOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
  }
  void TearDown() override {
    // The singletons are destroyed while the recording set-up is still in place; the null factory
    // and display source then drop it for later tests.
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  cGraphicsTransforms transforms;
  cDirectXGraphics* graphics = nullptr;
};

TEST_F(cStatsOverlayTest, BeforeTheFirstSecondTheRateIsZero) {
  cStatsOverlay overlay(1024, 768, 1, 2000, cVector3(0, 0, 0));
  std::string line = overlay.FormatStats();
  // Searching backwards from position 0 can match at the start alone, so this tests how the line
  // begins.
  EXPECT_EQ(line.rfind("FPS=0.00 (", 0), 0u) << line;
  EXPECT_NE(line.find(" - 0.00), tri: "), std::string::npos) << line;
  EXPECT_EQ(overlay.GetTextArea().right, 1024);
  EXPECT_EQ(overlay.GetTextArea().bottom, 768);
}

TEST_F(cStatsOverlayTest, DrawLeavesDepthLightingAndTextAreaAsTheyWere) {
  cStatsOverlay overlay(1024, 768, 1, 2000, cVector3(0, 0, 0));
  // Both values are tried, with lighting opposite to depth, so a Draw that left a fixed state
  // behind would fail in one of the passes.
  for (bool on : {true, false}) {
    graphics->SetZEnable(on);
    graphics->SetLighting(!on);
    GetTextRenderer()->SetLayoutRect(sTextRect{1, 2, 3, 4});
    overlay.Draw();
    EXPECT_EQ(graphics->GetZEnable(), on);
    EXPECT_EQ(graphics->GetLighting(), !on);
    const sTextRect& r = GetTextRenderer()->GetLayoutRect();
    EXPECT_EQ(r.left + r.top + r.right + r.bottom, 10);
    EXPECT_EQ(r.right, 3);
  }
  // Draw counts a frame, and the loop drew twice.
  EXPECT_EQ(overlay.GetFrames(), 2);
}

// --- on the OpenGL device ------------------------------------------------

class cStatsOverlayRenderTest : public fonttest::FontRenderTest {
 protected:
  void SetUp() override { SetUpRender("stats-render-home", "statsrender"); }

};

TEST_F(cStatsOverlayRenderTest, FrameRateLineAppearsAtTheTopLeft) {
  ASSERT_TRUE(ready);
  graphics->BeginFrame();
  ASSERT_TRUE(graphics->CheckDevice());
  cStatsOverlay overlay(1024, 768, 1, 2000, cVector3(0, 0, 0));
  overlay.SetFont(1);
  overlay.Draw();
  // The box font draws only its dots here ("FPS=0.00 ..."): magenta.
  std::vector<uint8_t> px;
  ASSERT_TRUE(cGraphics::Device()->ReadPixels(0, 0, 0, 1024, 768, px));
  // Counts the magenta pixels in columns x0 to x1 and rows y0 to y1, the ends excluded. Red and
  // blue get the same limit, so the result does not depend on which of them comes first in a
  // pixel.
  auto lit = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = &px[(size_t(y) * 1024 + x) * 4];
        n += p[2] > 200 && p[0] > 200 && p[1] < 60;
      }
    return n;
  };
  // Rows counted from the top of the read-back picture.
  int topLeft = lit(0, 400, 0, 100), elsewhere = lit(0, 1024, 200, 768);
  EXPECT_GT(topLeft, 0);
  // Rows from 200 down must stay empty, which keeps the line out of the lower part of the picture.
  EXPECT_EQ(elsewhere, 0);
  graphics->EndFrame();
}

}  // namespace
