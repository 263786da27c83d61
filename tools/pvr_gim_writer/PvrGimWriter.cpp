/*
 * Builds PVR and GIM files as byte strings, placing each header field at a fixed offset through
 * PutU16 and PutU32. For PVR, colours and a modulation word form blocks, PvrtcData puts them in
 * storage order and WritePvr adds the header. For GIM, Block lays out one picture or palette,
 * Chunk wraps it, and WriteGim nests the chunks from the inside out because each header needs the
 * size of its contents.
 */
#include "pvr_gim_writer/PvrGimWriter.h"

#include <algorithm>

namespace pvrgim {

// Stores the low 16 bits little-endian and grows the string with zeros when the field lies past
// its end, so a wrong offset lengthens the output instead of failing.
void PutU16(std::string& s, size_t at, uint32_t v) {
  if (s.size() < at + 2) s.resize(at + 2, '\0');
  s[at] = char(v & 0xff);
  s[at + 1] = char(v >> 8 & 0xff);
}

void PutU32(std::string& s, size_t at, uint32_t v) {
  PutU16(s, at, v & 0xffff);
  PutU16(s, at + 2, v >> 16);
}

// Height is stored before width. The size field takes headerSize as given, but the real header is
// 44 bytes only for 44 and 52 for anything else. Fields not set here stay zero.
std::string WritePvr(const sPvrHeader& h, const std::string& pixels) {
  std::string out(h.headerSize == 44 ? 44 : 52, '\0');
  PutU32(out, 0, h.headerSize);
  PutU32(out, 4, h.height);
  PutU32(out, 8, h.width);
  PutU32(out, 16, h.flags);
  PutU32(out, 20, uint32_t(pixels.size()));
  PutU32(out, 24, h.bitCount);
  PutU32(out, 40, h.alphaMask);
  // The short header ends after the alpha mask, so the tag and surface count exist only in the
  // long one.
  if (out.size() == 52) {
    out.replace(44, 4, "PVR!");
    PutU32(out, 48, h.surfaces);
  }
  return out + pixels;
}

// Bit 15 marks an opaque colour. Blue has four bits here because bit 0 belongs to the modulation
// mode; values too large for a field lose their high bits.
uint16_t PvrtcOpaqueA(uint32_t r5, uint32_t g5, uint32_t b4) {
  return uint16_t(0x8000 | (r5 & 0x1f) << 10 | (g5 & 0x1f) << 5 | (b4 & 0xf) << 1);
}
uint16_t PvrtcOpaqueB(uint32_t r5, uint32_t g5, uint32_t b5) {
  return uint16_t(0x8000 | (r5 & 0x1f) << 10 | (g5 & 0x1f) << 5 | (b5 & 0x1f));
}
uint16_t PvrtcTranslucentA(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b3) {
  return uint16_t((a3 & 7) << 12 | (r4 & 0xf) << 8 | (g4 & 0xf) << 4 | (b3 & 7) << 1);
}
uint16_t PvrtcTranslucentB(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b4) {
  return uint16_t((a3 & 7) << 12 | (r4 & 0xf) << 8 | (g4 & 0xf) << 4 | (b4 & 0xf));
}

// Repeats the two bits sixteen times: 1 gives 0x55555555 and 3 gives 0xffffffff.
uint32_t UniformModulation4(uint32_t value) {
  uint32_t word = 0;
  for (int i = 0; i < 16; ++i) word |= (value & 3) << (2 * i);
  return word;
}

// Both sides must be powers of two for the indices to fill the range without gaps. In a 4 x 2
// grid, block (3, 1) interleaves one bit of each to 3, then adds the remaining x bit as 1 << 2,
// giving 7.
uint32_t PvrtcBlockIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y) {
  uint32_t smaller = std::min(blocksX, blocksY), index = 0, level = 0;
  for (uint32_t bit = 1; bit < smaller; bit <<= 1, ++level) {
    index |= ((y & bit) ? 1u : 0u) << (2 * level);
    index |= ((x & bit) ? 1u : 0u) << (2 * level + 1);
  }
  uint32_t longer = blocksX > blocksY ? x : y;
  return index | (longer >> level) << (2 * level);
}

std::string PvrtcData(uint32_t blocksX, uint32_t blocksY, const std::vector<sPvrtcBlock>& rowMajor) {
  std::string out(size_t(blocksX) * blocksY * 8, '\0');
  for (uint32_t y = 0; y < blocksY; ++y)
    for (uint32_t x = 0; x < blocksX; ++x) {
      const sPvrtcBlock& b = rowMajor[size_t(y) * blocksX + x];
      size_t at = size_t(PvrtcBlockIndex(blocksX, blocksY, x, y)) * 8;
      PutU32(out, at, b.modulation);
      // Bit 0 of colour A is cleared first, so only punchThrough decides the mode.
      PutU32(out, at + 4, uint32_t(b.colorB) << 16 | (b.colorA & 0xfffe) | (b.punchThrough ? 1 : 0));
    }
  return out;
}

// An alignment of 0 counts as 1. Width 20 at 8 bpp is 160 bits, rounded up to two steps of 128, so
// 32 bytes.
uint32_t GimRowLength(const sGimBlock& block) {
  uint64_t bits = uint64_t(block.bpp) * block.width;
  uint64_t step = 8ull * std::max<uint32_t>(block.pitchAlign, 1);
  return uint32_t((bits + step - 1) / step * step / 8);
}

std::string GimSwizzle(const std::string& rows, uint32_t rowLength, uint32_t rowCount) {
  uint32_t tiles = (rowLength + 15) / 16;
  std::string out(size_t(tiles) * 128 * ((rowCount + 7) / 8), '\0');
  for (uint32_t r = 0; r < rowCount; ++r)
    for (uint32_t t = 0; t < tiles; ++t)
      for (uint32_t b = 0; b < 16 && 16 * t + b < rowLength; ++b)
        out[(size_t(r / 8) * tiles + t) * 128 + (r % 8) * 16 + b] = rows[size_t(r) * rowLength + 16 * t + b];
  return out;
}

namespace {

std::string Block(const sGimBlock& b) {
  std::string out(kBlockPixels, '\0');
  PutU16(out, 0, kBlockHeaderSize);
  PutU16(out, 4, b.format);
  PutU16(out, 6, b.order);
  PutU16(out, 8, b.width);
  PutU16(out, 10, b.height);
  PutU16(out, 12, b.bpp);
  PutU16(out, 14, b.pitchAlign);
  PutU16(out, 16, b.heightAlign);
  PutU32(out, 24, kBlockHeaderSize);  // data table right after the header
  PutU16(out, 40, 1);                 // levels are mip-maps
  PutU16(out, 42, b.levels);
  PutU16(out, 46, b.frames);
  size_t entries = size_t(b.levels) * b.frames;
  // Four table entries fit between 48 and 64; more push the pixels back. Every entry gets the same
  // offset, as only one pixel string is stored.
  out.resize(std::max<size_t>(kBlockPixels, kBlockHeaderSize + 4 * entries), '\0');
  size_t pixelsAt = out.size();
  for (size_t i = 0; i < entries; ++i) PutU32(out, kBlockHeaderSize + 4 * i, uint32_t(pixelsAt));
  return out + b.pixels;
}

// A chunk whose data is `data` and whose children follow it.
std::string Chunk(uint16_t type, const std::string& data, const std::string& children) {
  std::string out(16, '\0');
  PutU16(out, 0, type);
  // The first size spans the chunk with its children; the second stops where the children begin.
  PutU32(out, 4, uint32_t(16 + data.size() + children.size()));
  PutU32(out, 8, uint32_t(16 + data.size()));
  PutU32(out, 12, 16);
  return out + data + children;
}

}  // namespace

std::string WriteGim(const sGimBlock& image, const sGimBlock* palette) {
  std::string children = Chunk(4, Block(image), "");
  if (palette) children += Chunk(5, Block(*palette), "");
  std::string header = "MIG.00.1PSP";
  header.push_back('\0');
  header.append(4, '\0');
  return header + Chunk(2, "", Chunk(3, "", children));
}

}  // namespace pvrgim
