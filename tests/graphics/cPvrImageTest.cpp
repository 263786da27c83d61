// PVR files from tools/pvr_gim_writer read back through the general image
// path of the device textures: plain layouts, PVRTC 1 and rejected files.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cPvrImage.h"
#include "ImageReaderTestSupport.h"
#include "pvr_gim_writer/PvrGimWriter.h"

using namespace pvrgim;

namespace {

using imagetest::kFailed;

class cPvrImageTest : public imagetest::ImageReaderTest {
 protected:
  uint32_t At16(int x, int y) {
    const uint8_t* p = At(x, y, 2);
    return uint32_t(p[0] | p[1] << 8);
  }
  ::testing::AssertionResult Rgba(int x, int y, int r, int g, int b, int a) {
    const uint8_t* p = At(x, y);
    if (std::abs(p[2] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[0] - b) <= 1 && std::abs(p[3] - a) <= 1)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << "," << y << ") RGBA " << int(p[2]) << "," << int(p[1]) << ","
                                         << int(p[0]) << "," << int(p[3]);
  }
};

sPvrHeader Header(uint32_t format, uint32_t w, uint32_t h, uint32_t bits) {
  sPvrHeader header;
  header.flags = format;
  header.width = w;
  header.height = h;
  header.bitCount = bits;
  header.alphaMask = 0xff;
  return header;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(char(v));
  return s;
}

TEST_F(cPvrImageTest, Rgba8888SwapsRedAndBlue) {
  ASSERT_TRUE(Load(WritePvr(Header(0x12, 2, 1, 32), Bytes({0x11, 0x22, 0x33, 0x44, 0xa1, 0xb2, 0xc3, 0xd4}))));
  EXPECT_EQ(texture.GetFormat(), cTextureFormat::kA8R8G8B8);
  EXPECT_EQ(texture.GetWidth(), 2u);
  EXPECT_EQ(std::memcmp(At(0, 0), "\x33\x22\x11\x44\xc3\xb2\xa1\xd4", 8), 0);
}

TEST_F(cPvrImageTest, SixteenAndTwentyFourBitLayoutsKeepEveryChannel) {
  // Red 1, green 2, blue 3, alpha 4 (4444); red 0x11, green 5, blue 0x1e,
  // alpha 1 (5551); 565 is the device's own layout.
  const uint32_t v4444 = 1 << 12 | 2 << 8 | 3 << 4 | 4;
  const uint32_t v5551 = 0x11 << 11 | 5 << 6 | 0x1e << 1 | 1;
  const uint32_t v565 = 0x15 << 11 | 0x2a << 5 | 0x0b;
  struct sCase {
    uint32_t code;
    int format;
    uint32_t stored, device;
  } cases[] = {
      {0x10, cTextureFormat::kA4R4G4B4, v4444, 4u << 12 | 1 << 8 | 2 << 4 | 3},
      {0x11, cTextureFormat::kA1R5G5B5, v5551, 1u << 15 | 0x11 << 10 | 5 << 5 | 0x1e},
      {0x13, cTextureFormat::kR5G6B5, v565, v565},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(Load(WritePvr(Header(c.code, 1, 2, 16), Bytes({int(c.stored & 0xff), int(c.stored >> 8), 0, 0}))));
    EXPECT_EQ(texture.GetFormat(), c.format);
    EXPECT_EQ(At16(0, 0), c.device);
    EXPECT_EQ(At16(0, 1), 0u);
  }
  ASSERT_TRUE(Load(WritePvr(Header(0x15, 1, 1, 24), Bytes({0x10, 0x20, 0x30}))));
  EXPECT_EQ(texture.GetFormat(), cTextureFormat::kR8G8B8);
  EXPECT_EQ(std::memcmp(At(0, 0, 3), "\x30\x20\x10", 3), 0);
}

TEST_F(cPvrImageTest, VersionOneHeaderIsRead) {
  sPvrHeader h = Header(0x12, 1, 1, 32);
  h.headerSize = 44;
  ASSERT_TRUE(Load(WritePvr(h, Bytes({1, 2, 3, 4}))));
  EXPECT_EQ(std::memcmp(At(0, 0), "\x03\x02\x01\x04", 4), 0);
}

TEST_F(cPvrImageTest, DamagedOrUnsupportedFilesAreNoImage) {
  auto with = [](sPvrHeader h, auto change) {
    change(h);
    return h;
  };
  std::string four(64, '\x7f');
  std::string pvrtc8 = std::string(32, '\0');
  const std::string files[] = {
      WritePvr(with(Header(0x13, 2, 2, 16), [](sPvrHeader& h) { h.flags |= 0x200; }), four),   // twiddled 565
      WritePvr(with(Header(0x12, 2, 2, 32), [](sPvrHeader& h) { h.flags |= 0x1000; }), four),  // cube map
      WritePvr(with(Header(0x12, 2, 2, 32), [](sPvrHeader& h) { h.headerSize = 48; }), four),  // other header
      WritePvr(Header(0x14, 2, 2, 16), four),                                                  // unknown layout
      WritePvr(Header(0x12, 4, 5, 32), four),                                                  // cut pixels
      WritePvr(Header(0x12, 0, 2, 32), four),                                                  // no width
      WritePvr(Header(0x12, 70000, 70000, 32), four),                                          // beyond the device
      WritePvr(Header(0x19, 8, 8, 4), pvrtc8.substr(0, 31)),                                   // cut blocks
      WritePvr(Header(0x19, 4, 4, 4), pvrtc8.substr(0, 8)),                                    // one block of four
      WritePvr(Header(0x19, 12, 8, 4), std::string(256, '\0')),                                // not a power of two
      WritePvr(Header(0x12, 1, 1, 32), "").substr(0, 30),                                      // cut header
  };
  gfxtest::sLogCapture log;
  int i = 0;
  for (const auto& file : files) {
    SCOPED_TRACE(i++);
    EXPECT_FALSE(Load(file));
  }
  EXPECT_EQ(log.Count(kFailed), int(std::size(files)));
}

// Four uniform blocks of opaque colour B with full modulation.
std::vector<sPvrtcBlock> Quadrants() {
  const uint16_t b[4] = {PvrtcOpaqueB(31, 0, 0), PvrtcOpaqueB(0, 31, 0), PvrtcOpaqueB(0, 0, 31),
                         PvrtcOpaqueB(31, 16, 31)};
  std::vector<sPvrtcBlock> blocks;
  for (uint16_t color : b) blocks.push_back({UniformModulation4(3), PvrtcOpaqueA(0, 0, 0), color, false});
  return blocks;
}

TEST_F(cPvrImageTest, Pvrtc4DecodesOnATwoByTwoGrid) {
  ASSERT_TRUE(Load(WritePvr(Header(0x19, 8, 8, 4), PvrtcData(2, 2, Quadrants()))));
  EXPECT_EQ(texture.GetFormat(), cTextureFormat::kA8R8G8B8);
  // A pixel half a block into a block takes that block's colour alone.
  EXPECT_TRUE(Rgba(2, 2, 255, 0, 0, 255));
  EXPECT_TRUE(Rgba(6, 2, 0, 255, 0, 255));
  EXPECT_TRUE(Rgba(2, 6, 0, 0, 255, 255));
  EXPECT_TRUE(Rgba(6, 6, 255, 132, 255, 255));
  // Where four blocks meet each weighs a quarter: red (31 + 31) / 4 in five
  // bits, widened, is 127; green 31 + 16 gives 96; blue 62 gives 127.
  EXPECT_TRUE(Rgba(4, 4, 127, 96, 127, 255));

  // 4 x 4 reads the same four blocks; its corner wraps to all four.
  ASSERT_TRUE(Load(WritePvr(Header(0x19, 4, 4, 4), PvrtcData(2, 2, Quadrants()))));
  EXPECT_EQ(texture.GetWidth(), 4u);
  EXPECT_TRUE(Rgba(2, 2, 255, 0, 0, 255));
  EXPECT_TRUE(Rgba(0, 0, 127, 96, 127, 255));
}

TEST_F(cPvrImageTest, Pvrtc4PunchThroughBlock) {
  // Colour A opaque blue, B opaque red; mode 1 weighs {0, 4, 4, 8} and
  // value 2 clears alpha. Row 0 holds the values 0, 1, 2, 3.
  sPvrtcBlock block{0 | 1 << 2 | 2 << 4 | 3 << 6, PvrtcOpaqueA(0, 0, 15), PvrtcOpaqueB(31, 0, 0), true};
  ASSERT_TRUE(Load(WritePvr(Header(0x19, 8, 8, 4), PvrtcData(2, 2, std::vector<sPvrtcBlock>(4, block)))));
  EXPECT_TRUE(Rgba(0, 0, 0, 0, 255, 255));
  EXPECT_TRUE(Rgba(1, 0, 127, 0, 127, 255));
  EXPECT_TRUE(Rgba(2, 0, 127, 0, 127, 0));
  EXPECT_TRUE(Rgba(3, 0, 255, 0, 0, 255));
  EXPECT_TRUE(Rgba(5, 1, 0, 0, 255, 255));  // value 0 elsewhere in the block
}

TEST_F(cPvrImageTest, Pvrtc2BitBlocks) {
  // Mode 0: one bit per pixel, set = full B. Translucent A (alpha 6 of 7).
  sPvrtcBlock plain{0xffffffffu, PvrtcTranslucentA(7, 0, 0, 7), PvrtcOpaqueB(0, 31, 0), false};
  ASSERT_TRUE(Load(WritePvr(Header(0x18, 16, 8, 2), PvrtcData(2, 2, std::vector<sPvrtcBlock>(4, plain)))));
  EXPECT_TRUE(Rgba(3, 1, 0, 255, 0, 255));
  plain.modulation = 0;
  ASSERT_TRUE(Load(WritePvr(Header(0x18, 16, 8, 2), PvrtcData(2, 2, std::vector<sPvrtcBlock>(4, plain)))));
  // Alpha 7 in three bits is 14 of 15: 238; blue 7 in three bits is 31.
  EXPECT_TRUE(Rgba(3, 1, 0, 0, 255, 238));

  // Mode 1, all values 2 (weight 5), the first folded to 3 (weight 8); an
  // odd pixel takes the rounded mean of its four neighbours.
  sPvrtcBlock mixed{0xaaaaaaaau, PvrtcOpaqueA(0, 0, 15), PvrtcOpaqueB(31, 0, 0), true};
  ASSERT_TRUE(Load(WritePvr(Header(0x18, 16, 8, 2), PvrtcData(2, 2, std::vector<sPvrtcBlock>(4, mixed)))));
  EXPECT_TRUE(Rgba(0, 0, 255, 0, 0, 255));
  EXPECT_TRUE(Rgba(2, 0, 159, 0, 95, 255));
  EXPECT_TRUE(Rgba(1, 0, 191, 0, 63, 255));  // (8 + 5 + 5 + 5 + 2) / 4 = 6
}

TEST(cPvrImageOpen, StreamDataStaysWithTheImage) {
  cPvrImage image;
  std::string file = WritePvr(Header(0x13, 2, 2, 16), std::string(8, '\x01'));
  EXPECT_TRUE(image.Open(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
  EXPECT_EQ(image.GetFormat(), cTextureFormat::kR5G6B5);
  EXPECT_FALSE(image.IsCompressed());
  EXPECT_FALSE(image.OwnsPixels());
  EXPECT_EQ(image.GetPixels(), reinterpret_cast<const uint8_t*>(file.data()) + 52);
}

}  // namespace
