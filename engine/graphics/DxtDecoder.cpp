/*
 * Walks the picture block by block, decodes each into sixteen pixels and copies those inside the
 * picture to a tightly packed result. A block's colours come from a four-entry palette and 2-bit
 * indices; DXT3 and DXT5 then replace the alpha from the 8 bytes ahead of the colour part.
 */
#include "graphics/DxtDecoder.h"

#include "graphics/cDirectXTexture.h"
#include "foundation/LittleEndian.h"

namespace {

struct sDxtColour {
  uint8_t b, g, r, a;
};

sDxtColour ExpandDxt565(uint16_t c) {
  const uint8_t r = uint8_t((c >> 11) & 31), g = uint8_t((c >> 5) & 63), b = uint8_t(c & 31);
  // The top bits are repeated in the low ones so that the full range is reached: 31 becomes 248 +
  // 7 = 255, and 16 becomes 128 + 4 = 132.
  return {uint8_t((b << 3) | (b >> 2)), uint8_t((g << 2) | (g >> 4)), uint8_t((r << 3) | (r >> 2)), 255};
}

sDxtColour MixDxt(const sDxtColour& x, const sDxtColour& y, int wx, int wy, int sum) {
  return {uint8_t((x.b * wx + y.b * wy) / sum), uint8_t((x.g * wx + y.g * wy) / sum),
          uint8_t((x.r * wx + y.r * wy) / sum), 255};
}

// The four colours of a block; DXT1 with c0 <= c1 has three and transparent black.
void DxtPalette(const uint8_t* block, bool dxt1, sDxtColour out[4]) {
  const uint16_t c0 = LoadLittle16(block), c1 = LoadLittle16(block + 2);
  out[0] = ExpandDxt565(c0);
  out[1] = ExpandDxt565(c1);
  // The order of the raw 16-bit values selects the mode for DXT1 only; the other formats have four
  // colours either way.
  if (!dxt1 || c0 > c1) {
    out[2] = MixDxt(out[0], out[1], 2, 1, 3);
    out[3] = MixDxt(out[0], out[1], 1, 2, 3);
  } else {
    out[2] = MixDxt(out[0], out[1], 1, 1, 2);
    out[3] = {0, 0, 0, 0};
  }
}

// The sixteen alphas of a DXT5 alpha block.
void DxtInterpolatedAlpha(const uint8_t* block, uint8_t out[16]) {
  const int a0 = block[0], a1 = block[1];
  int table[8] = {a0, a1};
  // Fills entries 2 to 7. For a0 = 200, a1 = 60 entry 2 is (6 * 200 + 60) / 7 = 180. For a0 = 60,
  // a1 = 200 it is (4 * 60 + 200) / 5 = 88, and entries 6 and 7 are 0 and 255.
  for (int i = 1; i < 7; ++i)
    table[i + 1] = a0 > a1 ? ((7 - i) * a0 + i * a1) / 7 : i < 5 ? ((5 - i) * a0 + i * a1) / 5 : (i == 5 ? 0 : 255);
  // The 3-bit indices cross byte borders, so all 48 bits are gathered first; pixel 5 then takes
  // bits 15 to 17.
  uint64_t bits = 0;
  for (int i = 0; i < 6; ++i) bits |= uint64_t(block[2 + i]) << (8 * i);
  for (int i = 0; i < 16; ++i) out[i] = uint8_t(table[(bits >> (3 * i)) & 7]);
}

void DecodeDxtBlock(int format, const uint8_t* block, sDxtColour pixels[16]) {
  const bool dxt1 = format == cTextureFormat::kDXT1;
  const uint8_t* colour = dxt1 ? block : block + 8;
  sDxtColour palette[4];
  DxtPalette(colour, dxt1, palette);
  const uint32_t indices = LoadLittle32(colour + 4);
  // Pixel 0 has the lowest two bits, and pixels run row by row: pixel 5, second in the second row,
  // takes bits 10 and 11.
  for (int i = 0; i < 16; ++i) pixels[i] = palette[(indices >> (2 * i)) & 3];
  if (format == cTextureFormat::kDXT3) {
    for (int i = 0; i < 16; ++i) {
      const int nibble = (block[i / 2] >> (4 * (i & 1))) & 15;
      // A factor of 17 spreads 0 to 15 over 0 to 255, so 8 becomes 136.
      pixels[i].a = uint8_t(nibble * 17);
    }
  } else if (format == cTextureFormat::kDXT5) {
    uint8_t alpha[16];
    DxtInterpolatedAlpha(block, alpha);
    for (int i = 0; i < 16; ++i) pixels[i].a = alpha[i];
  }
}

}  // namespace

std::vector<uint8_t> DecodeDxt(int format, const uint8_t* blocks, uint32_t width, uint32_t height, uint32_t pitch) {
  if (!cTextureFormat::IsDxt(format) || !blocks) return {};
  const uint32_t blockBytes = format == cTextureFormat::kDXT1 ? 8 : 16;
  std::vector<uint8_t> bgra(size_t(width) * height * 4);
  sDxtColour pixels[16];
  for (uint32_t by = 0; by < (height + 3) / 4; ++by) {
    for (uint32_t bx = 0; bx < (width + 3) / 4; ++bx) {
      DecodeDxtBlock(format, blocks + size_t(by) * pitch + size_t(bx) * blockBytes, pixels);
      for (uint32_t i = 0; i < 16; ++i) {
        const uint32_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
        // Drops the padding of edge blocks: at width 6 the second block covers columns 4 to 7, and
        // 6 and 7 lie outside the result.
        if (x >= width || y >= height) continue;
        uint8_t* out = &bgra[(size_t(y) * width + x) * 4];
        out[0] = pixels[i].b, out[1] = pixels[i].g, out[2] = pixels[i].r, out[3] = pixels[i].a;
      }
    }
  }
  return bgra;
}
