// The present's fit and the one mapping between window pixels, frame pixels
// and game points, as the mouse, the pick ray, scripted input and shots use
// it.

#include "platform/ScreenMap.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

TEST(ScreenMapTest, FitsTheFrameWholeAndCentred) {
  struct sCase {
    uint32_t fw, fh;
    int32_t sw, sh;
    sRdRect dest;
  } cases[] = {
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},     // the same size: as it is
      {1920, 1080, 1024, 768, {0, 96, 1024, 672}},   // wider: bars above and below
      {1024, 768, 1920, 1080, {240, 0, 1680, 1080}},  // narrower: bars left and right
      {768, 576, 1024, 768, {0, 0, 1024, 768}},      // smaller: scaled up whole
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.fw) + "x" + std::to_string(c.fh) + " in " + std::to_string(c.sw) + "x" +
                 std::to_string(c.sh));
    EXPECT_EQ(FitFrame(c.fw, c.fh, c.sw, c.sh).dest, c.dest);
  }
}

// A window pixel, the frame pixel it shows, the game point drawn there; and
// a game point back to the window pixel that shows it.
TEST(ScreenMapTest, MapsWindowFrameAndGameWithOneRule) {
  struct sCase {
    const char* what;
    uint32_t fw, fh;     // the frame
    int32_t sw, sh;      // the window's surface
    sRdRect viewport;    // the game picture in the frame
    int32_t ww, wh;      // window points (0: as the drawable)
    int wx, wy;          // a window pixel
    int fx, fy;          // the frame pixel it shows
    float gx, gy;        // the game point drawn there
    int game[2];         // a game point
    int back[2];         // the window pixel that shows it
  } cases[] = {
      {"headless", 1024, 768, 1024, 768, {0, 0, 1024, 768}, 0, 0, 1000, 740, 1000, 740, 1000, 740, {1000, 740}, {1000, 740}},
      {"full screen, stretched", 1920, 1080, 1920, 1080, {0, 0, 1920, 1080}, 0, 0, 960, 540, 960, 540,
       960.5f * 1024 / 1920 - 0.5f, 540.5f * 768 / 1080 - 0.5f, {512, 384}, {960, 540}},
      {"widescreen, bars left and right", 1920, 1080, 1920, 1080, {240, 0, 1680, 1080}, 0, 0, 240, 0, 240, 0,
       0.5f * 1024 / 1440 - 0.5f, 0.5f * 768 / 1080 - 0.5f, {1023, 767}, {1679, 1079}},
      {"a window scaled down", 768, 576, 768, 576, {0, 0, 768, 576}, 0, 0, 384, 288, 384, 288,
       384.5f * 4 / 3 - 0.5f, 288.5f * 4 / 3 - 0.5f, {512, 384}, {384, 288}},
      {"full screen refused: the frame fitted into a smaller window", 1920, 1080, 1024, 768, {0, 0, 1920, 1080}, 0, 0,
       512, 384, 960, 540, 960.5f * 1024 / 1920 - 0.5f, 540.5f * 768 / 1080 - 0.5f, {512, 384}, {512, 384}},
      {"on a bar, beside the frame", 1366, 768, 1024, 768, {0, 0, 1366, 768}, 0, 0, 0, 95, 0, -1,
       0.5f * 1024 / 1366 - 0.5f, -1.0f, {0, 0}, {0, 96}},
      {"high DPI: two pixels a point", 1024, 768, 1024, 768, {0, 0, 1024, 768}, 512, 384, 256, 192, 513, 385, 513,
       385, {512, 384}, {256, 192}},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    sScreenMap map;
    map.present = FitFrame(c.fw, c.fh, c.sw, c.sh);
    map.gameViewport = c.viewport;
    map.gameRect = {0, 0, 1024, 768};
    if (c.ww > 0) {
      map.windowWidth = c.ww, map.windowHeight = c.wh;
      map.drawableWidth = c.sw, map.drawableHeight = c.sh;
    }
    int x = c.wx, y = c.wy;
    WindowToFrame(map, x, y);
    EXPECT_EQ(x, c.fx);
    EXPECT_EQ(y, c.fy);
    float gx = float(x), gy = float(y);
    FrameToGame(map, gx, gy);
    EXPECT_NEAR(gx, c.gx, 1e-3);
    EXPECT_NEAR(gy, c.gy, 1e-3);
    // Back and forth lands on the same frame pixel.
    FrameToWindow(map, x, y);
    WindowToFrame(map, x, y);
    EXPECT_EQ(x, c.fx);
    EXPECT_EQ(y, c.fy);
    x = c.game[0], y = c.game[1];
    GameToWindow(map, x, y);
    EXPECT_EQ(x, c.back[0]);
    EXPECT_EQ(y, c.back[1]);
  }
}

}  // namespace
