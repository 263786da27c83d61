#pragma once

#include <cstdint>

// Loads from byte buffers of file formats that store little-endian numbers.
inline uint16_t LoadLittle16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t LoadLittle32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
