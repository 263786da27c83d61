#pragma once
// A minimal PNG writer: 8-bit RGBA, no interlace, one IDAT chunk.

#include <cstdint>
#include <string>
#include <vector>

struct sImage {
  uint32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first

  sImage(uint32_t w, uint32_t h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
  uint8_t* At(uint32_t x, uint32_t y) { return &rgba[(size_t(y) * width + x) * 4]; }
};

bool WritePng(const std::string& path, const sImage& image);
