#pragma once
// Shared pieces of the texture tests: fixture bytes, the JIMG and "aimg"
// writers, a DDS header writer and pixel reads from a texture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "graphics/cDirectXTexture.h"

namespace textest {

inline std::string TextureFixture(const std::string& name) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/textures/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string U32(uint32_t v) {
  return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
}

// JIMG and "aimg" share the layout: length, first part, length, second part.
// The stored lengths may be given to make damaged files.
inline std::string Pack(const std::string& first, const std::string& second, int64_t firstLength = -1,
                        int64_t secondLength = -1) {
  return U32(uint32_t(firstLength < 0 ? first.size() : firstLength)) + first +
         U32(uint32_t(secondLength < 0 ? second.size() : secondLength)) + second;
}

// A DDS file of the top level: four-character code or, when it is empty, the
// A, R, G, B masks; `data` bytes of pixel data follow.
inline std::string Dds(uint32_t width, uint32_t height, const std::string& fourCc, uint32_t a, uint32_t r,
                       uint32_t g, uint32_t b, size_t data) {
  std::string h(128, '\0');
  h.replace(0, 4, "DDS ");
  h.replace(4, 4, U32(124));
  h.replace(12, 4, U32(height));
  h.replace(16, 4, U32(width));
  h.replace(76, 4, U32(32));
  h.replace(80, 4, U32(fourCc.empty() ? 0x41 : 0x4));
  if (!fourCc.empty()) h.replace(84, 4, fourCc);
  h.replace(88, 4, U32(fourCc.empty() ? 32 : 0));
  h.replace(92, 4, U32(r));
  h.replace(96, 4, U32(g));
  h.replace(100, 4, U32(b));
  h.replace(104, 4, U32(a));
  std::string pixels(data, '\0');
  for (size_t i = 0; i < data; ++i) pixels[i] = char(i * 7);
  return h + pixels;
}

struct sBgra {
  int b, g, r, a;
};

inline ::testing::AssertionResult Near(const uint8_t* p, sBgra want, int tolerance = 4) {
  int got[4] = {p[0], p[1], p[2], p[3]};
  int exp[4] = {want.b, want.g, want.r, want.a};
  for (int i = 0; i < 4; ++i)
    if (exp[i] >= 0 && std::abs(got[i] - exp[i]) > tolerance)
      return ::testing::AssertionFailure() << "BGRA " << got[0] << "," << got[1] << "," << got[2] << ","
                                           << got[3] << " want " << exp[0] << "," << exp[1] << "," << exp[2]
                                           << "," << exp[3];
  return ::testing::AssertionSuccess();
}

inline const uint8_t* PixelAt(cDirectXTexture& texture, int x, int y) {
  cDirectXTexture::sLockedRect locked;
  if (!texture.Lock(locked)) return nullptr;
  return locked.bits + size_t(y) * locked.pitch + size_t(x) * 4;
}

// The fixtures' two colours: left half and right half.
constexpr sBgra kLeft{0x10, 0x20, 0xD0, 255};
constexpr sBgra kRight{0xC0, 0x40, 0x10, 255};

// An A8R8G8B8 render-target texture of that size.
inline std::unique_ptr<cDirectXTexture> RenderTexture(uint32_t width, uint32_t height) {
  auto texture = std::make_unique<cDirectXTexture>();
  EXPECT_TRUE(texture->CreateEmpty(width, height, cTextureFormat::kA8R8G8B8, cDirectXTexture::kPoolDefault, true));
  return texture;
}

}  // namespace textest
