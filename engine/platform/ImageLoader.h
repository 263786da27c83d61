#pragma once
// Image files decoded through SDL2_image's typed loaders into 32-bit pixels
// stored B, G, R, A per pixel (the A8R8G8B8 layout). The caller names the
// type: SDL2_image's auto-detection would also try formats the engine never
// reads, some of which ask for gigabytes on a few damaged bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct sBgraImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;  // width x 4 bytes per row, top row first
};

enum class eImageType { kPng, kBmp, kTga, kJpg };

// Runs the one loader of `type`, nothing else. False when the loader refuses
// the data or the picture is empty.
bool DecodeImageBgra(const uint8_t* data, size_t size, eImageType type, sBgraImage& out);

// Writes 32-bit pixels as a BMP file; false on failure.
bool SaveBmpBgra(const std::string& path, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch);

}  // namespace platform
