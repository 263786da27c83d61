/*
 * Cuts the picture into 4 x 4 blocks and encodes each by itself: alpha in the first 8 bytes, then
 * two end colours and sixteen 2-bit indices. The end colours are the largest and smallest value of
 * each channel taken separately, so they need not be colours that occur in the block.
 */
#include "graphics/DxtEncoder.h"

#include <algorithm>
#include <cstring>

namespace {

uint16_t To565(const int c[3]) {  // c: b, g, r
  // Adding 127 rounds to nearest: 128 gives 4095 / 255 = 16 in 5 bits, where plain division would
  // give 15.
  return uint16_t(((c[2] * 31 + 127) / 255) << 11 | ((c[1] * 63 + 127) / 255) << 5 | ((c[0] * 31 + 127) / 255));
}

void From565(uint16_t v, int c[3]) {
  c[2] = ((v >> 11) & 31) * 255 / 31;
  c[1] = ((v >> 5) & 63) * 255 / 63;
  c[0] = (v & 31) * 255 / 31;
}

void EncodeBlock(const uint8_t px[16][4], uint8_t out[16]) {
  // Alpha: 4 bits per pixel, row by row, low nibble first.
  for (int i = 0; i < 8; ++i) {
    int a0 = (px[2 * i][3] * 15 + 127) / 255, a1 = (px[2 * i + 1][3] * 15 + 127) / 255;
    out[i] = uint8_t(a0 | a1 << 4);
  }
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min<int>(lo[c], px[i][c]);
      hi[c] = std::max<int>(hi[c], px[i][c]);
    }
  uint16_t c0 = To565(hi), c1 = To565(lo);
  int pal[4][3];
  // The palette is built from the rounded end colours, as only those are stored; distances to the
  // exact extremes would mislead the choice.
  From565(c0, pal[0]);
  From565(c1, pal[1]);
  for (int c = 0; c < 3; ++c) {
    pal[2][c] = (2 * pal[0][c] + pal[1][c]) / 3;
    pal[3][c] = (pal[0][c] + 2 * pal[1][c]) / 3;
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    // The start value exceeds the largest possible distance, 3 * 255 * 255 = 195075. Ties keep the
    // lower index, so a block of one colour gets index 0 throughout.
    int best = 0, bestDist = 1 << 30;
    for (int p = 0; p < 4; ++p) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += (px[i][c] - pal[p][c]) * (px[i][c] - pal[p][c]);
      if (d < bestDist) { bestDist = d; best = p; }
    }
    indices |= uint32_t(best) << (2 * i);
  }
  out[8] = uint8_t(c0);
  out[9] = uint8_t(c0 >> 8);
  out[10] = uint8_t(c1);
  out[11] = uint8_t(c1 >> 8);
  for (int i = 0; i < 4; ++i) out[12 + i] = uint8_t(indices >> (8 * i));
}

}  // namespace

std::vector<uint8_t> EncodeDxt3(const uint8_t* bgra, uint32_t width, uint32_t height, uint32_t pitch) {
  uint32_t bw = (width + 3) / 4, bh = (height + 3) / 4;
  std::vector<uint8_t> out(size_t(bw) * bh * 16);
  // Without this return a zero width or height would make the clamp limit below wrap around.
  if (width == 0 || height == 0) return out;
  uint8_t px[16][4];
  for (uint32_t by = 0; by < bh; ++by)
    for (uint32_t bx = 0; bx < bw; ++bx) {
      for (uint32_t i = 0; i < 16; ++i) {
        uint32_t x = std::min(bx * 4 + i % 4, width - 1), y = std::min(by * 4 + i / 4, height - 1);
        std::memcpy(px[i], bgra + size_t(y) * pitch + size_t(x) * 4, 4);
      }
      EncodeBlock(px, out.data() + (size_t(by) * bw + bx) * 16);
    }
  return out;
}
