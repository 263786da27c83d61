#pragma once
// JPEG decoding straight into the locked memory of an A8R8G8B8 texture
// (B, G, R, A bytes, rows `pitch` apart). ReadHeader first, then Decode; both
// return 1 on success and -1 on any failure of the data.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class cStream;
class cDirectXTexture;

class cJpgDecoder {
 public:
  // The data must outlive the decoder.
  cJpgDecoder(const uint8_t* data, size_t size);
  virtual ~cJpgDecoder();
  cJpgDecoder(const cJpgDecoder&) = delete;
  cJpgDecoder& operator=(const cJpgDecoder&) = delete;

  virtual int ReadHeader(int& width, int& height);
  // Three channels land as B, G, R with alpha 255; four channels (CMYK) land
  // as decoded, all four bytes. Anything else fails without writing.
  virtual int Decode(uint8_t* bits, uint32_t pitch);
  // As Decode, and a greyscale JPEG lands as grey B, G, R with alpha 255:
  // the general image path reads every JPEG.
  int DecodeAnyChannels(uint8_t* bits, uint32_t pitch);

  // The texture of the data from the stream's position to its end: null
  // when the header cannot be read. A failed decode leaves the texture
  // transparent black and `decoded` false.
  static cDirectXTexture* CreateTexture(cStream& stream, bool managed, bool& decoded);

  struct sImpl;
  // Where the decoded channels of a pass land in each texture pixel.
  enum eOutput {
    kBgr,        // three channels into B, G, R; alpha untouched
    kBgrOpaque,  // the same, with alpha 255
    kCmyk,       // four channels into all four bytes
    kAlpha,      // one grey channel into alpha
  };

 protected:

  // Starts a fresh pass over an encoded block and reads its header.
  bool ReadBlockHeader(const uint8_t* data, size_t size, int& width, int& height, int& channels);
  // Decodes the block whose header was just read, writing only the first
  // `width` x `height` pixels of the texture.
  bool DecodeRows(eOutput output, uint8_t* bits, uint32_t pitch, uint32_t width, uint32_t height);
  // Reads the header and makes the texture, then runs Decode into it.
  static cDirectXTexture* DecodeToTexture(cJpgDecoder& decoder, bool managed, bool& decoded);
  // The stream's bytes from its position to its end, without a copy when
  // it is a memory stream.
  static bool StreamBytes(cStream& stream, std::vector<uint8_t>& copy, const uint8_t*& data, size_t& size);

  const uint8_t* m_data;
  size_t m_size;
  // Header results of ReadHeader; Decode requires them.
  int m_width = 0, m_height = 0, m_channels = 0;
  std::unique_ptr<sImpl> m_impl;
};
