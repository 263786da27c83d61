#include "movie/MovieColorTables.h"

#include <cstddef>

namespace {

sMovieColorTables s_movieColorTables;

bool MovieImageFits(const sYuvImage& image, const sPixelTarget& target) {
  return target.bits && image.planes[0] && image.planes[1] && image.planes[2] && target.width >= image.width &&
         target.height >= image.height;
}

}  // namespace

void FillMovieColorTables() {
  sMovieColorTables& t = s_movieColorTables;
  for (int i = 0; i < 256; ++i) {
    // >> of a negative value is an arithmetic shift (floor) in C++20.
    t.luma[i] = (298 * (i - 16)) >> 8;
    t.vToRed[i] = (409 * (i - 128)) >> 8;
    t.uToGreen[i] = (100 * (i - 128)) >> 8;
    t.vToGreen[i] = (208 * (i - 128)) >> 8;
    t.uToBlue[i] = (516 * (i - 128)) >> 8;
    int alpha = 255 * (i - 16) / 219;
    t.lumaToAlpha[i] = uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  }
  for (int v = -32768; v < 32768; ++v) t.clamp[uint16_t(int16_t(v))] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

const sMovieColorTables& GetMovieColorTables() { return s_movieColorTables; }

void ConvertYuvToRgb(const sYuvImage& image, const sPixelTarget& target, bool keepAlpha) {
  if (!MovieImageFits(image, target)) return;
  const sMovieColorTables& t = s_movieColorTables;
  const uint32_t rowStep = target.pitch & ~3u;
  for (int pair = 0; pair < image.height / 2; ++pair) {
    const uint8_t* u = image.planes[1] + pair * image.strides[1];
    const uint8_t* v = image.planes[2] + pair * image.strides[2];
    for (int half = 0; half < 2; ++half) {
      int row = pair * 2 + half;
      const uint8_t* y = image.planes[0] + row * image.strides[0];
      uint32_t* out = reinterpret_cast<uint32_t*>(target.bits + size_t(row) * rowStep);
      for (int c = 0; c < image.width / 2; ++c) {
        int32_t red = t.vToRed[v[c]], green = t.uToGreen[u[c]] + t.vToGreen[v[c]], blue = t.uToBlue[u[c]];
        for (int k = 0; k < 2; ++k) {
          int32_t luma = t.luma[y[c * 2 + k]];
          uint32_t& pixel = out[c * 2 + k];
          uint32_t alpha = keepAlpha ? pixel & 0xFF000000u : 0xFF000000u;
          pixel = alpha | uint32_t(t.Clamp(luma + red)) << 16 | uint32_t(t.Clamp(luma - green)) << 8 |
                  t.Clamp(luma + blue);
        }
      }
    }
  }
}

void ConvertYuvToAlpha(const sYuvImage& image, const sPixelTarget& target) {
  if (!MovieImageFits(image, target)) return;
  const sMovieColorTables& t = s_movieColorTables;
  const uint32_t rowStep = target.pitch & ~3u;
  for (int row = 0; row < image.height / 2 * 2; ++row) {
    const uint8_t* y = image.planes[0] + row * image.strides[0];
    uint8_t* out = target.bits + size_t(row) * rowStep;
    // Byte 3 of each little-endian 0xAARRGGBB word.
    for (int c = 0; c < image.width / 2 * 2; ++c) out[c * 4 + 3] = t.lumaToAlpha[y[c]];
  }
}

void ConvertYuvToYuy2(const sYuvImage& image, const sPixelTarget& target) {
  if (!MovieImageFits(image, target)) return;
  for (int row = 0; row < image.height / 2 * 2; ++row) {
    const uint8_t* y = image.planes[0] + row * image.strides[0];
    const uint8_t* u = image.planes[1] + row / 2 * image.strides[1];
    const uint8_t* v = image.planes[2] + row / 2 * image.strides[2];
    uint8_t* out = target.bits + size_t(row) * target.pitch;
    for (int c = 0; c < image.width / 2; ++c) {
      out[c * 4] = y[c * 2];
      out[c * 4 + 1] = u[c];
      out[c * 4 + 2] = y[c * 2 + 1];
      out[c * 4 + 3] = v[c];
    }
  }
}
