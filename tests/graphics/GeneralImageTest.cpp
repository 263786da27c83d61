// The general image path: type from the first bytes, size from the header,
// both checked before a decoder runs; only PNG, BMP, TGA and JPEG decode.

#include "graphics/GeneralImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/GraphicsTestSupport.h"
#include "ImageReaderTestSupport.h"
#include "graphics/cDirectXTexture.h"

namespace {

// The stream is not checked, so a file that cannot be opened gives an empty vector instead of an
// error. A test that depends on exact offsets has to check the size itself, as the PNG cut test
// does with its 281 bytes.
std::vector<uint8_t> ImageFixtureBytes(const std::string& path) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/" + path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// PNG stores its numbers with the high byte first: the shift runs 24, 16, 8, 0, so a length of 13
// becomes 00 00 00 0D.
void PutImageBe32(std::vector<uint8_t>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}
// BMP stores its numbers with the low byte first. The caller picks the field width, 4 or 2 bytes
// here, and higher bits of the value are dropped.
void PutImageLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A PNG of chunks: type and data length each (CRCs zero: the checks run
// before libpng would look at them).
std::vector<uint8_t> PngOfChunks(std::initializer_list<std::pair<const char*, uint32_t>> chunks, uint32_t w, uint32_t h) {
  std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (const auto& [type, length] : chunks) {
    PutImageBe32(b, length);
    b.insert(b.end(), type, type + 4);
    const size_t data = b.size();
    // The extra 4 bytes hold the CRC, so a chunk takes its data length plus 12 bytes in all.
    b.resize(data + length + 4, 0);
    // IHDR data begins with width and height, 4 bytes each. A shorter IHDR is left zero, which
    // keeps these writes inside the chunk's data.
    if (std::string(type) == "IHDR" && length >= 8) {
      for (int i = 0; i < 4; ++i) b[data + i] = uint8_t(w >> (24 - 8 * i)), b[data + 4 + i] = uint8_t(h >> (24 - 8 * i));
    }
  }
  return b;
}

// A bare BMP header without pixels: 14 bytes of file header plus 40 of info header make the 54.
// The casts keep the bit pattern of negative sizes; in a BMP a negative height means rows stored
// from the top down.
std::vector<uint8_t> BmpHeaderOf(int32_t w, int32_t h) {
  std::vector<uint8_t> b = {'B', 'M'};
  PutImageLe(b, 54, 4);
  PutImageLe(b, 0, 4);
  PutImageLe(b, 54, 4);
  PutImageLe(b, 40, 4);
  PutImageLe(b, uint32_t(w), 4);
  PutImageLe(b, uint32_t(h), 4);
  PutImageLe(b, 1, 2);
  PutImageLe(b, 32, 2);
  b.resize(54, 0);
  return b;
}

// The pixel limit is 8192 x 4096, half of what two sides of 8192 would need, so a picture can pass
// both side checks and still be refused.
std::string RefusedSizeLine(uint32_t w, uint32_t h) {
  return "2:Image refused: " + std::to_string(w) + " x " + std::to_string(h) +
         " pixels (sides 1 to 8192, at most 33554432 pixels)";
}

// The PVR and GIM readers sit behind the general path, as in the game.
class GeneralImageTest : public imagetest::ImageReaderTest {
 protected:
  // Exact-size copy, so that a read past the end is a sanitizer report.
  bool Load(const std::vector<uint8_t>& bytes) {
    // This Load hides the inherited one that takes a std::string, so the tests below pass their
    // bytes as vectors.
    std::vector<uint8_t> copy(bytes);
    return texture.CreateFromImageData(copy.data(), copy.size(), 2, true);
  }
  gfxtest::sLogCapture log;
};

TEST_F(GeneralImageTest, FuzzedFilesAreRefusedWithOneLine) {
  const struct {
    const char* file;
    std::string line;
  } cases[] = {
      {"tga-zero-width.tga", RefusedSizeLine(0, 1)},
      {"tga-grey-24000x24000.tga", RefusedSizeLine(24000, 24000)},
      {"tga-header-6gb.tga", RefusedSizeLine(30803, 49821)},
      {"png-time-chunk-1gb.png", "2:Image refused: PNG chunk runs past the end of the data"},
      {"xcf-33-bytes.xcf", imagetest::kFailed},  // formats the engine never reads
      {"svg-4-bytes.svg", imagetest::kFailed},
  };
  for (const auto& c : cases) {
    // The log is emptied for each case, so the count of one below belongs to this file alone.
    gfxtest::LogLines().clear();
    EXPECT_FALSE(Load(ImageFixtureBytes(std::string("bad_inputs/") + c.file))) << c.file;
    EXPECT_FALSE(texture.HasDeviceTexture()) << c.file;
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(gfxtest::LogLines().size(), 1u) << c.file;
    EXPECT_EQ(gfxtest::LogLines()[0], c.line) << c.file;
  }
}

// Sizes are reported as the header check understands them. 8192 x 4097 has sides in range but is
// 8192 pixels over the limit. A BMP height loses its sign, so -9000 is refused as 9000 and
// INT32_MIN as 2147483648, which does not fit a signed 32-bit number. A negative BMP width is
// reported as 0.
TEST_F(GeneralImageTest, HeadersDecideTypeAndSizeBeforeDecoding) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string line;
    size_t cut = 0;  // bytes taken off the end
  } cases[] = {
      {"PNG wider than a texture", PngOfChunks({{"IHDR", 13}, {"IEND", 0}}, 8193, 1), RefusedSizeLine(8193, 1)},
      {"PNG over the pixel count", PngOfChunks({{"IHDR", 13}, {"IEND", 0}}, 8192, 4097), RefusedSizeLine(8192, 4097)},
      {"PNG without IHDR first", PngOfChunks({{"tIME", 7}, {"IHDR", 13}}, 1, 1), "2:Image refused: PNG without IHDR first"},
      {"PNG chunk cut short", PngOfChunks({{"IHDR", 13}, {"IDAT", 4}}, 1, 1),
       "2:Image refused: PNG chunk runs past the end of the data", 2},
      {"PNG ending inside a chunk's length", PngOfChunks({{"IHDR", 13}, {"IEND", 0}}, 1, 1),
       "2:Image refused: PNG chunk runs past the end of the data", 9},
      {"BMP taller than a texture", BmpHeaderOf(4, -9000), RefusedSizeLine(4, 9000)},
      {"BMP of the lowest height", BmpHeaderOf(4, INT32_MIN), RefusedSizeLine(4, 2147483648u)},
      {"BMP of negative width", BmpHeaderOf(-4, 4), RefusedSizeLine(0, 4)},
  };
  for (const auto& c : cases) {
    gfxtest::LogLines().clear();
    // The cuts land at chosen places. IHDR plus a 4-byte IDAT make 49 bytes, and taking off 2 ends
    // the data inside the last CRC. IHDR plus IEND make 45 bytes, and taking off 9 leaves 36, only
    // 3 bytes into the length field that starts at 33.
    EXPECT_FALSE(Load({c.bytes.begin(), c.bytes.end() - c.cut})) << c.what;
    ASSERT_EQ(gfxtest::LogLines().size(), 1u) << c.what;
    EXPECT_EQ(gfxtest::LogLines()[0], c.line) << c.what;
  }
  // At the limits the header passes and the sizes come from it.
  sImageHeader header;
  std::string why;
  const std::vector<uint8_t> tga = ImageFixtureBytes("images/checker4.tga");
  for (const auto& [bytes, type] : {std::pair{PngOfChunks({{"IHDR", 13}, {"IEND", 0}}, 8192, 4096), eGeneralImage::kPng},
                                    std::pair{BmpHeaderOf(8192, -4096), eGeneralImage::kBmp}}) {
    // Both pictures are exactly 33554432 pixels, so the limit itself is allowed. They carry no
    // pixel data, which shows that the header alone settles type and size.
    ASSERT_TRUE(ReadImageHeader(bytes.data(), bytes.size(), header, why));
    EXPECT_EQ(header.type, type);
    EXPECT_EQ(header.width, 8192u);
    EXPECT_EQ(header.height, 4096u);
  }
  ASSERT_TRUE(ReadImageHeader(tga.data(), tga.size(), header, why));
  EXPECT_EQ(header.type, eGeneralImage::kTga);
  EXPECT_EQ(header.width, 4u);
}

// libpng never returned from a real PNG cut after a whole chunk: the chain
// must reach IEND inside the data.
TEST_F(GeneralImageTest, APngEndingBeforeIendIsRefusedBeforeTheLibrarySeesIt) {
  const std::vector<uint8_t> checker = ImageFixtureBytes("images/checker4.png");
  // The cut points below are fixed offsets into this very file. Another picture would put them
  // inside a chunk and bring a different message.
  ASSERT_EQ(checker.size(), 281u);
  const std::vector<std::vector<uint8_t>> cut = {
      {checker.begin(), checker.begin() + 93},  // after "cHRM"
      {checker.begin(), checker.end() - 12},    // all but "IEND"
      PngOfChunks({{"IHDR", 13}}, 1, 1),
  };
  for (const std::vector<uint8_t>& bytes : cut) {
    gfxtest::LogLines().clear();
    EXPECT_FALSE(Load(bytes)) << bytes.size();
    ASSERT_EQ(gfxtest::LogLines().size(), 1u) << bytes.size();
    EXPECT_EQ(gfxtest::LogLines()[0], "2:Image refused: PNG ends before its IEND chunk") << bytes.size();
  }
  gfxtest::LogLines().clear();
  // The same texture object has just refused three inputs and must still take the whole file,
  // without a log line.
  EXPECT_TRUE(Load(checker));
  EXPECT_TRUE(gfxtest::LogLines().empty());
}

TEST_F(GeneralImageTest, JpegDecodesThroughTheEngineDecoderGreyIncluded) {
  for (const char* file : {"baseline.jpg", "grey.jpg"}) {
    ASSERT_TRUE(Load(ImageFixtureBytes(std::string("textures/") + file))) << file;
    EXPECT_EQ(texture.GetRect().right, 64) << file;
    EXPECT_EQ(texture.GetRect().bottom, 32) << file;
    cDirectXTexture::sLockedRect locked;
    ASSERT_TRUE(texture.Lock(locked));
    // JPEG has no alpha channel, so the fourth byte must have been filled in as opaque.
    EXPECT_EQ(locked.bits[3], 255) << file;
    // A grey picture has one channel, which must be spread over all three colour bytes.
    if (std::string(file) == "grey.jpg") {
      EXPECT_EQ(locked.bits[0], locked.bits[1]);
      EXPECT_EQ(locked.bits[1], locked.bits[2]);
    }
    // Released before the next turn of the loop loads another picture into the same texture.
    texture.Unlock();
  }
  // The log is not cleared between the two files, so this covers both.
  EXPECT_TRUE(gfxtest::LogLines().empty());
}

}  // namespace
