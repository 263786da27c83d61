/*
 * Reads a GIM picture and decodes its first stored image to 32-bit ARGB pixels. Open walks the
 * chunk tree, copies the image block and the optional palette block, and proves that the rows to
 * be decoded lie inside the copied bytes. The decoders index those bytes without further tests, so
 * they depend on a successful Open, which a non-zero m_width marks. DecodeInto picks the
 * block-compressed or the plain path and then pads the edges. Decode wraps it with a texture of
 * its own making and drops the blocks afterwards.
 */
#include "graphics/cGimImage.h"

#include <algorithm>
#include <cstring>

#include "foundation/LittleEndian.h"
#include "foundation/cStream.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cPvrImage.h"

namespace {

enum eGimFormat : uint32_t {
  kRgba5650 = 0, kRgba5551 = 1, kRgba4444 = 2, kRgba8888 = 3, kIndex4 = 4, kIndex8 = 5, kIndex16 = 6,
  kIndex32 = 7, kDxt1 = 8, kDxt3 = 9, kDxt5 = 10
};
enum eChunkType : uint16_t { kPicture = 3, kImage = 4, kPalette = 5 };
constexpr size_t kChunkHeader = 16;
constexpr size_t kBlockHeader = 48;

uint32_t FormatBits(uint32_t format) {
  static const uint32_t kBits[] = {16, 16, 16, 32, 4, 8, 16, 32, 4, 8, 8};
  return format <= kDxt5 ? kBits[format] : 0;
}
bool IsDxt(uint32_t format) { return format >= kDxt1 && format <= kDxt5; }
// A step of 0 means no alignment. Otherwise 13 with step 8 gives 20 / 8 = 2, then 16.
uint64_t RoundUp(uint64_t v, uint64_t step) { return step == 0 ? v : (v + step - 1) / step * step; }

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 = 255, and
// 0 stays 0.
uint32_t Expand5(uint32_t v) { return (v << 3) | (v >> 2); }
uint32_t Expand6(uint32_t v) { return (v << 2) | (v >> 4); }
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// One direct-colour value (or palette entry) as ARGB.
uint32_t DirectColor(uint32_t format, const uint8_t* p) {
  switch (format) {
    // Red sits in the lowest bits in these formats, the reverse of Color565.
    case kRgba5650: {
      uint32_t v = LoadLittle16(p);
      return Argb(255, Expand5(v & 0x1f), Expand6(v >> 5 & 0x3f), Expand5(v >> 11 & 0x1f));
    }
    case kRgba5551: {
      uint32_t v = LoadLittle16(p);
      return Argb((v & 0x8000) ? 255 : 0, Expand5(v & 0x1f), Expand5(v >> 5 & 0x1f), Expand5(v >> 10 & 0x1f));
    }
    case kRgba4444: {
      uint32_t v = LoadLittle16(p);
      // Multiplying by 17 spreads four bits over eight: 15 gives 255.
      return Argb((v >> 12 & 0xf) * 17, (v & 0xf) * 17, (v >> 4 & 0xf) * 17, (v >> 8 & 0xf) * 17);
    }
    default: return Argb(p[3], p[0], p[1], p[2]);
  }
}

// Writes blue, green, red, alpha, the byte order of an A8R8G8B8 texel in little-endian memory.
void Store(uint8_t* d, uint32_t argb) {
  d[0] = uint8_t(argb);
  d[1] = uint8_t(argb >> 8);
  d[2] = uint8_t(argb >> 16);
  d[3] = uint8_t(argb >> 24);
}

uint32_t Color565(uint32_t v) { return Argb(255, Expand5(v >> 11), Expand6(v >> 5 & 0x3f), Expand5(v & 0x1f)); }

// Weighted mean per colour channel, rounded down, with alpha forced to 255: 255 and 0 at weights 2
// and 1 over 3 give 170.
uint32_t Mix(uint32_t c0, uint32_t c1, int w0, int w1, int divisor) {
  uint32_t out = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((c0 >> shift) & 0xff) * w0 + ((c1 >> shift) & 0xff) * w1) / divisor) << shift;
  return out;
}

// The four colours of a block: indices in bytes 0-3, colours in 4-5, 6-7.
void ColorTable(const uint8_t* block, uint32_t table[4]) {
  uint32_t v0 = LoadLittle16(block + 4), v1 = LoadLittle16(block + 6);
  table[0] = Color565(v0);
  table[1] = Color565(v1);
  // The order of the two raw 16-bit values selects the mode: v0 larger gives two mixes at thirds,
  // otherwise one halfway mix and a fully transparent entry 3.
  if (v1 < v0) {
    table[2] = Mix(table[0], table[1], 2, 1, 3);
    table[3] = Mix(table[0], table[1], 1, 2, 3);
  } else {
    table[2] = Mix(table[0], table[1], 1, 1, 2);
    table[3] = 0;
  }
}

void AlphaTable5(const uint8_t* block, uint32_t table[8]) {
  uint32_t a0 = block[14], a1 = block[15];
  table[0] = a0;
  table[1] = a1;
  // With a0 larger, six steps lie between the ends, otherwise four steps plus fixed 0 and 255. The
  // added 3 or 2 rounds to nearest: 255 and 0 give (6 * 255 + 3) / 7 = 219 for entry 2.
  if (a1 < a0) {
    for (uint32_t i = 1; i < 7; ++i) table[i + 1] = ((7 - i) * a0 + i * a1 + 3) / 7;
  } else {
    for (uint32_t i = 1; i < 5; ++i) table[i + 1] = ((5 - i) * a0 + i * a1 + 2) / 5;
    table[6] = 0;
    table[7] = 255;
  }
}

// ARGB of pixel (x, y) of a 4 x 4 block.
uint32_t BlockPixel(uint32_t format, const uint8_t* block, uint32_t x, uint32_t y) {
  uint32_t colors[4];
  ColorTable(block, colors);
  // Each of bytes 0 to 3 holds one row, two bits per pixel with the leftmost pixel lowest.
  uint32_t c = colors[(block[y] >> (2 * x)) & 3];
  if (format == kDxt3) {
    // Alpha is stored directly, one 16-bit word per row from byte 8 on and four bits per pixel.
    uint32_t a = (LoadLittle16(block + 8 + 2 * y) >> (4 * x)) & 0xf;
    return (c & 0xffffff) | (a * 17) << 24;
  }
  if (format == kDxt5) {
    uint32_t alphas[8];
    AlphaTable5(block, alphas);
    uint64_t bits = 0;
    // Gathers bytes 8 to 13 into 48 bits, three per pixel in row order; pixel (2, 1) is at bit 12
    // + 6 = 18.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(block[8 + i]) << (8 * i);
    uint32_t index = uint32_t(bits >> (12 * y + 3 * x)) & 7;
    return (c & 0xffffff) | alphas[index] << 24;
  }
  return c;
}

// Offsets here count from the start of the data, while the stored ones count from the chunk's own
// start.
struct sChunk {
  uint16_t type = 0;
  size_t start = 0, end = 0, child = 0, data = 0;
};

// A chunk header inside the data and inside its parent, with its child and
// data offsets inside the chunk.
bool ReadChunk(const uint8_t* data, size_t start, size_t parentEnd, sChunk& out) {
  if (start > parentEnd || parentEnd - start < kChunkHeader) return false;
  const uint8_t* p = data + start;
  uint32_t next = LoadLittle32(p + 4), child = LoadLittle32(p + 8), dataOffset = LoadLittle32(p + 12);
  // Requiring at least a header's length guarantees that FindChild moves forward on each step.
  if (next < kChunkHeader || next > parentEnd - start) return false;
  // Enforces header <= data <= child <= next, so that child - data cannot wrap when FindBlocks
  // takes it as the block size.
  if (child < kChunkHeader || child > next || dataOffset < kChunkHeader || dataOffset > child) return false;
  out.type = LoadLittle16(p);
  out.start = start;
  out.end = start + next;
  out.child = start + child;
  out.data = start + dataOffset;
  return true;
}

// The first child of a type; false when a child header is damaged.
bool FindChild(const uint8_t* data, const sChunk& parent, uint16_t type, sChunk& out, bool& found) {
  found = false;
  // A chunk whose child offset equals its length has no children, and the loop does not run.
  for (size_t pos = parent.child; pos < parent.end;) {
    sChunk c;
    if (!ReadChunk(data, pos, parent.end, c)) return false;
    if (c.type == type) {
      out = c;
      found = true;
      return true;
    }
    pos = c.end;
  }
  return true;
}

}  // namespace

bool cGimImage::sBlock::Read(const uint8_t* data, size_t size) {
  if (size < kBlockHeader) return false;
  // Keeps its own copy, so the caller's data may go away after Open.
  bytes.assign(data, data + size);
  bytes[2] = 1;  // reference: loaded
  bytes[3] = 0;
  const uint8_t* p = bytes.data();
  format = LoadLittle16(p + 4);
  order = LoadLittle16(p + 6);
  width = LoadLittle16(p + 8);
  height = LoadLittle16(p + 10);
  bpp = LoadLittle16(p + 12);
  pitchAlign = LoadLittle16(p + 14);
  heightAlign = LoadLittle16(p + 16);
  levels = LoadLittle16(p + 42);
  frames = LoadLittle16(p + 46);
  uint32_t table = LoadLittle32(p + 24);
  // Rejecting zero levels comes before the division by levels. Dividing the space left, instead of
  // multiplying levels by frames, avoids overflow while checking for one 4-byte offset per level
  // and frame.
  if (levels == 0 || frames == 0 || table > size || (size - table) / 4 / levels < frames) return false;
  // Only the first offset is used, so further levels and frames are ignored.
  dataOffset = LoadLittle32(p + table);
  return dataOffset <= size;
}

bool cGimImage::Open(cStream& stream) {
  uint32_t left = stream.GetBytesLeft();
  m_streamData.assign(left, 0);
  if (left > 0 && stream.Read(m_streamData.data(), left) != left) return false;
  return Open(m_streamData.data(), m_streamData.size());
}

bool cGimImage::Open(const uint8_t* data, size_t size) {
  // Cleared first, so that a refused file leaves m_width at 0 and both decode calls return false.
  m_width = m_height = 0;
  m_hasPalette = false;
  m_transform = sTransform{};
  if (data == nullptr || size < 32 || std::memcmp(data, "MIG.", 4) != 0 || std::memcmp(data + 4, "00.1", 4) != 0 ||
      std::memcmp(data + 8, "PSP\0", 4) != 0)
    return false;
  if (!FindBlocks(data, size)) return false;
  if (m_image.width == 0 || m_image.height == 0 || m_image.width > cPvrImage::kMaxSide ||
      m_image.height > cPvrImage::kMaxSide || m_image.format > kDxt5)
    return false;
  if (m_hasPalette) {
    // At most 256 entries count, at 2 or 4 bytes each. The subtraction cannot wrap because
    // sBlock::Read keeps dataOffset within the block.
    uint32_t entries = std::min(m_palette.width, 256u);
    uint32_t bytes = m_palette.format == kRgba8888 ? 4 : 2;
    if (m_palette.format > kRgba8888 || (m_palette.bytes.size() - m_palette.dataOffset) / bytes < entries) return false;
  }
  // The rows the decoder reads must lie inside the image block.
  uint64_t available = m_image.bytes.size() - m_image.dataOffset;
  uint64_t rowLength = RowLength();
  uint64_t needed;
  if (IsDxt(m_image.format)) {
    uint64_t blockBytes = m_image.format == kDxt1 ? 8 : 16;
    uint64_t row = (m_image.width + 3) / 4 * blockBytes;
    // The last block row needs no pitch padding. A 64 x 64 DXT1 image has rows of 16 * 8 = 128
    // bytes, and with alignment 16 needs 128 * 15 + 128 = 2048.
    needed = RoundUp(row, std::max(m_image.pitchAlign, 1u)) * ((m_image.height + 3) / 4 - 1) + row;
  } else {
    // RowLength uses the stored bpp while the decoder steps by format, so a bpp too small for the
    // format must be refused.
    if (rowLength < (uint64_t(FormatBits(m_image.format)) * m_image.width + 7) / 8) return false;
    if (m_image.order != 0) {
      // Reordered images are stored in tiles of 16 bytes by 8 rows, 128 bytes each, and partial
      // tiles count in full. A row length of 40 and 20 rows need 3 tiles across and 3 down, 1152
      // bytes.
      uint64_t rows = RoundUp(RoundUp(m_image.height, std::max(m_image.heightAlign, 1u)), 8);
      needed = (rowLength + 15) / 16 * 128 * (rows / 8);
    } else {
      needed = rowLength * m_image.height;
    }
  }
  if (needed > available) return false;
  m_width = m_image.width;
  m_height = m_image.height;
  return true;
}

bool cGimImage::FindBlocks(const uint8_t* data, size_t size) {
  sChunk root, picture, image, palette;
  bool found = false;
  // The root chunk follows the 16-byte file signature; the picture is its child, and image and
  // palette are children of the picture.
  if (!ReadChunk(data, 16, size, root) || !FindChild(data, root, kPicture, picture, found) || !found) return false;
  if (!FindChild(data, picture, kImage, image, found) || !found) return false;
  if (!m_image.Read(data + image.data, image.child - image.data)) return false;
  // A missing palette is accepted, but a damaged chunk met during the search is not.
  if (!FindChild(data, picture, kPalette, palette, m_hasPalette)) return false;
  return !m_hasPalette || m_palette.Read(data + palette.data, palette.child - palette.data);
}

// Bytes per stored row: bits rounded up to the pitch alignment.
uint32_t cGimImage::RowLength() const {
  // Width 30 at 4 bits with pitch alignment 16 is 120 bits, rounded up to 128, so 16 bytes.
  uint64_t bits = uint64_t(m_image.bpp) * m_image.width;
  return uint32_t(RoundUp(bits, 8ull * std::max(m_image.pitchAlign, 1u)) / 8);
}

void cGimImage::BuildPalette(uint32_t palette[256]) const {
  // Indices beyond the stored entries decode to transparent black.
  std::fill(palette, palette + 256, 0u);
  if (!m_hasPalette) return;
  uint32_t entries = std::min(m_palette.width, 256u);
  uint32_t bytes = m_palette.format == kRgba8888 ? 4 : 2;
  const uint8_t* p = m_palette.bytes.data() + m_palette.dataOffset;
  for (uint32_t i = 0; i < entries; ++i) palette[i] = DirectColor(m_palette.format, p + size_t(i) * bytes);
}

bool cGimImage::DecodePixels(const uint32_t palette[256], uint8_t* bits, uint32_t pitch) const {
  const uint8_t* source = m_image.bytes.data() + m_image.dataOffset;
  uint32_t rowLength = RowLength();
  std::vector<uint8_t> unswizzled;
  if (m_image.order != 0) {
    uint32_t rows = uint32_t(RoundUp(m_image.height, std::max(m_image.heightAlign, 1u)));
    uint32_t tiles = (rowLength + 15) / 16;
    unswizzled.assign(size_t(rows) * rowLength, 0);
    for (uint32_t r = 0; r < rows; ++r)
      for (uint32_t t = 0; t < tiles; ++t) {
        // The last tile may reach past the row: with 40 bytes per row, the third tile supplies 8.
        uint32_t n = std::min(16u, rowLength - 16 * t);
        // Tile number times 128 plus the row inside the tile times 16: row 9, tile 2 of 4 across
        // is read from (4 + 2) * 128 + 16 = 784.
        std::memcpy(&unswizzled[size_t(r) * rowLength + 16 * t], source + (size_t(r / 8) * tiles + t) * 128 + (r % 8) * 16, n);
      }
    source = unswizzled.data();
  }
  uint32_t format = m_image.format;
  // The final mask keeps the lookup inside the 256 entries whatever the transform or a 32-bit
  // index holds.
  auto entry = [&](uint32_t v) { return palette[(((v >> m_transform.shift) & m_transform.mask) | m_transform.offset) & 0xff]; };
  for (uint32_t y = 0; y < m_height; ++y) {
    const uint8_t* s = source + size_t(y) * rowLength;
    uint8_t* d = bits + size_t(y) * pitch;
    for (uint32_t x = 0; x < m_width; ++x, d += 4) {
      uint32_t c;
      switch (format) {
        // The low half of the byte is the left pixel of the pair.
        case kIndex4: c = entry((s[x / 2] >> (4 * (x & 1))) & 0xf); break;
        case kIndex8: c = entry(s[x]); break;
        case kIndex16: c = entry(LoadLittle16(s + 2 * x)); break;
        case kIndex32: c = entry(LoadLittle32(s + 4 * x)); break;
        case kRgba8888: c = DirectColor(format, s + 4 * x); break;
        default: c = DirectColor(format, s + 2 * x); break;
      }
      Store(d, c);
    }
  }
  return true;
}

bool cGimImage::DecodeDxt(uint8_t* bits, uint32_t pitch, uint32_t textureWidth, uint32_t textureHeight) const {
  const uint8_t* source = m_image.bytes.data() + m_image.dataOffset;
  uint32_t blockBytes = m_image.format == kDxt1 ? 8 : 16;
  uint32_t blocksX = (m_width + 3) / 4, blocksY = (m_height + 3) / 4;
  size_t stride = size_t(RoundUp(uint64_t(blocksX) * blockBytes, std::max(m_image.pitchAlign, 1u)));
  for (uint32_t by = 0; by < blocksY; ++by)
    for (uint32_t bx = 0; bx < blocksX; ++bx) {
      const uint8_t* block = source + by * stride + size_t(bx) * blockBytes;
      // Clips blocks that overhang the image: at width 10 the third block writes two columns.
      for (uint32_t y = 0; y < 4 && by * 4 + y < m_height; ++y)
        for (uint32_t x = 0; x < 4 && bx * 4 + x < m_width; ++x)
          Store(bits + size_t(by * 4 + y) * pitch + size_t(bx * 4 + x) * 4, BlockPixel(m_image.format, block, x, y));
    }
  return true;
}

bool cGimImage::DecodeInto(uint8_t* bits, uint32_t pitch, uint32_t textureWidth, uint32_t textureHeight) const {
  // Refuses a target smaller than the image, and also covers the case of no open image.
  if (m_width == 0 || textureWidth < m_width || textureHeight < m_height || pitch < textureWidth * 4) return false;
  if (IsDxt(m_image.format)) {
    DecodeDxt(bits, pitch, textureWidth, textureHeight);
  } else {
    uint32_t palette[256];
    BuildPalette(palette);
    DecodePixels(palette, bits, pitch);
  }
  // Edge padding so that filtering at the image's border and across the
  // texture's wrap does not pick up black.
  if (textureWidth > m_width)
    for (uint32_t y = 0; y < m_height; ++y) {
      // At width 100 in a 128 texture, column 100 repeats column 99 and column 127 repeats column
      // 0. With a single spare column the wrap copy is written last and wins.
      uint8_t* row = bits + size_t(y) * pitch;
      std::memcpy(row + size_t(m_width) * 4, row + size_t(m_width - 1) * 4, 4);
      std::memcpy(row + size_t(textureWidth - 1) * 4, row, 4);
    }
  // Done after the columns, so that the copied rows already contain their side padding.
  if (textureHeight > m_height) {
    std::memcpy(bits + size_t(m_height) * pitch, bits + size_t(m_height - 1) * pitch, size_t(textureWidth) * 4);
    std::memcpy(bits + size_t(textureHeight - 1) * pitch, bits, size_t(textureWidth) * 4);
  }
  return true;
}

bool cGimImage::Decode(cDirectXTexture& texture) {
  if (m_width == 0) return false;
  // Rounds each side up to a power of two: 100 x 60 becomes 128 x 64.
  uint32_t w = 1, h = 1;
  while (w < m_width) w <<= 1;
  while (h < m_height) h <<= 1;
  // A failure here or in Lock keeps the blocks, so Decode can be tried again.
  if (!texture.CreateEmpty(w, h, cTextureFormat::kA8R8G8B8, cDirectXTexture::kPoolManaged, false)) return false;
  cDirectXTexture::sLockedRect locked;
  if (!texture.Lock(locked)) return false;
  bool ok = DecodeInto(locked.bits, locked.pitch, w, h);
  texture.Unlock();
  if (ok) texture.SetSize(m_width, m_height);
  // The blocks are not needed once the pixels are in the texture.
  m_image = sBlock{};
  m_palette = sBlock{};
  // With the size at 0, another Decode returns false until a new Open succeeds.
  m_width = m_height = 0;
  return ok;
}
