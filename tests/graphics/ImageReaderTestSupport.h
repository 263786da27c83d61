#pragma once
// The fixture of the PVR and GIM reader tests: files from tools/pvr_gim_writer
// go through the general image path of a device texture and are read back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/cDirectXTexture.h"
#include "graphics/cPvrImage.h"

namespace imagetest {

// What the general path logs for a file no reader takes.
inline const char* const kFailed = "2:Loading image failed: 88760b59\n";

class ImageReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPvrGimImageReaders(); }
  void TearDown() override { cDirectXTexture::SetImageFallback(nullptr); }

  // Exact-size copy, so that a read past the end is a sanitizer report.
  bool Load(const std::string& file) {
    std::vector<uint8_t> bytes(file.begin(), file.end());
    return texture.CreateFromImageData(bytes.data(), bytes.size(), 0, true);
  }
  // The first byte of a pixel of `bytes` bytes.
  const uint8_t* At(int x, int y, int bytes = 4) {
    cDirectXTexture::sLockedRect locked;
    EXPECT_TRUE(texture.Lock(locked));
    return locked.bits + size_t(y) * locked.pitch + size_t(x) * bytes;
  }

  cDirectXTexture texture;
};

}  // namespace imagetest
