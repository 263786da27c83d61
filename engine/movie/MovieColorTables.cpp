/*
 * Converts planar YUV pictures, with one chroma sample for each 2 x 2 pixels, into 32-bit colour,
 * into the alpha bytes of an existing picture, or into packed YUY2. The colour path computes its
 * values directly, a row at a time, with a converter chosen by processor. Only the alpha path
 * reads the shared tables, so FillMovieColorTables must run before it. All three conversions work
 * on whole pixel pairs and row pairs, leaving an odd last column or row unwritten.
 */
#include "movie/MovieColorTables.h"

#include <cstddef>

#include "platform/CpuFeatures.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Zero until filled, which would make every alpha value 0.
sMovieColorTables s_movieColorTables;

// A missing plane or a target smaller than the image makes the callers return with the target
// untouched.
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
    // The factors are fractions of 256, so 409 stands for about 1.6: a v of 255 gives 409 * 127 >>
    // 8 = 202.
    t.vToRed[i] = (409 * (i - 128)) >> 8;
    t.uToGreen[i] = (100 * (i - 128)) >> 8;
    t.vToGreen[i] = (208 * (i - 128)) >> 8;
    t.uToBlue[i] = (516 * (i - 128)) >> 8;
    // Stretches luma 16..235 to alpha 0..255: 126 gives 255 * 110 / 219 = 128, while values below
    // 16 go negative and are cut to 0.
    int alpha = 255 * (i - 16) / 219;
    t.lumaToAlpha[i] = uint8_t(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
  }
  // The index is shifted by 32768 so that negative sums can be looked up: -5 sits at 32763 and
  // gives 0, 300 sits at 33068 and gives 255.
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
    // The two green terms are floored separately, as in the tables and the vector code. With cu
    // and cv both 1 they give 0 + 0, whereas flooring their sum, 308 >> 8, would give 1.
    const int32_t red = (409 * cv) >> 8, green = ((100 * cu) >> 8) + ((208 * cv) >> 8), blue = (516 * cu) >> 8;
    for (int k = 0; k < 2; ++k) {
      const int x = c * 2 + k;
      const int32_t luma = MovieLuma(y[x]);
      const uint32_t alpha = kKeepAlpha ? out[x] & 0xFF000000u : 0xFF000000u;
      // For y 126, u 128 and v 255, luma is 128, red 128 + 202 is cut to 255, green is 128 - 103 =
      // 25 and blue 128, so an opaque pixel is 0xFFFF1980.
      out[x] = alpha | MovieClampByte(luma + red) << 16 | MovieClampByte(luma - green) << 8 |
               MovieClampByte(luma + blue);
    }
  }
}

template <bool kKeepAlpha>
void ConvertMovieRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* out, int pairs) {
  // This wrapper gives the row code an address to return from PickMovieRowConverter.
  ConvertMovieRowInline<kKeepAlpha>(y, u, v, out, pairs);
}

#if defined(__x86_64__)
// (k * v) >> 8 with a floor, in 16 bits: v is stored times 64, k times 4,
// and the high half of the product is (k * 256 * v) >> 16.
__attribute__((target("avx2"))) inline __m256i MovieScaled(__m256i times64, int16_t k) {
  // For v = 127 and k = 516 this is 8128 * 2064 >> 16 = 255, the same as 516 * 127 >> 8.
  return _mm256_mulhi_epi16(times64, _mm256_set1_epi16(int16_t(k * 4)));
}

__attribute__((target("avx2"))) inline __m256i MovieTimes64(__m256i values, int16_t offset) {
  // The offset goes first: differences lie within -128..239, so times 64 they stay within
  // -8192..15296 and fit a signed 16-bit lane.
  return _mm256_slli_epi16(_mm256_sub_epi16(values, _mm256_set1_epi16(offset)), 6);
}

// Eight chroma bytes, each twice (one for each of its two pixels), widened.
__attribute__((target("avx2"))) inline __m256i MovieChroma(const uint8_t* c) {
  // Reads exactly eight bytes, so the load does not run past the chroma samples of this step.
  const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c));
  return MovieTimes64(_mm256_cvtepu8_epi16(_mm_unpacklo_epi8(eight, eight)), 128);
}

// The row 16 pixels a step in 16-bit lanes (every sum lies within -277..534);
// the saturating pack is the clamp. The last pixels go through the row above.
template <bool kKeepAlpha>
__attribute__((target("avx2"))) void ConvertMovieRowAvx2(const uint8_t* y, const uint8_t* u, const uint8_t* v,
                                                          uint32_t* out, int pairs) {
  const __m256i alphaMask = _mm256_set1_epi32(int32_t(0xFF000000u)), zero = _mm256_setzero_si256();
  int c = 0;
  // Each step takes 8 chroma samples and 16 luma bytes; a row of fewer than 8 pairs skips the loop
  // entirely.
  for (; c + 8 <= pairs; c += 8) {
    const __m256i luma = MovieScaled(
        MovieTimes64(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + c * 2))), 16), 298);
    const __m256i cu = MovieChroma(u + c), cv = MovieChroma(v + c);
    const __m256i red = _mm256_add_epi16(luma, MovieScaled(cv, 409));
    const __m256i green = _mm256_sub_epi16(luma, _mm256_add_epi16(MovieScaled(cu, 100), MovieScaled(cv, 208)));
    const __m256i blue = _mm256_add_epi16(luma, MovieScaled(cu, 516));
    // Per 128-bit half: blue and red bytes of 8 pixels, green and zero bytes.
    const __m256i blueRed = _mm256_packus_epi16(blue, red), greenZero = _mm256_packus_epi16(green, zero);
    // The unpacks work inside each 128-bit half, so low ends up with pixels 0-3 and 8-11, and high
    // with 4-7 and 12-15.
    const __m256i bg = _mm256_unpacklo_epi8(blueRed, greenZero), r0 = _mm256_unpackhi_epi8(blueRed, greenZero);
    const __m256i low = _mm256_unpacklo_epi16(bg, r0), high = _mm256_unpackhi_epi16(bg, r0);
    auto* to = reinterpret_cast<__m256i*>(out + c * 2);
    // Puts the halves back in picture order: first gets pixels 0-7 and second 8-15. Their alpha
    // bytes are still zero, so a plain OR can fill them.
    __m256i first = _mm256_permute2x128_si256(low, high, 0x20), second = _mm256_permute2x128_si256(low, high, 0x31);
    if (kKeepAlpha) {
      first = _mm256_or_si256(first, _mm256_and_si256(_mm256_loadu_si256(to), alphaMask));
      second = _mm256_or_si256(second, _mm256_and_si256(_mm256_loadu_si256(to + 1), alphaMask));
    } else {
      first = _mm256_or_si256(first, alphaMask);
      second = _mm256_or_si256(second, alphaMask);
    }
    _mm256_storeu_si256(to, first);
    _mm256_storeu_si256(to + 1, second);
  }
  ConvertMovieRowInline<kKeepAlpha>(y + c * 2, u + c, v + c, out + c * 2, pairs - c);
}
#endif

using MovieRowConverter = void (*)(const uint8_t*, const uint8_t*, const uint8_t*, uint32_t*, int);

MovieRowConverter PickMovieRowConverter(bool keepAlpha) {
#if defined(__x86_64__)
  // The check must come before the call, as a processor without AVX2 cannot execute that version.
  if (platform::HasAvx2()) return keepAlpha ? &ConvertMovieRowAvx2<true> : &ConvertMovieRowAvx2<false>;
#endif
  return keepAlpha ? &ConvertMovieRow<true> : &ConvertMovieRow<false>;
}

}  // namespace

void ConvertYuvToRgb(const sYuvImage& image, const sPixelTarget& target, bool keepAlpha) {
  if (!MovieImageFits(image, target)) return;
  const MovieRowConverter convert = PickMovieRowConverter(keepAlpha);
  // Rows are written as 32-bit words, so the step is rounded down to a multiple of four: 1283
  // becomes 1280.
  const uint32_t rowStep = target.pitch & ~3u;
  // Rows 0 and 1 share chroma row 0; a height of 5 converts rows 0 to 3.
  for (int row = 0; row < image.height / 2 * 2; ++row) {
    const uint8_t* y = image.planes[0] + row * image.strides[0];
    const uint8_t* u = image.planes[1] + row / 2 * image.strides[1];
    const uint8_t* v = image.planes[2] + row / 2 * image.strides[2];
    convert(y, u, v, reinterpret_cast<uint32_t*>(target.bits + size_t(row) * rowStep), image.width / 2);
  }
}

// Writes only the alpha bytes. ConvertYuvToRgb preserves them when keepAlpha is true; with false
// it must run first, or it overwrites them with 255.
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
    // The output is written byte by byte, so the pitch is used unrounded here.
    uint8_t* out = target.bits + size_t(row) * target.pitch;
    for (int c = 0; c < image.width / 2; ++c) {
      // Two pixels share four bytes, in the order luma, u, luma, v.
      out[c * 4] = y[c * 2];
      out[c * 4 + 1] = u[c];
      out[c * 4 + 2] = y[c * 2 + 1];
      out[c * 4 + 3] = v[c];
    }
  }
}
