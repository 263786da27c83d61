#pragma once
// Reader of GIM pictures ("MIG." chunk files): direct 16- and 32-bit
// layouts, palette indices of 4 to 32 bits, swizzled storage and DXT1/3/5.
// Only picture 0, level 0, frame 0 and palette frame 0 are used. Every chunk,
// block field, table entry and pixel row is checked against the data before
// it is read; anything outside makes the file no GIM.

#include <cstddef>
#include <cstdint>
#include <vector>

class cStream;
class cDirectXTexture;

class cGimImage {
 public:
  // True when picture 0 with an image block was found and is readable.
  bool Open(const uint8_t* data, size_t size);
  bool Open(cStream& stream);
  // A managed A8R8G8B8 texture with power-of-two sides holding level 0 of
  // frame 0; its used rectangle is the image's size.
  bool Decode(cDirectXTexture& texture);

  uint32_t GetWidth() const { return m_width; }
  uint32_t GetHeight() const { return m_height; }
  // Decodes into B, G, R, A rows of `pitch` bytes, `rows` rows of the
  // texture, edge padding included.
  bool DecodeInto(uint8_t* bits, uint32_t pitch, uint32_t textureWidth, uint32_t textureHeight) const;

 private:
  struct sBlock {
    std::vector<uint8_t> bytes;  // the chunk's data, copied
    uint32_t format = 0, order = 0, width = 0, height = 0, bpp = 0, pitchAlign = 0, heightAlign = 0;
    uint32_t levels = 0, frames = 0;
    uint32_t dataOffset = 0;  // level 0, frame 0
    bool Read(const uint8_t* data, size_t size);
  };
  struct sTransform {
    uint32_t shift = 0, mask = 0xff, offset = 0;
  };

  bool FindBlocks(const uint8_t* data, size_t size);
  void BuildPalette(uint32_t palette[256]) const;
  uint32_t RowLength() const;
  bool DecodePixels(const uint32_t palette[256], uint8_t* bits, uint32_t pitch) const;
  bool DecodeDxt(uint8_t* bits, uint32_t pitch, uint32_t textureWidth, uint32_t textureHeight) const;

  sBlock m_image;
  sBlock m_palette;
  bool m_hasPalette = false;
  sTransform m_transform;
  uint32_t m_width = 0, m_height = 0;
  std::vector<uint8_t> m_streamData;
};
