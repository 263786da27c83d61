#pragma once
// Lookup tables of the YUV (BT.601 limited range) to RGB conversion of movie
// frames, and the converters that write a decoded I420 image into locked
// texture memory. Tables are filled once at registration, read-only after.
// The RGB converter computes the same entries arithmetically, row by row in
// vector code (AVX2 where the processor has it): a lookup per channel cost
// as much as decoding the frame.

#include <cstdint>

struct sMovieColorTables {
  int32_t luma[256];
  int32_t vToRed[256];
  int32_t uToGreen[256];
  int32_t vToGreen[256];
  int32_t uToBlue[256];
  uint8_t lumaToAlpha[256];
  // Entry i is the clamp of the signed 16-bit value i - 32768.
  uint8_t clamp[65536];

  // Indexed directly by a signed 16-bit value v.
  const uint8_t* ClampTable() const { return clamp + 32768; }
  uint8_t Clamp(int16_t v) const { return ClampTable()[v]; }
};

void FillMovieColorTables();
const sMovieColorTables& GetMovieColorTables();

// One decoded picture: three planes with their own strides, shown size w x h.
struct sYuvImage {
  const uint8_t* planes[3] = {nullptr, nullptr, nullptr};  // Y, U, V
  int strides[3] = {0, 0, 0};
  int width = 0, height = 0;
};

// Target memory: rows `pitch` bytes apart; `width` x `height` is the
// texture's used rectangle.
struct sPixelTarget {
  uint8_t* bits = nullptr;
  uint32_t pitch = 0;
  int width = 0, height = 0;
};

// Each writes nothing when the target is narrower or lower than the image,
// and only whole pairs of rows and columns (an odd last one stays).
void ConvertYuvToRgb(const sYuvImage& image, const sPixelTarget& target, bool keepAlpha);
void ConvertYuvToAlpha(const sYuvImage& image, const sPixelTarget& target);
void ConvertYuvToYuy2(const sYuvImage& image, const sPixelTarget& target);
