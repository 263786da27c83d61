#pragma once
// Reader of legacy PVR textures (44- and 52-byte headers): the plain 16-,
// 24- and 32-bit layouts and PVRTC 1, which this device cannot sample and
// which is therefore decoded to A8R8G8B8 in software. Every size and offset
// is checked against the data before anything is read.

#include <cstddef>
#include <cstdint>
#include <vector>

class cStream;
class cDirectXTexture;

class cPvrImage {
 public:
  // Largest side accepted, the device's own limit.
  static constexpr uint32_t kMaxSide = 8192;

  // True when the header is accepted and the pixel data lies inside the
  // data; PVRTC is decompressed here. The data must outlive the image
  // unless OwnsPixels().
  bool Open(const uint8_t* data, size_t size);
  // Reads the rest of the stream first.
  bool Open(cStream& stream);

  // A managed texture of the chosen engine format holding the pixels.
  bool CreateTexture(cDirectXTexture& texture) const;

  int GetFormat() const { return m_format; }
  uint32_t GetWidth() const { return m_width; }
  uint32_t GetHeight() const { return m_height; }
  const uint8_t* GetPixels() const { return m_pixels; }
  bool OwnsPixels() const { return !m_owned.empty(); }
  bool IsCompressed() const { return m_compressed; }

  // PVRTC 1 into red, green, blue, alpha bytes, rows of width x 4. The
  // sides are powers of two and `data` holds the whole block grid
  // (PvrtcDataSize); Open checks both.
  static void DecompressPvrtc(const uint8_t* data, uint32_t width, uint32_t height, bool twoBit, uint8_t* out);
  // Bytes of the block grid the decoder reads.
  static size_t PvrtcDataSize(uint32_t width, uint32_t height, bool twoBit);
  // The device reports whether it samples the PVRTC engine format itself.
  using SupportQuery = bool (*)(int engineFormat);
  static void SetSupportQuery(SupportQuery query);

 private:
  int m_format = 0;
  uint32_t m_width = 0, m_height = 0;
  uint32_t m_pvrFormat = 0;
  const uint8_t* m_pixels = nullptr;
  bool m_compressed = false;
  std::vector<uint8_t> m_owned;
  std::vector<uint8_t> m_streamData;
};

// Installs the PVR and GIM readers behind the general image path of
// cDirectXTexture; the graphics device calls it when it is made.
void RegisterPvrGimImageReaders();
// The reader installed by RegisterPvrGimImageReaders: PVR first, then GIM.
bool ReadPvrOrGimImage(const uint8_t* data, size_t size, cDirectXTexture& texture);
