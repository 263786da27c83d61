/*
 * Turns a PVR file image into an engine texture in two stages. Open checks the header, picks the
 * engine format and leaves m_pixels pointing at the stored bytes or, when the device cannot sample
 * PVRTC, at a software-decoded copy in m_owned. CreateTexture then converts pixel by pixel into a
 * locked managed texture, so a successful Open must come first. The support query is shared by all
 * images and decides which of the two routes PVRTC data takes.
 */
#include "graphics/cPvrImage.h"

#include <algorithm>
#include <cstring>

#include "foundation/LittleEndian.h"
#include "foundation/cStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cGimImage.h"

namespace {

enum : uint32_t {
  kPvr4444 = 0x10, kPvr5551 = 0x11, kPvr8888 = 0x12, kPvr565 = 0x13, kPvr888 = 0x15,
  kPvrtc2 = 0x18, kPvrtc4 = 0x19
};
constexpr uint32_t kFlagTwiddled = 0x200;
constexpr uint32_t kFlagCubeMap = 0x1000;

void Put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Without a graphics device nothing counts as supported, so PVRTC is then decoded in software.
bool DefaultSupport(int engineFormat) {
  cDirectXGraphics* g = cDirectXGraphics::Existing();
  return g != nullptr && g->IsCapSet(engineFormat);
}

cPvrImage::SupportQuery s_support = &DefaultSupport;

// Bytes per stored pixel of the plain layouts; 0 for PVRTC and unknown codes.
uint32_t PlainBytes(uint32_t code) {
  switch (code) {
    case kPvr4444: case kPvr5551: case kPvr565: return 2;
    case kPvr888: return 3;
    case kPvr8888: return 4;
    default: return 0;
  }
}

// 0 means an unknown code, which Open refuses. The alpha flag only matters for PVRTC; the plain
// codes fix their channels themselves.
int EngineFormat(uint32_t code, bool alpha) {
  switch (code) {
    case kPvr4444: return cTextureFormat::kA4R4G4B4;
    case kPvr5551: return cTextureFormat::kA1R5G5B5;
    case kPvr8888: return cTextureFormat::kA8R8G8B8;
    case kPvr565: return cTextureFormat::kR5G6B5;
    case kPvr888: return cTextureFormat::kR8G8B8;
    case kPvrtc2: return alpha ? 8 : 7;
    case kPvrtc4: return alpha ? 10 : 9;
    default: return 0;
  }
}

bool IsPowerOfTwo(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// One stored pixel into the same-named channels of the engine layout.
void ConvertPixel(uint32_t code, const uint8_t* s, uint8_t* d) {
  switch (code) {
    case kPvr4444: {
      uint32_t v = LoadLittle16(s);
      // Alpha moves from the lowest nibble to the highest and the colours shift down by one
      // nibble: 0x1234 becomes 0x4123.
      Put16(d, (v & 0xf) << 12 | (v >> 12) << 8 | ((v >> 8) & 0xf) << 4 | ((v >> 4) & 0xf));
      return;
    }
    case kPvr5551: {
      uint32_t v = LoadLittle16(s);
      // The same rotation by one bit: alpha goes from bit 0 to bit 15, and each 5-bit colour moves
      // down one place.
      Put16(d, (v & 1) << 15 | (v >> 11) << 10 | ((v >> 6) & 0x1f) << 5 | ((v >> 1) & 0x1f));
      return;
    }
    case kPvr565: d[0] = s[0]; d[1] = s[1]; return;
    case kPvr888: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; return;
    // Covers 8888, the format of decoded PVRTC too: red and blue swap places, since the engine
    // layout has blue in its lowest byte.
    default: d[0] = s[2]; d[1] = s[1]; d[2] = s[0]; d[3] = s[3]; return;
  }
}

// --- PVRTC 1 -------------------------------------------------------------

struct sColor {
  int r, g, b, a;  // 5-bit channels, 4-bit alpha
};

// Colour A is the low half of the colour word. Bit 15 selects opaque 5-5-4 or translucent 3-4-4-3
// bits; bit 0 is the block's mode flag, so blue has one bit less than in colour B. Short channels
// are widened by repeating their high bits, while the 3-bit alpha is only doubled and so ends at
// 14, not 15.
sColor ColorA(uint32_t word) {
  uint32_t c = word & 0xffff;
  if (c & 0x8000) return {int(c >> 10 & 0x1f), int(c >> 5 & 0x1f), int((c & 0x1e) | (c >> 4 & 1)), 15};
  return {int((c >> 7 & 0x1e) | (c >> 11 & 1)), int((c >> 3 & 0x1e) | (c >> 7 & 1)),
          int((c << 1 & 0x1c) | (c >> 2 & 3)), int(c >> 11 & 0xe)};
}

sColor ColorB(uint32_t word) {
  uint32_t c = word >> 16;
  if (c & 0x8000) return {int(c >> 10 & 0x1f), int(c >> 5 & 0x1f), int(c & 0x1f), 15};
  return {int((c >> 7 & 0x1e) | (c >> 11 & 1)), int((c >> 3 & 0x1e) | (c >> 7 & 1)),
          int((c << 1 & 0x1e) | (c >> 3 & 1)), int(c >> 11 & 0xe)};
}

// Block index in Morton order: y bits in the even positions, x bits in the
// odd ones over the smaller side, the rest of the longer side above.
uint32_t Twiddle(uint32_t blocksX, uint32_t blocksY, uint32_t x, uint32_t y) {
  // For a 4 x 2 grid and block (3, 1), the loop runs once and gives 1 | 2 = 3; the rest of x is 3
  // >> 1 = 1, placed at bit 2, so the index is 7. On a square grid the rest is 0.
  uint32_t minSide = std::min(blocksX, blocksY);
  uint32_t result = 0, bit = 1, shift = 0;
  while (bit < minSide) {
    if (y & bit) result |= 1u << (2 * shift);
    if (x & bit) result |= 1u << (2 * shift + 1);
    bit <<= 1;
    ++shift;
  }
  uint32_t rest = (blocksX > blocksY ? x : y) >> shift;
  return result | rest << (2 * shift);
}

class cPvrtcDecoder {
 public:
  // The blocks are unpacked once into row order, so that each pixel only
  // indexes arrays.
  cPvrtcDecoder(const uint8_t* data, uint32_t width, uint32_t height, bool twoBit)
      : m_twoBit(twoBit), m_bw(twoBit ? 8 : 4), m_bx(std::max(width / m_bw, 2u)), m_by(std::max(height / 4, 2u)) {
    // A side has at least two blocks, however small the image, so the grid can be larger than the
    // picture. The input must hold m_bx * m_by * 8 bytes; no bound is checked here.
    size_t count = size_t(m_bx) * m_by;
    m_a.resize(count);
    m_b.resize(count);
    m_modulation.resize(count);
    m_colorWord.resize(count);
    for (uint32_t y = 0; y < m_by; ++y)
      for (uint32_t x = 0; x < m_bx; ++x) {
        const uint8_t* block = data + size_t(Twiddle(m_bx, m_by, x, y)) * 8;
        size_t i = size_t(y) * m_bx + x;
        // The first word of a block holds the modulation bits, the second both colours and the
        // mode flag.
        m_modulation[i] = LoadLittle32(block);
        m_colorWord[i] = LoadLittle32(block + 4);
        m_a[i] = ColorA(m_colorWord[i]);
        m_b[i] = ColorB(m_colorWord[i]);
      }
  }

  void Decode(uint32_t width, uint32_t height, uint8_t* out) const {
    for (uint32_t y = 0; y < height; ++y)
      for (uint32_t x = 0; x < width; ++x) DecodePixel(int(x), int(y), out + (size_t(y) * width + x) * 4);
  }

 private:
  uint32_t Modulation(uint32_t bx, uint32_t by) const { return m_modulation[size_t(by) * m_bx + bx]; }
  uint32_t ColorWord(uint32_t bx, uint32_t by) const { return m_colorWord[size_t(by) * m_bx + bx]; }

  // Grids have power-of-two sides, so wrapping is a mask.
  int WrapX(int x) const { return x & int(m_bx * m_bw - 1); }
  int WrapY(int y) const { return y & int(m_by * 4 - 1); }

  // The stored 2-bit value of a 2-bpp pixel in its own block, the mode-1
  // flavour bits already folded into the values as the reference decoder does.
  int Stored2(int x, int y, int* flavour) const {
    uint32_t bx = uint32_t(x) / 8, by = uint32_t(y) / 4;
    uint32_t mod = Modulation(bx, by);
    int lx = x % 8, ly = y % 4;
    // Mode 0 has one bit per pixel, stretched to 0 or 3 so that it selects weight 0 or 8 in
    // kValues.
    if ((ColorWord(bx, by) & 1) == 0) {
      if (flavour) *flavour = 0;
      return (mod >> (ly * 8 + lx) & 1) ? 3 : 0;
    }
    int kind = 1;  // both neighbours
    // Bits 0 and 20 serve as flags and as low bits of two stored values. Once read, each is
    // overwritten with the high bit beside it, so those two pixels can only be 0 or 3. Bit 20 must
    // be tested before it is replaced.
    if (mod & 1) {
      kind = (mod & (1u << 20)) ? 3 : 2;  // vertical : horizontal
      mod = (mod & (1u << 21)) ? mod | (1u << 20) : mod & ~(1u << 20);
    }
    mod = (mod & 2) ? mod | 1 : mod & ~1u;
    if (flavour) *flavour = kind;
    // Mode 1 stores every other pixel, like a checkerboard. For a gap the 0 is a placeholder that
    // Weight replaces by an average.
    if (((lx ^ ly) & 1) != 0) return 0;
    // Two pixels share each index: (lx, ly) = (4, 2) gives (16 + 4) / 2 = 10, hence bits 20 and
    // 21.
    int k = (ly * 8 + lx) / 2;
    return int(mod >> (2 * k) & 3);
  }

  // Modulation weight 0..8 of a pixel; punch-through reported apart.
  int Weight(int x, int y, bool& punch) const {
    static const int kValues[4] = {0, 3, 5, 8};
    punch = false;
    if (!m_twoBit) {
      uint32_t bx = uint32_t(x) / 4, by = uint32_t(y) / 4;
      int v = int(Modulation(bx, by) >> (2 * ((y % 4) * 4 + x % 4)) & 3);
      if ((ColorWord(bx, by) & 1) == 0) return kValues[v];
      // With the mode flag set, values 1 and 2 both mean an even blend of 4, and 2 also makes the
      // pixel transparent.
      punch = v == 2;
      return v == 0 ? 0 : v == 3 ? 8 : 4;
    }
    int flavour = 0;
    int v = Stored2(x, y, &flavour);
    // Gaps have odd parity and their four neighbours even parity, also across a wrapped edge
    // because the grid's sides are even. Each neighbour therefore has a stored value, and Stored2
    // reads it by the mode of the neighbour's own block.
    if (flavour == 0 || (((x % 8) ^ (y % 4)) & 1) == 0) return kValues[v];
    auto at = [&](int dx, int dy) { return kValues[Stored2(WrapX(x + dx), WrapY(y + dy), nullptr)]; };
    // The added 1 or 2 rounds to nearest: weights 3 and 8 give 12 / 2 = 6.
    if (flavour == 2) return (at(-1, 0) + at(1, 0) + 1) / 2;
    if (flavour == 3) return (at(0, -1) + at(0, 1) + 1) / 2;
    return (at(-1, 0) + at(1, 0) + at(0, -1) + at(0, 1) + 2) / 4;
  }

  // Colours A and B of the four blocks around the pixel, bilinear, 8-bit.
  void Interpolate(int x, int y, int a[4], int b[4]) const {
    // Block colours sit at block centres, so the position is moved back by half a block before the
    // upper left of the four blocks is found. At x = 0 in a grid two 4-pixel blocks wide, gx is 6:
    // x0 = 1, x1 wraps to 0 and i = 2 weighs both equally.
    int gx = WrapX(x - int(m_bw / 2)), gy = WrapY(y - 2);
    uint32_t x0 = uint32_t(gx) / m_bw, y0 = uint32_t(gy) / 4;
    uint32_t x1 = (x0 + 1) & (m_bx - 1), y1 = (y0 + 1) & (m_by - 1);
    int i = gx & int(m_bw - 1), j = gy & 3, w = int(m_bw), h = 4;
    size_t p = size_t(y0) * m_bx + x0, q = size_t(y0) * m_bx + x1, r = size_t(y1) * m_bx + x0,
           s = size_t(y1) * m_bx + x1;
    auto mix = [&](int P, int Q, int R, int S) {
      // The bilinear sum is left undivided, w * h times too large, so that no fraction is lost
      // before widen shifts it down.
      return h * w * P + h * i * (Q - P) + w * j * (R - P) + i * j * (S - R - Q + P);
    };
    // Scaled by 16 (4 bpp) or 32 (2 bpp); 5-bit channels and 4-bit alpha
    // widen by repeating their high bits.
    int shift = m_twoBit ? 1 : 0;
    auto widen = [&](const std::vector<sColor>& c, int out[4]) {
      int cr = mix(c[p].r, c[q].r, c[r].r, c[s].r), cg = mix(c[p].g, c[q].g, c[r].g, c[s].g);
      int cb = mix(c[p].b, c[q].b, c[r].b, c[s].b), ca = mix(c[p].a, c[q].a, c[r].a, c[s].a);
      // A full 5-bit channel at 4 bpp is 31 * 16 = 496, giving 7 + 248 = 255; full alpha is 240,
      // giving 15 + 240 = 255. The extra shift at 2 bpp cancels the doubled scale.
      out[0] = (cr >> (6 + shift)) + (cr >> (1 + shift));
      out[1] = (cg >> (6 + shift)) + (cg >> (1 + shift));
      out[2] = (cb >> (6 + shift)) + (cb >> (1 + shift));
      out[3] = (ca >> (4 + shift)) + (ca >> shift);
    };
    widen(m_a, a);
    widen(m_b, b);
  }

  void DecodePixel(int x, int y, uint8_t* out) const {
    int a[4], b[4];
    Interpolate(x, y, a, b);
    bool punch = false;
    int m = Weight(x, y, punch);
    // Weight 0 gives pure A and 8 pure B. The weights add up to 8, so the result stays within a
    // byte.
    for (int c = 0; c < 4; ++c) out[c] = uint8_t((a[c] * (8 - m) + b[c] * m) / 8);
    if (punch) out[3] = 0;
  }

 private:
  bool m_twoBit;
  // m_bw has to stay ahead of m_bx, since members are initialised in declaration order and m_bx is
  // computed from m_bw.
  uint32_t m_bw, m_bx, m_by;
  std::vector<sColor> m_a, m_b;
  std::vector<uint32_t> m_modulation, m_colorWord;
};

}  // namespace

// Passing null restores the device's own answer. The query is read in Open, so images already
// opened keep their format.
void cPvrImage::SetSupportQuery(SupportQuery query) { s_support = query ? query : &DefaultSupport; }

size_t cPvrImage::PvrtcDataSize(uint32_t width, uint32_t height, bool twoBit) {
  // The minimum of two blocks must match the decoder's grid: a 4 x 4 image at 4 bpp needs 2 * 2 *
  // 8 = 32 bytes, not 8.
  size_t bx = std::max(width / (twoBit ? 8u : 4u), 2u), by = std::max(height / 4, 2u);
  return bx * by * 8;
}

void cPvrImage::DecompressPvrtc(const uint8_t* data, uint32_t width, uint32_t height, bool twoBit, uint8_t* out) {
  cPvrtcDecoder(data, width, height, twoBit).Decode(width, height, out);
}

bool cPvrImage::Open(cStream& stream) {
  uint32_t left = stream.GetBytesLeft();
  // The bytes are kept in a member because m_pixels may point into them after Open; OwnsPixels()
  // speaks only of decoded pixels.
  m_streamData.assign(left, 0);
  if (left > 0 && stream.Read(m_streamData.data(), left) != left) return false;
  return Open(m_streamData.data(), m_streamData.size());
}

bool cPvrImage::Open(const uint8_t* data, size_t size) {
  m_owned.clear();
  // Stays null on every refusal below, which is how CreateTexture knows that there is nothing to
  // upload.
  m_pixels = nullptr;
  // 44 bytes is the shorter header and just covers the last field read, the alpha mask at offset
  // 40.
  if (data == nullptr || size < 44) return false;
  uint32_t headerSize = LoadLittle32(data);
  if ((headerSize != 52 && headerSize != 44) || size < headerSize) return false;
  uint32_t height = LoadLittle32(data + 4), width = LoadLittle32(data + 8), flags = LoadLittle32(data + 16), alphaMask = LoadLittle32(data + 40);
  uint32_t code = flags & 0xff;
  bool pvrtc = code == kPvrtc2 || code == kPvrtc4;
  // Plain layouts are read row by row, so twiddled ones are refused; PVRTC blocks are put in order
  // by the decoder.
  if ((flags & kFlagTwiddled) && !pvrtc) return false;
  int format = EngineFormat(code, alphaMask != 0);
  if (format == 0 || (flags & kFlagCubeMap)) return false;
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  const uint8_t* pixels = data + headerSize;
  size_t available = size - headerSize;
  m_width = width;
  m_height = height;
  m_pvrFormat = code;
  if (!pvrtc) {
    // Dividing avoids a product that could overflow, and rounding down loses nothing: a 2 x 2
    // image of 2-byte pixels with 7 bytes left gives 7 / 2 / 2 = 1, below 2, and is refused.
    if (available / PlainBytes(code) / width < height) return false;
    // m_format names the layout after conversion, while m_pixels still has the file's channel
    // order until CreateTexture rewrites it.
    m_format = format;
    m_pixels = pixels;
    m_compressed = false;
    return true;
  }
  // PVRTC 1 sizes are powers of two; the decoder reads the whole block grid.
  bool twoBit = code == kPvrtc2;
  if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height) || available < PvrtcDataSize(width, height, twoBit))
    return false;
  m_compressed = true;
  if (s_support(format)) {
    m_format = format;
    m_pixels = pixels;
    return true;
  }
  m_format = cTextureFormat::kA8R8G8B8;
  m_owned.assign(size_t(width) * height * 4, 0);
  DecompressPvrtc(pixels, width, height, twoBit, m_owned.data());
  m_pixels = m_owned.data();
  return true;
}

bool cPvrImage::CreateTexture(cDirectXTexture& texture) const {
  if (m_pixels == nullptr) return false;
  // Device-sampled PVRTC would be handed over as it is; this device has no
  // such format, so only decoded or plain pixels reach here.
  if (m_format != cTextureFormat::kA8R8G8B8 && cTextureFormat::BitsPerPixel(m_format) == 0) return false;
  if (!texture.CreateEmpty(m_width, m_height, m_format, cDirectXTexture::kPoolManaged, false)) return false;
  cDirectXTexture::sLockedRect locked;
  if (!texture.Lock(locked)) return false;
  uint32_t bytes = uint32_t(cTextureFormat::BitsPerPixel(m_format) / 8);
  bool decoded = !m_owned.empty();
  // Decoded pixels are 4 bytes in 8888 order whatever m_pvrFormat says; it still holds the PVRTC
  // code, for which PlainBytes is 0.
  uint32_t sourceBytes = decoded ? 4 : PlainBytes(m_pvrFormat);
  for (uint32_t y = 0; y < m_height; ++y) {
    const uint8_t* s = m_pixels + size_t(y) * m_width * sourceBytes;
    // Destination rows step by the locked pitch, which may be larger than the packed row.
    uint8_t* d = locked.bits + size_t(y) * locked.pitch;
    for (uint32_t x = 0; x < m_width; ++x, s += sourceBytes, d += bytes)
      ConvertPixel(decoded ? uint32_t(kPvr8888) : m_pvrFormat, s, d);
  }
  texture.Unlock();
  return true;
}

bool ReadPvrOrGimImage(const uint8_t* data, size_t size, cDirectXTexture& texture) {
  cPvrImage pvr;
  // Once the header is accepted as PVR the result is final: a failed texture creation does not
  // fall through to GIM.
  if (pvr.Open(data, size)) return pvr.CreateTexture(texture);
  cGimImage gim;
  return gim.Open(data, size) && gim.Decode(texture);
}

void RegisterPvrGimImageReaders() { cDirectXTexture::SetImageFallback(&ReadPvrOrGimImage); }
