#pragma once
// General image files (PNG, BMP, JPEG, TGA) decoded through SDL2_image into
// 32-bit pixels stored B, G, R, A per pixel (the A8R8G8B8 layout).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct sBgraImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x 4 bytes per row, top row first
};

// False when no decoder accepts the data.
bool DecodeImageBgra(const uint8_t* data, size_t size, sBgraImage& out);

// Writes 32-bit pixels as a BMP file; false on failure.
bool SaveBmpBgra(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch);

}  // namespace platform
