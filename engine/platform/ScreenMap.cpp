/*
 * Converts points between window, frame and game grids by chaining one linear step per axis.
 * MapCoordinate does the arithmetic, MapPixel rounds it to a whole pixel, and WindowToDrawable
 * adds the high-DPI step between window points and drawable pixels. WindowToFrame takes that step
 * first and FrameToWindow takes it last, because the present area lies in drawable pixels. The
 * functions keep no state, and results are not clamped to the target range.
 */
#include "platform/ScreenMap.h"

#include <cmath>

namespace platform {

namespace {

struct sRange {
  double start = 0, size = 0;
};

// Position p of one range in the other, pixel centres aligned.
double MapCoordinate(double p, sRange from, sRange to) {
  // Pixel 3 of a range of 4 mapped to a range of 8, both starting at 0, gives 3.5 * 8 / 4 - 0.5 =
  // 6.5.
  return to.start + (p - from.start + 0.5) * to.size / from.size - 0.5;
}

// The pixel of the other range that holds pixel p's centre.
void MapPixel(int& p, sRange from, sRange to) {
  // An empty range leaves p as it was, which also keeps the division by from.size defined.
  if (from.size <= 0 || to.size <= 0) return;
  // Floor, not a plain cast, keeps points left of or above the range right: with equal sizes -1
  // becomes floor(-0.5) = -1, where a cast would give 0.
  p = int(std::floor(MapCoordinate(p, from, to) + 0.5));
}

sRange Horizontal(const sRdRect& r) { return {double(r.left), double(r.right - r.left)}; }
sRange Vertical(const sRdRect& r) { return {double(r.top), double(r.bottom - r.top)}; }

// Window points to drawable pixels and back; nothing when either is unknown.
void WindowToDrawable(const sScreenMap& map, int& x, int& y, bool back) {
  sRange points[2] = {{0, double(map.windowWidth)}, {0, double(map.windowHeight)}};
  sRange pixels[2] = {{0, double(map.drawableWidth)}, {0, double(map.drawableHeight)}};
  MapPixel(x, back ? pixels[0] : points[0], back ? points[0] : pixels[0]);
  MapPixel(y, back ? pixels[1] : points[1], back ? points[1] : pixels[1]);
}

}  // namespace

void WindowToFrame(const sScreenMap& map, int& x, int& y) {
  WindowToDrawable(map, x, y, false);
  const sRdPresentArea& a = map.present;
  MapPixel(x, Horizontal(a.dest), {0, double(a.frameWidth)});
  MapPixel(y, Vertical(a.dest), {0, double(a.frameHeight)});
}

void FrameToWindow(const sScreenMap& map, int& x, int& y) {
  const sRdPresentArea& a = map.present;
  MapPixel(x, {0, double(a.frameWidth)}, Horizontal(a.dest));
  MapPixel(y, {0, double(a.frameHeight)}, Vertical(a.dest));
  WindowToDrawable(map, x, y, true);
}

void FrameToGame(const sScreenMap& map, float& x, float& y) {
  const sRange vx = Horizontal(map.gameViewport), vy = Vertical(map.gameViewport);
  const sRange gx = Horizontal(map.gameRect), gy = Vertical(map.gameRect);
  // The result stays unrounded, and each axis is guarded on its own.
  if (vx.size > 0 && gx.size > 0) x = float(MapCoordinate(x, vx, gx));
  if (vy.size > 0 && gy.size > 0) y = float(MapCoordinate(y, vy, gy));
}

void GameToFrame(const sScreenMap& map, int& x, int& y) {
  MapPixel(x, Horizontal(map.gameRect), Horizontal(map.gameViewport));
  MapPixel(y, Vertical(map.gameRect), Vertical(map.gameViewport));
}

void GameToWindow(const sScreenMap& map, int& x, int& y) {
  GameToFrame(map, x, y);
  FrameToWindow(map, x, y);
}

}  // namespace platform
