#pragma once
// Top-level surface of a DDS file: DXT1/3/5, A8R8G8B8, X8R8G8B8 or R8G8B8.
// Mip levels, cube maps and volumes are ignored.

#include <cstddef>
#include <cstdint>

struct sDdsImage {
  uint32_t width = 0, height = 0;
  uint32_t format = 0;       // device format (platform::eRdFormat)
  uint32_t pitch = 0;        // bytes per row, or per row of 4x4 blocks
  uint32_t rows = 0;         // pixel rows, or block rows
  const uint8_t* bits = nullptr;  // points into the file data
};

bool IsDdsData(const uint8_t* data, size_t size);
// False when the header is bad, the format unsupported or the data short.
bool ReadDds(const uint8_t* data, size_t size, sDdsImage& out);
