#pragma once
// The general image path: PNG, BMP and TGA through the SDL2_image loader of
// that one type, JPEG through cJpgDecoder. The type comes from the file's
// first bytes and the size from its header, both checked before any decoder
// runs: a few damaged bytes reach no format the engine never reads and make
// no decoder ask for gigabytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ImageLoader.h"

// Most pixels the general path decodes (128 MB as 32-bit pixels); each side
// is also held to cDirectXTexture::kMaxSide.
constexpr uint64_t kMaxImagePixels = 8192ull * 4096ull;

enum class eGeneralImage { kNone, kPng, kBmp, kTga, kJpeg };

struct sImageHeader {
  eGeneralImage type = eGeneralImage::kNone;
  uint32_t width = 0, height = 0;
};

// Type and size from the first bytes. kNone when the data is of no type the
// general path reads; false with `why` set when it is of such a type but its
// header is damaged (for PNG: IHDR not first, a chunk running past the end
// of the data, or no IEND).
bool ReadImageHeader(const uint8_t* data, size_t size, sImageHeader& out, std::string& why);

enum class eImageDecode {
  kDecoded,
  kRefused,  // a general type refused before decoding; one line logged
  kOther,    // no general type, or the decoder refused the data; not logged
};
eImageDecode DecodeGeneralImage(const uint8_t* data, size_t size, platform::sBgraImage& out);
