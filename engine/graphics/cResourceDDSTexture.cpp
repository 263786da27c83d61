/*
 * Loads a DDS file by deriving format, row pitch and data size from a few header fields, then
 * handing the pixels to the texture unconverted. Load reads the layout first, then asks whether
 * the device supports the format, and only then checks sides and length, so an unsupported format
 * is reported as such.
 */
#include "graphics/cResourceDDSTexture.h"

#include <cstring>
#include <memory>

#include "foundation/LittleEndian.h"
#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"

namespace {

constexpr uint32_t kDdsHeaderSize = 128;

struct sDdsLayout {
  uint32_t width = 0, height = 0;
  int format = 0;
  uint32_t pitch = 0;
  uint64_t dataSize = 0;
};

// Only height, width, the four-character code and the colour masks count;
// the rest of the header is not looked at.
sDdsLayout ReadLayout(const uint8_t* header) {
  // Format 0 remains when neither the code nor the masks match, and Load reports it.
  sDdsLayout l;
  l.height = LoadLittle32(header + 12);
  l.width = LoadLittle32(header + 16);
  uint64_t w = l.width, h = l.height;
  if (std::memcmp(header + 84, "DXT1", 4) == 0) {
    l.format = cTextureFormat::kDXT1;
    // A DXT1 block covers 4 x 4 pixels in 8 bytes, and the pitch is one row of blocks: 256 x 128
    // gives 64 * 8 = 512 and 16384 bytes in all. The size is computed in 64 bits, as the sides are
    // still unchecked.
    l.pitch = uint32_t(w / 4 * 8);
    l.dataSize = w * h / 2;
  } else if (std::memcmp(header + 84, "DXT3", 4) == 0 || std::memcmp(header + 84, "DXT5", 4) == 0) {
    l.format = header[87] == '3' ? cTextureFormat::kDXT3 : cTextureFormat::kDXT5;
    l.pitch = uint32_t(w / 4 * 16);
    l.dataSize = w * h;
  } else if (LoadLittle32(header + 104) == 0xff000000u && LoadLittle32(header + 92) == 0x00ff0000u &&
             LoadLittle32(header + 96) == 0x0000ff00u && LoadLittle32(header + 100) == 0x000000ffu) {
    l.format = cTextureFormat::kA8R8G8B8;
    l.pitch = uint32_t(w * 4);
    l.dataSize = w * h * 4;
  }
  return l;
}

bool Supported(int format) {
  if (!cTextureFormat::IsDxt(format)) return format != 0;
  cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  // With no graphics object there is nobody to ask, so DXT is let through.
  return graphics == nullptr || graphics->IsCapSet(format);
}

// Sides the device may hold (it refuses larger ones when the texture is
// made) and whole blocks for DXT.
bool ValidSides(const sDdsLayout& l) {
  constexpr uint32_t kLargest = 1u << 16;
  if (l.width == 0 || l.height == 0 || l.width > kLargest || l.height > kLargest) return false;
  // The pitch rounds down to whole blocks, so a width of 6 would count as one block and the rows
  // would not line up.
  return !cTextureFormat::IsDxt(l.format) || (l.width % 4 == 0 && l.height % 4 == 0);
}

}  // namespace

cResource* cResourceDDSTexture::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceDDSTexture(name, source);
}

bool cResourceDDSTexture::Load() {
  const char* name = GetName().c_str();
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream) || stream.GetSize() < kDdsHeaderSize) {
    DK_ERROR("DDS Texture ['%s'] loading failed.\n", name);
    return false;
  }
  const uint8_t* data = stream.GetData();
  sDdsLayout layout = ReadLayout(data);
  if (layout.format == 0) DK_ERROR("DXT format unrecognized");
  if (!Supported(layout.format)) {
    DK_ERROR("Texture ['%s'] loading failed. DXT textures is not supported.\n", name);
    // Counts as loaded although no texture is set, unlike damaged data, which returns false.
    return true;
  }
  // The header's sizes are not trusted: the data must be all there.
  if (!ValidSides(layout) || stream.GetSize() - kDdsHeaderSize < layout.dataSize) {
    DK_ERROR("DDS Texture ['%s'] loading failed.\n", name);
    return false;
  }
  auto texture = std::make_unique<cDirectXTexture>();
  if (!texture->CreateFromPixels(layout.width, layout.height, layout.format, data + kDdsHeaderSize,
                                 uint32_t(layout.dataSize), layout.pitch)) {
    DK_ERROR("DDS Texture ['%s'] loading failed.\n", name);
    return false;
  }
  // Until here a failed upload frees the object; release() then gives it up to the resource.
  SetTexture(texture.release());
  return true;
}
