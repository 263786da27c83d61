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

// The table entries as arithmetic (the same floor shifts), so that the
// compiler turns a row into vector code without lookups.
inline int32_t MovieLuma(int32_t y) { return (298 * (y - 16)) >> 8; }
inline uint32_t MovieClampByte(int32_t v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); }

// One row; chroma sample c serves pixels 2c and 2c + 1.
template <bool kKeepAlpha>
__attribute__((always_inline)) inline void ConvertMovieRowInline(const uint8_t* y, const uint8_t* u,
                                                                 const uint8_t* v, uint32_t* out, int pairs) {
  for (int c = 0; c < pairs; ++c) {
    const int32_t cu = u[c] - 128, cv = v[c] - 128;
    const int32_t red = (409 * cv) >> 8, green = ((100 * cu) >> 8) + ((208 * cv) >> 8), blue = (516 * cu) >> 8;
    for (int k = 0; k < 2; ++k) {
      const int x = c * 2 + k;
      const int32_t luma = MovieLuma(y[x]);
      const uint32_t alpha = kKeepAlpha ? out[x] & 0xFF000000u : 0xFF000000u;
      out[x] = alpha | MovieClampByte(luma + red) << 16 | MovieClampByte(luma - green) << 8 |
               MovieClampByte(luma + blue);
    }
  }
}

template <bool kKeepAlpha>
void ConvertMovieRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int pairs) {
  ConvertMovieRowInline<kKeepAlpha>(y, u, v, out, pairs);
}

#if defined(__x86_64__)
// The same row compiled for AVX2, eight pixels a step.
template <bool kKeepAlpha>
__attribute__((target("avx2"))) void ConvertMovieRowAvx2(const uint8_t* y, const uint8_t* u, const uint8_t* v,
                                                          uint32_t* out, int pairs) {
  ConvertMovieRowInline<kKeepAlpha>(y, u, v, out, pairs);
}
#endif

using MovieRowConverter = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t*, int);

MovieRowConverter PickMovieRowConverter(bool keepAlpha) {
#if defined(__x86_64__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return keepAlpha ? &ConvertMovieRowAvx2<true> : &ConvertMovieRowAvx2<false>;
#endif
  return keepAlpha ? &ConvertMovieRow<true> : &ConvertMovieRow<false>;
}

}  // namespace

void ConvertYuvToRgb(const sYuvImage& image, const sPixelTarget& target, bool keepAlpha) {
  if (!MovieImageFits(image, target)) return;
  const MovieRowConverter convert = PickMovieRowConverter(keepAlpha);
  const uint32_t rowStep = target.pitch & ~3u;
  for (int row = 0; row < image.height / 2 * 2; ++row) {
    const uint8_t* y = image.planes[0] + row * image.strides[0];
    const uint8_t* u = image.planes[1] + row / 2 * image.strides[1];
    const uint8_t* v = image.planes[2] + row / 2 * image.strides[2];
    convert(y, u, v, reinterpret_cast<uint32_t*>(target.bits + size_t(row) * rowStep), image.width / 2);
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
