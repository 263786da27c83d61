/*
 * Decodes two length-prefixed JPEGs into one texture, the colour first and then the alpha.
 * ReadHeader takes the size from the colour image alone, and Decode refuses to run without it, so
 * the header call must come first. Both images pass through the single decompressor of the base
 * class, so each block's header read must be followed by its own rows before the next block
 * starts.
 */
#include "graphics/cJimgDecoder.h"

#include <vector>

#include "foundation/LittleEndian.h"
#include "foundation/cStream.h"

namespace {

// The colour and alpha parts; false when a length runs past the data.
bool Split(const uint8_t* data, size_t size, const uint8_t*& color, size_t& colorSize, const uint8_t*& alpha,
           size_t& alphaSize) {
  if (data == nullptr || size < 8) return false;
  colorSize = LoadLittle32(data);
  // Subtracting the 8 bytes of the two length fields, rather than adding to the length, keeps a
  // huge length from overflowing. With 100 bytes and a colour part of 60, the alpha length sits at
  // offset 64 and may be at most 32.
  if (colorSize > size - 8) return false;
  color = data + 4;
  alphaSize = LoadLittle32(color + colorSize);
  if (alphaSize > size - 8 - colorSize) return false;
  alpha = color + colorSize + 4;
  return true;
}

}  // namespace

cJimgDecoder::cJimgDecoder(const uint8_t* data, size_t size) : cJpgDecoder(data, size) {}

int cJimgDecoder::ReadHeader(int& width, int& height) {
  // Zeroed first, so that Decode fails after an unsuccessful header read.
  m_width = m_height = m_channels = 0;
  const uint8_t *color = nullptr, *alpha = nullptr;
  size_t colorSize = 0, alphaSize = 0;
  int w = 0, h = 0, n = 0;
  if (!Split(m_data, m_size, color, colorSize, alpha, alphaSize)) return -1;
  if (!ReadBlockHeader(color, colorSize, w, h, n)) return -1;
  m_width = width = w;
  m_height = height = h;
  m_channels = n;
  return 1;
}

int cJimgDecoder::Decode(uint8_t* bits, uint32_t pitch) {
  const uint8_t *color = nullptr, *alpha = nullptr;
  size_t colorSize = 0, alphaSize = 0;
  int w = 0, h = 0, n = 0;
  if (bits == nullptr || m_width <= 0 || pitch < uint32_t(m_width) * 4) return -1;
  if (!Split(m_data, m_size, color, colorSize, alpha, alphaSize)) return -1;
  if (!ReadBlockHeader(color, colorSize, w, h, n) || w != m_width || h != m_height) return -1;
  if (!DecodeRows(kBgr, bits, pitch, uint32_t(w), uint32_t(h))) return -1;
  // An alpha image larger than the colour image is clipped to the texture.
  if (!ReadBlockHeader(alpha, alphaSize, w, h, n)) return -1;
  // The stored size is passed because w and h now describe the alpha image.
  return DecodeRows(kAlpha, bits, pitch, uint32_t(m_width), uint32_t(m_height)) ? 1 : -1;
}

cDirectXTexture* cJimgDecoder::CreateTexture(cStream& stream, bool managed, bool& decoded) {
  decoded = false;
  std::vector<uint8_t> copy;
  const uint8_t* data = nullptr;
  size_t size = 0;
  if (!StreamBytes(stream, copy, data, size)) return nullptr;
  cJimgDecoder decoder(data, size);
  return DecodeToTexture(decoder, managed, decoded);
}
