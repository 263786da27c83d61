/*
 * Checks the arithmetic that turns a requested video mode and a description of the screen into a
 * window position, a game viewport, letterbox bars and present parameters. Each test fills the
 * plain input structures through two small helpers, calls the function under test and compares the
 * result with numbers worked out by hand. The present parameters are built from the computed
 * display mode, so that step comes second. No device or window is created here.
 */
#include <gtest/gtest.h>

#include "graphics/GraphicsVideoMode.h"

namespace {

// Orientation is not a parameter and keeps its default; the window test sets it afterwards for its
// portrait case.
sVideoModeInputs Inputs(int32_t screenW, int32_t screenH, platform::sRdRect work, bool windowed, bool stretch) {
  sVideoModeInputs in;
  in.screenWidth = screenW;
  in.screenHeight = screenH;
  in.workArea = work;
  in.windowed = windowed;
  in.stretch = stretch;
  return in;
}

cVideoSettings Mode(int32_t w, int32_t h) {
  cVideoSettings s;
  s.width = w;
  s.height = h;
  return s;
}

// The window is centred in the work area: (1280 - 1024) / 2 = 128 and (1000 - 768) / 2 = 116. A
// mode that reaches a side of the area shrinks to three quarters of that side and keeps its
// aspect: height 700 gives 525, and the width follows as 700. Halves are cut off, so (700 - 525) /
// 2 gives 87. In the portrait case 1000 x 1300 at (10, 30) counts as 1300 x 1000 at (30, 10), so x
// is 30 + 138 = 168.
TEST(GraphicsVideoModeTest, WindowedModesFitTheWorkArea) {
  struct sCase {
    platform::sRdRect work;
    int orientation;
    int32_t x, y, width, height;
  } cases[] = {
      {{0, 0, 1280, 1000}, 0, 128, 116, 1024, 768},       // fits: centred
      {{50, 20, 1330, 1020}, 0, 178, 136, 1024, 768},     // offsets of the work area count
      {{0, 0, 1024, 738}, 0, 128, 81, 768, 576},          // width reached: three quarters
      {{0, 0, 1024, 768}, 0, 128, 96, 768, 576},          // the offscreen desktop
      {{0, 0, 1400, 700}, 0, 350, 87, 700, 525},          // height reached
      {{10, 30, 1010, 1330}, 4, 168, 126, 1024, 768},     // portrait swaps sides and origin
  };
  for (const auto& c : cases) {
    sVideoModeInputs in = Inputs(1920, 1080, c.work, true, true);
    in.orientation = c.orientation;
    sDisplayMode m = ComputeDisplayMode(in, Mode(1024, 768));
    EXPECT_EQ(m.mode.x, c.x) << c.work.right << "x" << c.work.bottom;
    EXPECT_EQ(m.mode.y, c.y) << c.work.right << "x" << c.work.bottom;
    EXPECT_EQ(m.mode.width, c.width) << c.work.right << "x" << c.work.bottom;
    EXPECT_EQ(m.mode.height, c.height) << c.work.right << "x" << c.work.bottom;
    EXPECT_EQ(m.gameViewport.width, uint32_t(c.width));
    EXPECT_EQ(m.gameViewport.height, uint32_t(c.height));
  }
}

TEST(GraphicsVideoModeTest, FullScreenLetterboxKeepsTheGameAspect) {
  // At 4:3 the full height of 1080 allows a width of 1440, and the remaining 480 pixels are split
  // into two bars of 240.
  sDisplayMode wide = ComputeDisplayMode(Inputs(1920, 1080, {}, false, false), Mode(1024, 768));
  EXPECT_EQ(wide.mode.width, 1920);
  EXPECT_EQ(wide.gameViewport.width, 1440u);
  EXPECT_EQ(wide.gameViewport.height, 1080u);
  EXPECT_EQ(wide.letterboxX, 240);
  EXPECT_EQ(wide.letterboxY, 0);

  sDisplayMode stretched = ComputeDisplayMode(Inputs(1920, 1080, {}, false, true), Mode(1024, 768));
  EXPECT_EQ(stretched.gameViewport.width, 1920u);
  EXPECT_EQ(stretched.gameViewport.height, 1080u);
  EXPECT_EQ(stretched.letterboxX, 0);

  // A game wider than the screen gets bars above and below.
  sDisplayMode tall = ComputeDisplayMode(Inputs(1280, 1024, {}, false, false), Mode(1024, 768));
  // Here the width is the limit: 1280 x 3 / 4 = 960, which leaves 64 rows, 32 for each bar.
  EXPECT_EQ(tall.gameViewport.width, 1280u);
  EXPECT_EQ(tall.gameViewport.height, 960u);
  EXPECT_EQ(tall.letterboxY, 32);
}

TEST(GraphicsVideoModeTest, AspectClassIsTheNearestCandidate) {
  // Ratios outside the candidates go to the nearest end: 768 x 1366 is about 0.56 and lands on
  // 5:4, 2560 x 1080 is about 2.37 and lands on 16:9.
  struct sCase {
    int w, h, num, den;
  } cases[] = {{1280, 1024, 5, 4}, {1024, 768, 4, 3}, {1366, 768, 16, 9}, {1920, 1200, 8, 5},
               {1280, 768, 5, 3},  {768, 1366, 5, 4}, {2560, 1080, 16, 9}};
  for (const auto& c : cases) {
    float r = float(c.w) / float(c.h);
    cAspectRatio a = GetAspectRatioClass(r);
    EXPECT_EQ(a.numerator, c.num) << c.w << "x" << c.h;
    EXPECT_EQ(a.denominator, c.den) << c.w << "x" << c.h;
    // The ratio handed back is the one passed in, not the quotient of the chosen class.
    EXPECT_FLOAT_EQ(a.ratio, r);
  }
}

TEST(GraphicsVideoModeTest, PresentParametersFollowTheMode) {
  cVideoSettings s = Mode(1024, 768);
  s.syncinterval = 1;
  struct sCase {
    int32_t bpp;
    uint32_t format;
  } formats[] = {{16, platform::fmtR5G6B5}, {24, platform::fmtR8G8B8}, {32, platform::fmtA8R8G8B8},
                 {15, platform::fmtUnknown}};
  for (const auto& f : formats) {
    s.bpp = f.bpp;
    sVideoModeInputs in = Inputs(1920, 1080, {0, 0, 1920, 1040}, false, true);
    platform::sRdPresentParams p = BuildPresentParameters(in, s, ComputeDisplayMode(in, s));
    EXPECT_EQ(p.backBufferFormat, f.format) << f.bpp;
    // Full screen takes the screen's width for the back buffer, not the 1024 of the settings.
    EXPECT_EQ(p.backBufferWidth, 1920u);
    EXPECT_FALSE(p.windowed);
    EXPECT_EQ(p.presentationInterval, 1u);
  }
  sVideoModeInputs in = Inputs(1920, 1080, {0, 0, 1920, 1040}, true, true);
  s.syncinterval = 0;
  platform::sRdPresentParams p = BuildPresentParameters(in, s, ComputeDisplayMode(in, s));
  EXPECT_TRUE(p.windowed);
  EXPECT_EQ(p.backBufferFormat, platform::fmtUnknown);
  // In a window the back buffer follows the window, and 1024 x 768 fits the 1920 x 1040 work area
  // unchanged.
  EXPECT_EQ(p.backBufferWidth, 1024u);
  EXPECT_EQ(p.presentationInterval, 0u);
  EXPECT_TRUE(p.autoDepthStencil);
  EXPECT_EQ(p.depthStencilFormat, platform::fmtD24S8);
}

}  // namespace
