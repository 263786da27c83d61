/*
 * Works out what kind of image a block of bytes is and how large it is, then decodes it to 32-bit
 * pixels. DecodeGeneralImage runs ReadImageHeader first, which picks the type from the leading
 * bytes and lets a reader for that type fill in the size. The size limits are then checked, and
 * only after that does a decoder allocate or read pixels. JPEG goes to cJpgDecoder and the other
 * types to the platform loader.
 */
#include "graphics/GeneralImage.h"

#include <cstring>

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cJpgDecoder.h"
#include "foundation/LittleEndian.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its numbers big-endian, so the little-endian loaders used for BMP and TGA do not fit
// here. The caller must have checked that four bytes are there.
uint32_t ImageBe32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// libpng never returns from a PNG whose chunks run past the data or that
// ends before IEND: the whole chain up to IEND must lie inside the data.
bool ReadPngHeader(const uint8_t* data, size_t size, sImageHeader& out, std::string& why) {
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 for length, 4 for type, 13 of
  // data and 4 of checksum. This also covers the reads of width and height at 16 and 20.
  if (size < 33 || ImageBe32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    why = "PNG without IHDR first";
    return false;
  }
  out.width = ImageBe32(data + 16);
  out.height = ImageBe32(data + 20);
  for (size_t at = 8; at < size;) {
    // A chunk takes 12 bytes besides its data. Subtracting from what is left, rather than adding
    // to the position, keeps a huge stored length from wrapping round and passing the test.
    if (size - at < 12 || ImageBe32(data + at) > size - at - 12) {
      why = "PNG chunk runs past the end of the data";
      return false;
    }
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    // The step is at least 12, so the loop must end. IHDR at 8 with length 13 leads to the next
    // chunk at 8 + 12 + 13 = 33.
    at += 12 + size_t(ImageBe32(data + at));
  }
  why = "PNG ends before its IEND chunk";
  return false;
}

// Width and height: 16 bits for the old 12-byte header, else 32 bits with a
// negative height for rows stored top first.
bool ReadBmpHeader(const uint8_t* data, size_t size, sImageHeader& out, std::string& why) {
  // The header's own length stands at offset 14, and 12 marks the old form. That form needs 18 + 2
  // + 2 = 22 bytes for its sizes, the newer one 18 + 4 + 4 = 26.
  const bool core = size >= 18 && LoadLittle32(data + 14) == 12;
  if (size < (core ? 22u : 26u)) {
    why = "BMP header cut short";
    return false;
  }
  if (core) {
    out.width = LoadLittle16(data + 18);
    out.height = LoadLittle16(data + 20);
    return true;
  }
  // Held in 64 bits so that the lowest 32-bit height, -2147483648, can be negated without
  // overflow.
  const int64_t width = int32_t(LoadLittle32(data + 18)), height = int32_t(LoadLittle32(data + 22));
  out.width = width < 0 ? 0 : uint32_t(width);  // negative: refused as empty
  out.height = uint32_t(height < 0 ? -height : height);
  return true;
}

// TGA has no magic: a colour-map flag of 0 or 1 and an image type of
// colour-mapped, true-colour or grey, plain or run-length coded.
bool LooksLikeTga(const uint8_t* data, size_t size) {
  if (size < 18 || data[1] > 1) return false;
  // Clearing bit 3 folds the run-length types onto the plain ones: 9, 10 and 11 become 1, 2 and 3.
  const uint8_t type = data[2] & ~8;
  return type >= 1 && type <= 3;
}

// A size of zero passes here and is refused later by DecodeGeneralImage; only negative sizes must
// be stopped, since the cast would turn them into huge ones.
bool ReadJpegHeader(const uint8_t* data, size_t size, sImageHeader& out, std::string& why) {
  cJpgDecoder decoder(data, size);
  int width = 0, height = 0;
  if (decoder.ReadHeader(width, height) != 1 || width < 0 || height < 0) {
    why = "JPEG header damaged";
    return false;
  }
  out.width = uint32_t(width);
  out.height = uint32_t(height);
  return true;
}

// The decoder is a new one, so it reads the header again before it decodes. On failure `out` may
// already hold a size and a pixel buffer, so callers must go by the result.
bool DecodeJpegBgra(const uint8_t* data, size_t size, platform::sBgraImage& out) {
  cJpgDecoder decoder(data, size);
  int width = 0, height = 0;
  if (decoder.ReadHeader(width, height) != 1 || width <= 0 || height <= 0) return false;
  out.width = uint32_t(width);
  out.height = uint32_t(height);
  out.pixels.assign(size_t(out.width) * out.height * 4, 0);
  return decoder.DecodeAnyChannels(out.pixels.data(), out.width * 4) == 1;
}

// Whatever is neither PNG nor BMP becomes TGA, so kNone and kJpeg must be handled before this is
// called.
platform::eImageType PlatformImageType(eGeneralImage type) {
  return type == eGeneralImage::kPng   ? platform::eImageType::kPng
         : type == eGeneralImage::kBmp ? platform::eImageType::kBmp
                                       : platform::eImageType::kTga;
}

}  // namespace

// The tests run from firm signatures to the weak TGA guess, which must stay last because other
// data can fit it by chance. The type is set before the header is read, so it is known even when
// the result is false.
bool ReadImageHeader(const uint8_t* data, size_t size, sImageHeader& out, std::string& why) {
  out = sImageHeader();
  if (data == nullptr) return true;
  if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) {
    out.type = eGeneralImage::kPng;
    return ReadPngHeader(data, size, out, why);
  }
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) {
    out.type = eGeneralImage::kJpeg;
    return ReadJpegHeader(data, size, out, why);
  }
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    out.type = eGeneralImage::kBmp;
    return ReadBmpHeader(data, size, out, why);
  }
  if (LooksLikeTga(data, size)) {
    out.type = eGeneralImage::kTga;
    out.width = LoadLittle16(data + 12);
    out.height = LoadLittle16(data + 14);
  }
  return true;
}

eImageDecode DecodeGeneralImage(const uint8_t* data, size_t size, platform::sBgraImage& out) {
  sImageHeader header;
  std::string why;
  if (!ReadImageHeader(data, size, header, why)) {
    DK_ERROR("Image refused: %s", why.c_str());
    return eImageDecode::kRefused;
  }
  // This must come before the size check: unknown data has size 0 x 0 and would otherwise be
  // logged as refused.
  if (header.type == eGeneralImage::kNone) return eImageDecode::kOther;
  const uint32_t w = header.width, h = header.height;
  // The product is taken in 64 bits because two 32-bit sides could wrap. 8192 x 4096 is just
  // allowed.
  if (w == 0 || h == 0 || w > cDirectXTexture::kMaxSide || h > cDirectXTexture::kMaxSide ||
      uint64_t(w) * h > kMaxImagePixels) {
    DK_ERROR("Image refused: %u x %u pixels (sides 1 to %u, at most %llu pixels)", w, h, cDirectXTexture::kMaxSide,
             static_cast<unsigned long long>(kMaxImagePixels));
    return eImageDecode::kRefused;
  }
  const bool decoded = header.type == eGeneralImage::kJpeg
                           ? DecodeJpegBgra(data, size, out)
                           : platform::DecodeImageBgra(data, size, PlatformImageType(header.type), out);
  return decoded ? eImageDecode::kDecoded : eImageDecode::kOther;
}
