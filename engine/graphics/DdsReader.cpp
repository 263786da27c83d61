/*
 * Checks the header, maps its pixel format to a device format and works out the size of the top
 * surface. The pixels are not copied: the result points into the caller's data, which must outlive
 * it. `out` is written only on success.
 */
#include "graphics/DdsReader.h"

#include <cstring>

#include "foundation/LittleEndian.h"
#include "platform/RenderDevice.h"

using namespace platform;

namespace {

constexpr size_t kHeaderEnd = 128;  // magic + 124-byte header
constexpr uint32_t kPfAlphaPixels = 0x1, kPfFourCC = 0x4, kPfRgb = 0x40;

uint32_t RgbFormat(const uint8_t* pf) {
  uint32_t flags = LoadLittle32(pf + 4), bits = LoadLittle32(pf + 12);
  uint32_t r = LoadLittle32(pf + 16), g = LoadLittle32(pf + 20), b = LoadLittle32(pf + 24), a = LoadLittle32(pf + 28);
  // Only red in the high byte, then green, then blue is accepted; other channel orders are
  // refused, not converted.
  if (!(flags & kPfRgb) || r != 0xff0000 || g != 0xff00 || b != 0xff) return fmtUnknown;
  // A 32-bit format lacking the alpha flag or the usual alpha mask is read as X8R8G8B8, its fourth
  // byte ignored.
  if (bits == 32) return (flags & kPfAlphaPixels) && a == 0xff000000u ? fmtA8R8G8B8 : fmtX8R8G8B8;
  return bits == 24 ? fmtR8G8B8 : fmtUnknown;
}

}  // namespace

bool IsDdsData(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "DDS ", 4) == 0; }

bool ReadDds(const uint8_t* data, size_t size, sDdsImage& out) {
  // The size test precedes every header read below.
  if (!IsDdsData(data, size) || size < kHeaderEnd || LoadLittle32(data + 4) != 124) return false;
  uint32_t height = LoadLittle32(data + 12), width = LoadLittle32(data + 16);
  const uint8_t* pf = data + 76;
  if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;
  uint32_t format = fmtUnknown;
  if (LoadLittle32(pf + 4) & kPfFourCC) {
    uint32_t fourcc = LoadLittle32(pf + 8);
    if (fourcc == fmtDXT1 || fourcc == fmtDXT3 || fourcc == fmtDXT5) format = fourcc;
  } else {
    format = RgbFormat(pf);
  }
  if (format == fmtUnknown) return false;
  sDdsImage img;
  img.width = width;
  img.height = height;
  img.format = format;
  if (format == fmtDXT1 || format == fmtDXT3 || format == fmtDXT5) {
    // Partial blocks count as whole ones: width 10 takes 3 blocks, a pitch of 24 bytes for DXT1
    // and 48 for the others.
    img.pitch = (width + 3) / 4 * (format == fmtDXT1 ? 8 : 16);
    img.rows = (height + 3) / 4;
  } else {
    img.pitch = width * (format == fmtR8G8B8 ? 3 : 4);
    img.rows = height;
  }
  // The subtraction cannot wrap, as size was checked against kHeaderEnd above; the product is
  // taken in 64 bits.
  if (uint64_t(img.pitch) * img.rows > size - kHeaderEnd) return false;
  img.bits = data + kHeaderEnd;
  out = img;
  return true;
}
