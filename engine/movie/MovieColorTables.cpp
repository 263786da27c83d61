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
  for (int v = -32768; v < 32768; ++v) t.clamp[v + 32768] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

const sMovieColorTables& GetMovieColorTables() { return s_movieColorTables; }

namespace {

// One 2x2 block per chroma sample: the chroma terms are looked up once for
// four pixels.
template <bool kKeepAlpha>
void ConvertMovieRowPair(const sMovieColorTables& t, const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                         const uint8_t* v, uint32_t* out0, uint32_t* out1, int pairs) {
  // Every sum lies well inside the signed 16-bit range the table covers.
  const uint8_t* clamp = t.ClampTable();
  auto pixel = [clamp](uint32_t old, int32_t luma, int32_t red, int32_t green, int32_t blue) {
    uint32_t alpha = kKeepAlpha ? old & 0xFF000000u : 0xFF000000u;
    return alpha | uint32_t(clamp[luma + red]) << 16 | uint32_t(clamp[luma - green]) << 8 | clamp[luma + blue];
  };
  for (int c = 0; c < pairs; ++c) {
    const int32_t red = t.vToRed[v[c]], green = t.uToGreen[u[c]] + t.vToGreen[v[c]], blue = t.uToBlue[u[c]];
    for (int k = 0; k < 2; ++k) {
      const int x = c * 2 + k;
      out0[x] = pixel(kKeepAlpha ? out0[x] : 0, t.luma[y0[x]], red, green, blue);
      out1[x] = pixel(kKeepAlpha ? out1[x] : 0, t.luma[y1[x]], red, green, blue);
    }
  }
}

}  // namespace

void ConvertYuvToRgb(const sYuvImage& image, const sPixelTarget& target, bool keepAlpha) {
  if (!MovieImageFits(image, target)) return;
  const uint32_t rowStep = target.pitch & ~3u;
  for (int pair = 0; pair < image.height / 2; ++pair) {
    const uint8_t* y0 = image.planes[0] + pair * 2 * image.strides[0];
    const uint8_t* u = image.planes[1] + pair * image.strides[1];
    const uint8_t* v = image.planes[2] + pair * image.strides[2];
    auto* out0 = reinterpret_cast<uint32_t*>(target.bits + size_t(pair * 2) * rowStep);
    auto* out1 = reinterpret_cast<uint32_t*>(target.bits + size_t(pair * 2 + 1) * rowStep);
    if (keepAlpha) {
      ConvertMovieRowPair<true>(s_movieColorTables, y0, y0 + image.strides[0], u, v, out0, out1, image.width / 2);
    } else {
      ConvertMovieRowPair<false>(s_movieColorTables, y0, y0 + image.strides[0], u, v, out0, out1, image.width / 2);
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
