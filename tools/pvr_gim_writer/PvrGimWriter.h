#pragma once
// Writers of legacy PVR textures (with PVRTC 1 blocks built from chosen
// colours and modulation) and of GIM pictures, for fixtures and demo data.
// Image tools cannot write either format, so the engine's readers are tested
// against these.

#include <cstdint>
#include <string>
#include <vector>

namespace pvrgim {

// --- PVR -------------------------------------------------------------------

struct sPvrHeader {
  uint32_t headerSize = 52;  // 52 or 44; other values make broken files
  uint32_t width = 0, height = 0;
  uint32_t flags = 0;  // pixel format in the low byte, 0x200 twiddled, 0x1000 cube map
  uint32_t bitCount = 32;
  uint32_t alphaMask = 0;
  uint32_t surfaces = 0;
};

// Header followed by the pixel bytes as given.
std::string WritePvr(const sPvrHeader& header, const std::string& pixels);

// PVRTC colours. A keeps bit 0 free for the modulation mode.
uint16_t PvrtcOpaqueA(uint32_t r5, uint32_t g5, uint32_t b4);
uint16_t PvrtcOpaqueB(uint32_t r5, uint32_t g5, uint32_t b5);
uint16_t PvrtcTranslucentA(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b3);
uint16_t PvrtcTranslucentB(uint32_t a3, uint32_t r4, uint32_t g4, uint32_t b4);

struct sPvrtcBlock {
  uint32_t modulation = 0;
  uint16_t colorA = 0, colorB = 0;
  bool punchThrough = false;  // modulation mode bit
};
// A 4-bpp modulation word with the same 2-bit value for every pixel.
uint32_t UniformModulation4(uint32_t value);

// Blocks given row by row (blocksX x blocksY), stored in Morton order.
std::string PvrtcData(uint32_t blocksX, uint32_t blocksY, const std::vector<sPvrtcBlock>& rowMajor);
// Morton index of block (x, y): y bits even, x bits odd over the smaller
// side, the rest of the longer side above.
uint32_t PvrtcBlockIndex(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y);

// --- GIM -------------------------------------------------------------------

// Where the writer puts things, for tests that damage files.
constexpr size_t kRootChunk = 16;
constexpr size_t kPictureChunk = 32;
constexpr size_t kImageChunk = 48;
constexpr size_t kImageBlock = 64;  // the image chunk's data
constexpr size_t kBlockHeaderSize = 48;
constexpr size_t kBlockPixels = 64;  // pixel data offset inside a block

struct sGimBlock {
  uint16_t format = 0;  // 0-3 direct, 4-7 index, 8-10 DXT
  uint16_t order = 0;   // 0 normal, 1 swizzled
  uint16_t width = 0, height = 0;
  uint16_t bpp = 0;
  uint16_t pitchAlign = 16;
  uint16_t heightAlign = 8;
  uint16_t levels = 1, frames = 1;
  std::string pixels;  // level 0, frame 0, as stored
};

// Bytes per stored row of a block: bits rounded up to the pitch alignment.
uint32_t GimRowLength(const sGimBlock& block);
// Swizzles plain rows (RowLength each, rows a multiple of 8) into 16 x 8 tiles.
std::string GimSwizzle(const std::string& rows, uint32_t rowLength, uint32_t rowCount);

// File header, root chunk, picture chunk with the image chunk and, when
// given, a palette chunk after it.
std::string WriteGim(const sGimBlock& image, const sGimBlock* palette);

void PutU16(std::string& s, size_t at, uint32_t v);
void PutU32(std::string& s, size_t at, uint32_t v);

}  // namespace pvrgim
