#pragma once
// From a video-settings record to what the device needs: back-buffer size,
// window rectangle, game viewport with its letterbox origin, presentation
// parameters. Pure functions of their inputs, so they are tested without a
// device; cDirectXGraphics feeds them the screen, work area and game size.

#include <cstdint>

#include "platform/RenderDevice.h"

struct cVideoSettings {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 1024;
  int32_t height = 768;
  int32_t bpp = 32;
  int32_t syncinterval = 0;
  bool window = false;
  bool widescreen = false;
};

struct cAspectRatio {
  int32_t numerator = 1;
  int32_t denominator = 1;
  float ratio = 1.0f;
};

// The nearest of 5:4, 4:3, 8:5, 5:3, 16:9; the ratio field keeps `ratio`.
cAspectRatio GetAspectRatioClass(float ratio);

struct sVideoModeInputs {
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  platform::sRdRect workArea;
  int32_t gameWidth = 1024;  // from the game rectangle
  int32_t gameHeight = 768;
  int orientation = 0;       // portrait: 4 or 8
  bool windowed = false;     // in force
  bool stretch = true;       // not widescreen
};

struct sDisplayMode {
  cVideoSettings mode;  // x, y, width, height: the window or back-buffer rectangle
  platform::sRdViewport gameViewport;
  int32_t letterboxX = 0;
  int32_t letterboxY = 0;
};

sDisplayMode ComputeDisplayMode(const sVideoModeInputs& in, const cVideoSettings& settings);
platform::sRdPresentParams BuildPresentParameters(const sVideoModeInputs& in, const cVideoSettings& settings,
                                                  const sDisplayMode& mode);
// Only a screen above 800 x 600 may hold the game in a window.
inline bool IsLargeScreenSize(int32_t width, int32_t height) { return width > 800 && height > 600; }
