/*
 * Blends, for each output pixel, the four source pixels around its centre, first along x and then
 * along y.
 */
#include "graphics/BgraResample.h"

#include <algorithm>
#include <cmath>

void ResampleBgra(const uint8_t* picture, int pictureWidth, int pictureHeight, uint8_t* out, int width, int height,
                  size_t stride, int channels) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || width <= 0 || height <= 0) return;
  const double sx = double(pictureWidth) / width, sy = double(pictureHeight) / height;
  for (int y = 0; y < height; ++y) {
    // Halving 4 rows to 2 gives sy = 2, so row 0 samples at 0.5, midway between source rows 0 and
    // 1. At equal size fy is y itself and the weight ty is 0.
    const double fy = std::clamp((y + 0.5) * sy - 0.5, 0.0, double(pictureHeight - 1));
    const int y0 = int(fy), y1 = std::min(y0 + 1, pictureHeight - 1);
    const double ty = fy - y0;
    uint8_t* row = out + size_t(y) * stride;
    for (int x = 0; x < width; ++x) {
      const double fx = std::clamp((x + 0.5) * sx - 0.5, 0.0, double(pictureWidth - 1));
      const int x0 = int(fx), x1 = std::min(x0 + 1, pictureWidth - 1);
      const double tx = fx - x0;
      for (int c = 0; c < channels; ++c) {
        // The source has 4 bytes per pixel and no row padding, whatever `channels` and `stride`
        // say of the output.
        auto at = [&](int px, int py) { return double(picture[(size_t(py) * pictureWidth + px) * 4 + c]); };
        const double top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
        const double bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
        row[size_t(x) * channels + c] = uint8_t(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  }
}
