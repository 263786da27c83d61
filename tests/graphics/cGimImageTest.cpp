// GIM pictures from tools/pvr_gim_writer read back through the general image
// path of the device textures, and damaged files that must be refused.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/GraphicsTestSupport.h"
#include "ImageReaderTestSupport.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cPvrImage.h"
#include "pvr_gim_writer/PvrGimWriter.h"

using namespace pvrgim;

namespace {

using imagetest::kFailed;

class cGimImageTest : public imagetest::ImageReaderTest {
 protected:
  // ARGB of a texture pixel.
  uint32_t Argb(int x, int y) {
    const uint8_t* p = At(x, y);
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
};

sGimBlock Image(uint16_t format, uint16_t w, uint16_t h, uint16_t bpp, std::string pixels) {
  sGimBlock b;
  b.format = format;
  b.width = w;
  b.height = h;
  b.bpp = bpp;
  b.pixels = std::move(pixels);
  return b;
}

std::string U16s(std::initializer_list<uint32_t> values) {
  std::string s;
  for (uint32_t v : values) s += {char(v & 0xff), char(v >> 8)};
  return s;
}

// Palette 5650: black, red, green, blue.
sGimBlock Palette5650() { return Image(0, 4, 1, 16, U16s({0, 0x1f, 0x3f << 5, 0x1f << 11})); }

TEST_F(cGimImageTest, Index4ReadsTwoPixelsPerByteLowNibbleFirst) {
  sGimBlock palette = Palette5650();
  std::string row = {char(0x21), char(0x03)};
  row.resize(16, '\0');
  ASSERT_TRUE(Load(WriteGim(Image(4, 3, 1, 4, row), &palette)));
  EXPECT_EQ(Argb(0, 0), 0xffff0000u);
  EXPECT_EQ(Argb(1, 0), 0xff00ff00u);
  EXPECT_EQ(Argb(2, 0), 0xff0000ffu);
}

TEST_F(cGimImageTest, NonPowerOfTwoPicturePadsItsEdges) {
  std::string pixels;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 100; ++x) pixels += {char(x * 2), char(y * 4), char(7), char(255)};
  ASSERT_TRUE(Load(WriteGim(Image(3, 100, 60, 32, pixels), nullptr)));
  EXPECT_EQ(texture.GetDesc().width, 128u);
  EXPECT_EQ(texture.GetDesc().height, 64u);
  EXPECT_EQ(texture.GetWidth(), 100u);
  EXPECT_EQ(texture.GetHeight(), 60u);
  EXPECT_EQ(Argb(99, 5), 0xff000000u | 198u << 16 | 20u << 8 | 7u);
  for (int y : {0, 30, 59}) {
    EXPECT_EQ(Argb(100, y), Argb(99, y));
    EXPECT_EQ(Argb(127, y), Argb(0, y));
  }
  EXPECT_EQ(Argb(50, 60), Argb(50, 59));
  EXPECT_EQ(Argb(50, 63), Argb(50, 0));
}

TEST_F(cGimImageTest, SwizzledIndex8WithRgba8888Palette) {
  // 32 x 16: two by two tiles of 16 bytes x 8 rows.
  std::string rows;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) rows.push_back(char(y * 16 + x % 16 + (x / 16) * 3));
  sGimBlock image = Image(5, 32, 16, 8, GimSwizzle(rows, 32, 16));
  image.order = 1;
  std::string entries;
  for (int i = 0; i < 256; ++i) entries += {char(i), char(255 - i), char(64), char(200)};
  sGimBlock palette = Image(3, 256, 1, 32, entries);
  ASSERT_TRUE(Load(WriteGim(image, &palette)));
  for (int y : {0, 7, 8, 15})
    for (int x : {0, 15, 16, 31}) {
      uint32_t i = uint32_t(y * 16 + x % 16 + (x / 16) * 3) & 0xff;
      EXPECT_EQ(Argb(x, y), 200u << 24 | i << 16 | (255 - i) << 8 | 64u) << x << "," << y;
    }
}

TEST_F(cGimImageTest, Dxt1WithEqualColoursMakesIndexThreeTransparent) {
  // Indices of row 0: 0, 1, 2, 3; colours 0 and 1 both red.
  std::string block = {char(0xe4), 0, 0, 0};
  block += U16s({0xf800, 0xf800});
  ASSERT_TRUE(Load(WriteGim(Image(8, 4, 4, 4, block), nullptr)));
  EXPECT_EQ(Argb(0, 0), 0xffff0000u);
  EXPECT_EQ(Argb(1, 0), 0xffff0000u);
  EXPECT_EQ(Argb(2, 0), 0xffff0000u);
  EXPECT_EQ(Argb(3, 0), 0u);
  EXPECT_EQ(Argb(0, 1), 0xffff0000u);
}

TEST_F(cGimImageTest, Dxt5UsesBothAlphaTables) {
  // Row 0 takes alpha indices 0-3, row 1 indices 4-7; white colour.
  uint64_t bits = 0;
  for (uint64_t i = 0; i < 8; ++i) bits |= i << (i < 4 ? 3 * i : 12 + 3 * (i - 4));
  auto block = [&](int a0, int a1) {
    std::string b = {char(0), 0, 0, 0};
    b += U16s({0xffff, 0});
    for (int i = 0; i < 6; ++i) b.push_back(char(bits >> (8 * i)));
    b += {char(a0), char(a1)};
    return b;
  };
  ASSERT_TRUE(Load(WriteGim(Image(10, 8, 4, 8, block(200, 100) + block(100, 200)), nullptr)));
  auto alpha = [&](int x, int y) { return Argb(x, y) >> 24; };
  // Eight-value table: a0, a1, then six steps rounded.
  EXPECT_EQ(alpha(0, 0), 200u);
  EXPECT_EQ(alpha(1, 0), 100u);
  EXPECT_EQ(alpha(2, 0), 186u);  // (6 x 200 + 100 + 3) / 7
  EXPECT_EQ(alpha(3, 1), 114u);  // (200 + 6 x 100 + 3) / 7
  // Six-value table with 0 and 255.
  EXPECT_EQ(alpha(6, 0), 120u);  // (4 x 100 + 200 + 2) / 5
  EXPECT_EQ(alpha(6, 1), 0u);
  EXPECT_EQ(alpha(7, 1), 255u);
  EXPECT_EQ(Argb(4, 0) & 0xffffff, 0xffffffu);
}

TEST_F(cGimImageTest, DamagedFilesAreRefused) {
  sGimBlock palette = Palette5650();
  const std::string good = WriteGim(Image(5, 16, 8, 8, std::string(128, '\x01')), &palette);
  auto patch32 = [&](size_t at, uint32_t v) {
    std::string f = good;
    PutU32(f, at, v);
    return f;
  };
  auto patch16 = [&](size_t at, uint32_t v) {
    std::string f = good;
    PutU16(f, at, v);
    return f;
  };
  const size_t paletteChunk = kImageChunk + 16 + kBlockPixels + 128;
  const std::string files[] = {
      good.substr(0, 31),                                    // shorter than a header pair
      "MIX." + good.substr(4),                               // magic
      patch32(kRootChunk + 4, 0x7fffffff),                   // root larger than the file
      patch32(kPictureChunk + 4, 0),                         // picture that does not move forward
      patch32(kPictureChunk + 4, 8),                         // picture shorter than its header
      patch16(kPictureChunk, 7),                             // no picture chunk
      patch32(kImageChunk + 8, 12),                          // child before the data
      patch32(kImageChunk + 12, 0x10000),                    // data outside the chunk
      patch32(kImageBlock + 24, 0x10000),                    // data table outside the block
      patch32(kImageBlock + 48, 0x10000),                    // table entry outside the block
      patch16(kImageBlock + 42, 40000),                      // table longer than the block
      patch16(kImageBlock + 10, 9),                          // rows beyond the data
      patch16(kImageBlock + 8, 0),                           // no width
      patch16(kImageBlock + 4, 11),                          // unknown format
      patch16(paletteChunk + 16 + 8, 300),                   // palette entries beyond its block
      good.substr(0, paletteChunk + 20),                     // palette chunk cut
  };
  gfxtest::sLogCapture log;
  int i = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(i++);
    EXPECT_FALSE(Load(file));
  }
  EXPECT_EQ(log.Count(kFailed), int(std::size(files)));
  EXPECT_TRUE(Load(good));
}

}  // namespace
