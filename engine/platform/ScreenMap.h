#pragma once
// The one mapping between the three places a point of the picture has: a
// window pixel (where the system reports the pointer), a frame pixel (the
// back buffer the game draws into) and a game point (the game rectangle the
// scenes are made in). The mouse, the drawn cursor, the pick ray, scripted
// input and shots all go through it.
//
// One rule for every step: coordinates map with pixel centres aligned, pixel
// i of one grid standing at (i + 1/2) * scale - 1/2 of the other; where the
// result must be a pixel, it is the one that holds that point (halves go
// up). Game points stay fractional, so a frame finer than the game picks
// finer than a game pixel; where two grids have the same size nothing moves.

#include <cstdint>

#include "platform/RenderDevice.h"

namespace platform {

struct sScreenMap {
  // Window points and the drawable's pixels; they differ on high-DPI
  // screens. Zero sizes: the same.
  int32_t windowWidth = 0, windowHeight = 0;
  int32_t drawableWidth = 0, drawableHeight = 0;
  // Where the present puts the frame in the window's surface.
  sRdPresentArea present;
  // The game picture in the frame, frame pixels (the letterboxed game
  // viewport).
  sRdRect gameViewport;
  // The game rectangle, game points.
  sRdRect gameRect;
  bool operator==(const sScreenMap&) const = default;
};

// A window pixel to the frame pixel shown there (on the bars: the pixel
// beside the frame), and a frame pixel to the window pixel that shows it.
void WindowToFrame(const sScreenMap& map, int& x, int& y);
void FrameToWindow(const sScreenMap& map, int& x, int& y);
// A frame position to the game point drawn there, and a game point to the
// frame pixel that shows it.
void FrameToGame(const sScreenMap& map, float& x, float& y);
void GameToFrame(const sScreenMap& map, int& x, int& y);
void GameToWindow(const sScreenMap& map, int& x, int& y);

}  // namespace platform
