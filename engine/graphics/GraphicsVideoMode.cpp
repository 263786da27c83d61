/*
 * Turns video settings and screen facts into a window or full-screen rectangle, a game viewport
 * and device parameters. ComputeDisplayMode comes first, and its result goes into
 * BuildPresentParameters, which takes the windowed back-buffer size from it. Both choose by the
 * `windowed` input and do not look at the `window` field of the settings.
 */
#include "graphics/GraphicsVideoMode.h"

#include <cmath>
#include <utility>

// Only a strictly smaller distance replaces the best so far, so a tie keeps the earlier entry.
// 1366 / 768 is about 1.7786, which gives 16:9 with 1.7786 kept as the ratio.
cAspectRatio GetAspectRatioClass(float ratio) {
  static const cAspectRatio kClasses[] = {
      {5, 4, 1.25f}, {4, 3, 1.3333334f}, {8, 5, 1.6f}, {5, 3, 1.6666666f}, {16, 9, 1.7777778f}};
  const cAspectRatio* best = &kClasses[0];
  for (const auto& c : kClasses)
    if (std::fabs(c.ratio - ratio) < std::fabs(best->ratio - ratio)) best = &c;
  return cAspectRatio{best->numerator, best->denominator, ratio};
}

namespace {

sDisplayMode WindowedMode(const sVideoModeInputs& in, const cVideoSettings& s) {
  sDisplayMode out;
  out.mode = s;
  int32_t left = in.workArea.left, top = in.workArea.top;
  int32_t availW = in.workArea.right - in.workArea.left;
  int32_t availH = in.workArea.bottom - in.workArea.top;
  // In portrait the sides of the work area trade places, and its origin must be swapped with them
  // or the centring below would be off.
  if (in.orientation == 4 || in.orientation == 8) {
    std::swap(availW, availH);
    std::swap(left, top);
  }
  int32_t gameW = in.gameWidth > 0 ? in.gameWidth : s.width;
  int32_t gameH = in.gameHeight > 0 ? in.gameHeight : s.height;
  int32_t width = s.width, height = s.height;
  // A window that fills the area or exceeds it shrinks to three quarters, with the other side
  // taken from the game's shape. 1024 x 768 in an area of that size becomes 768 x 576, placed 128
  // and 96 in from the origin.
  if (width >= availW) {
    width = static_cast<int32_t>(availW * 0.75);
    height = width * gameH / gameW;
  }
  if (height >= availH) {
    height = static_cast<int32_t>(availH * 0.75);
    width = height * gameW / gameH;
  }
  out.mode.width = width;
  out.mode.height = height;
  out.mode.x = left + (availW - width) / 2;
  out.mode.y = top + (availH - height) / 2;
  out.gameViewport = platform::sRdViewport{0, 0, uint32_t(width), uint32_t(height), 0.0f, 1.0f};
  return out;
}

sDisplayMode FullScreenMode(const sVideoModeInputs& in, const cVideoSettings& s) {
  sDisplayMode out;
  out.mode = s;
  out.mode.width = in.screenWidth;
  out.mode.height = in.screenHeight;
  auto& vp = out.gameViewport;
  vp = platform::sRdViewport{0, 0, uint32_t(in.screenWidth), uint32_t(in.screenHeight), 0.0f, 1.0f};
  // Without a usable shape the full-screen viewport stands; this also keeps zero out of the
  // divisions below.
  if (in.stretch || s.width <= 0 || s.height <= 0 || in.screenHeight <= 0) return out;
  float r = float(s.width) / float(s.height);
  float screen = float(in.screenWidth) / float(in.screenHeight);
  // The small margin sends nearly equal shapes down the full-width branch. 1024 x 768 on 1920 x
  // 1080 goes the other way: width 1024 * 1080 / 768 = 1440 and letterboxX (1920 - 1440) / 2 =
  // 240. The viewport's own origin stays 0.
  if (r + 0.01f > screen) {
    vp.height = uint32_t(s.height * in.screenWidth / s.width);
    out.letterboxY = (in.screenHeight - int32_t(vp.height)) / 2;
  } else {
    vp.width = uint32_t(s.width * in.screenHeight / s.height);
    out.letterboxX = (in.screenWidth - int32_t(vp.width)) / 2;
  }
  return out;
}

uint32_t FormatForBpp(int32_t bpp) {
  switch (bpp) {
    case 16: return platform::fmtR5G6B5;
    case 24: return platform::fmtR8G8B8;
    case 32: return platform::fmtA8R8G8B8;
    default: return platform::fmtUnknown;
  }
}

}  // namespace

sDisplayMode ComputeDisplayMode(const sVideoModeInputs& in, const cVideoSettings& settings) {
  return in.windowed ? WindowedMode(in, settings) : FullScreenMode(in, settings);
}

platform::sRdPresentParams BuildPresentParameters(const sVideoModeInputs& in, const cVideoSettings& settings,
                                                  const sDisplayMode& mode) {
  platform::sRdPresentParams p;
  p.windowed = in.windowed;
  p.backBufferWidth = uint32_t(in.windowed ? mode.mode.width : in.screenWidth);
  p.backBufferHeight = uint32_t(in.windowed ? mode.mode.height : in.screenHeight);
  // The colour depth setting counts only in full screen; a window passes fmtUnknown.
  p.backBufferFormat = in.windowed ? platform::fmtUnknown : FormatForBpp(settings.bpp);
  p.backBufferCount = 0;
  p.autoDepthStencil = true;
  p.depthStencilFormat = platform::fmtD24S8;
  p.presentationInterval = settings.syncinterval != 0 ? 1 : 0;
  return p;
}
