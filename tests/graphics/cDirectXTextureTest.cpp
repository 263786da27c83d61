// Device textures: format codes, creation paths with padding and refusal,
// pixel copies, alpha merging, image files, render targets over resets.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "support/GraphicsTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"

using namespace platform;
using gfxtest::Recorder;

namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty vector and no
// error, so a missing fixture has to be noticed by the caller, as LoadFixture does.
std::vector<uint8_t> ReadFixture(const char* name) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A size policy that rewrites both sizes in place and accepts the result: 100 x 50 becomes 128 x
// 64, a power of two stays as it is, and 0 becomes 1. Sizes must stay at or below 2^31, the
// largest power of two a uint32_t can hold.
bool PadToPowersOfTwo(uint32_t& w, uint32_t& h, uint32_t) {
  auto up = [](uint32_t v) {
    uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
  };
  w = up(w);
  h = up(h);
  return true;
}

// A size policy that judges without changing anything. A power of two shares no bit with its
// predecessor: 128 & 127 is 0 and passes, while 100 & 99 is 96 and is refused. Zero passes as
// well.
bool RefuseNonPowersOfTwo(uint32_t& w, uint32_t& h, uint32_t) {
  return (w & (w - 1)) == 0 && (h & (h - 1)) == 0;
}

// The device factory, the display source and the size policy are static hooks, so SetUp and
// TearDown bracket each test with them. Most of the work happens on textures without a device; a
// test that needs one calls Create first and then reads the recorded calls.
class cDirectXTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
    gfxtest::Screen() = sDisplayInfo{1920, 1080, {0, 0, 1920, 1040}};
  }
  void TearDown() override {
    // Tests set the policy and do not restore it themselves. Left in place, it would change the
    // texture sizes of the next test.
    cDirectXTexture::SetSizePolicy(nullptr);
    // The singletons go while the recording hooks are still installed, and the hooks are cleared
    // afterwards, so the graphics object ends under the same hooks it was created with.
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  // Starts from the current settings and changes just the window mode and size. The check is an
  // EXPECT because a gtest ASSERT cannot be used in a function that returns a value; after a
  // failure the pointer is still returned.
  cDirectXGraphics* Create(int width = 1024, int height = 768) {
    cDirectXGraphics* g = GetGraphics();
    cVideoSettings s = g->GetSettings();
    s.window = true;
    s.width = width;
    s.height = height;
    EXPECT_TRUE(g->CreateDevice(s));
    return g;
  }
  // Feeds a fixture through a memory stream. Writing leaves the position at the end, so the stream
  // is rewound before it is read. The result of the load is returned unchecked, and callers wrap
  // it in ASSERT_TRUE.
  bool LoadFixture(cDirectXTexture& t, const char* name, int format = 2) {
    std::vector<uint8_t> data = ReadFixture(name);
    EXPECT_FALSE(data.empty()) << name;
    cMemoryStream stream;
    stream.Write(data.data(), uint32_t(data.size()));
    stream.Seek(0, 0);
    return t.CreateFromImage(stream, format, true);
  }
};

TEST_F(cDirectXTextureTest, FormatCodesMapBothWays) {
  const int codes[] = {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15};
  for (int c : codes) {
    uint32_t d3d = cTextureFormat::ToD3DFormat(c);
    EXPECT_NE(d3d, 0u) << c;
    EXPECT_EQ(cTextureFormat::FromD3DFormat(d3d), c);
  }
  // The codes have a gap from 7 to 10; those and the values beyond either end give 0, which
  // doubles as the "no format" answer in both directions.
  for (int c : {0, 7, 8, 9, 10, 16, -1}) EXPECT_EQ(cTextureFormat::ToD3DFormat(c), 0u) << c;
  // These two are real device formats without a code of their own, so the way back gives 0 instead
  // of a near match.
  EXPECT_EQ(cTextureFormat::FromD3DFormat(fmtX1R5G5B5), 0);
  EXPECT_EQ(cTextureFormat::FromD3DFormat(fmtD24S8), 0);
  // The round trip above would still pass if two codes were swapped in both directions. One fixed
  // pair pins the table down.
  EXPECT_EQ(cTextureFormat::ToD3DFormat(14), uint32_t(fmtDXT3));
}

TEST_F(cDirectXTextureTest, PaddedImageKeepsItsRectangleAndScalesUv) {
  cDirectXTexture::SetSizePolicy(&PadToPowersOfTwo);
  cDirectXTexture t;
  ASSERT_TRUE(LoadFixture(t, "gradient100x50.png"));
  EXPECT_EQ(t.GetRect().right, 100);
  EXPECT_EQ(t.GetRect().bottom, 50);
  EXPECT_EQ(t.GetDesc().width, 128u);
  // The scale is picture size over surface size: 100 / 128 and 50 / 64 both give 0.78125. The
  // third component has nothing to scale and stays 1.
  EXPECT_FLOAT_EQ(t.GetUVScale()[0], 0.78125f);
  EXPECT_FLOAT_EQ(t.GetUVScale()[1], 0.78125f);
  EXPECT_FLOAT_EQ(t.GetUVScale()[2], 1.0f);
  cMatrix4 m;
  // The matrix is otherwise left as constructed. Adjusting must scale the offset as well as the
  // diagonal: 0.5 x 0.78125 is 0.390625. Without that, a scrolled texture would run into the
  // padding.
  m.m[3][0] = 0.5f;
  t.AdjustTextureMatrix(m);
  EXPECT_FLOAT_EQ(m.m[0][0], 0.78125f);
  EXPECT_FLOAT_EQ(m.m[3][0], 0.390625f);
  // Memory is counted for the padded surface, 128 x 64 x 4 = 32768 bytes, not for the 100 x 50
  // picture.
  EXPECT_EQ(t.GetMemorySize(), 128u * 64u * 4u);
}

TEST_F(cDirectXTextureTest, ImageFilesLoadInTheirFormats) {
  // The format column is the one asked for, expectedFormat the one obtained. With 0 the file
  // decides, so the DXT1 file gives 15. The DXT5 file keeps 13 although 2 was asked for, while the
  // PNG is converted to the requested 14.
  struct {
    const char* file;
    int format;
    int expectedFormat;
    uint32_t width;
  } cases[] = {
      {"checker4.png", 2, 2, 4},          {"checker4.tga", 2, 2, 4},
      {"checker4.bmp", 2, 2, 4},          {"checker4.dds", 0, 2, 4},
      {"gradient100x50_dxt1.dds", 0, 15, 100}, {"gradient100x50_dxt5.dds", 2, 13, 100},
      {"gradient100x50.png", 14, 14, 100},
  };
  for (const auto& c : cases) {
    cDirectXTexture t;
    ASSERT_TRUE(LoadFixture(t, c.file, c.format)) << c.file;
    EXPECT_EQ(t.GetFormat(), c.expectedFormat) << c.file;
    EXPECT_EQ(t.GetWidth(), c.width) << c.file;
    // No size policy is set in this test, so even the pictures 100 pixels wide keep their size and
    // need no scaling.
    EXPECT_FLOAT_EQ(t.GetUVScale()[0], 1.0f) << c.file;
  }
  // The first pixel of the checker is red: bytes B, G, R, A.
  cDirectXTexture t;
  ASSERT_TRUE(LoadFixture(t, "checker4.png"));
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t.Lock(r));
  EXPECT_EQ(r.bits[2], 255);
  EXPECT_EQ(r.bits[0], 0);
  // The second pixel starts at byte 4, and its first byte is blue.
  EXPECT_EQ(r.bits[4 + 0], 255);  // then blue
  t.Unlock();
}

TEST_F(cDirectXTextureTest, GarbageLeavesTheTextureEmpty) {
  gfxtest::sLogCapture log;
  cDirectXTexture t;
  const char junk[] = "not an image at all, not even a tga header of sense";
  cMemoryStream stream;
  stream.Write(junk, 5);  // too short for any reader
  stream.Seek(0, 0);
  EXPECT_FALSE(t.CreateFromImage(stream, 2, true));
  // The failure has to be reported exactly once, even though several readers may look at the data.
  EXPECT_EQ(log.Count("2:Loading image failed: 88760b59\n"), 1);
  EXPECT_FALSE(t.HasDeviceTexture());
  // Format and rectangle must stay at zero, so that a failed load cannot be mistaken for a texture
  // with a size.
  EXPECT_EQ(t.GetFormat(), 0);
  EXPECT_EQ(t.GetRect().right, 0);
}

// The policy refuses 100 x 60, and the creation is then tried again at 128 x 64. The picture
// rectangle keeps the size asked for, and the pixels land in the top left corner of the larger
// surface.
TEST_F(cDirectXTextureTest, RefusedPixelsAreRetriedAtPowersOfTwo) {
  cDirectXTexture::SetSizePolicy(&RefuseNonPowersOfTwo);
  std::vector<uint8_t> pixels(100 * 60 * 4, 0x7f);
  cDirectXTexture t;
  ASSERT_TRUE(t.CreateFromPixels(100, 60, 2, pixels.data(), uint32_t(pixels.size()), 0));
  EXPECT_EQ(t.GetDesc().width, 128u);
  EXPECT_EQ(t.GetDesc().height, 64u);
  EXPECT_EQ(t.GetRect().right, 100);
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t.Lock(r));
  // The pitch follows the surface, 128 x 4 = 512 bytes, while a source row is just 400 bytes long.
  // Copying the block in one piece would shear the picture.
  EXPECT_EQ(r.pitch, 512u);
  EXPECT_EQ(r.bits[99 * 4], 0x7f);
  EXPECT_EQ(r.bits[100 * 4], 0);  // padding stays clear
  // Row 59 is the last one of the picture and row 60 the first one below it, which has to stay
  // zero like the columns to the right.
  EXPECT_EQ(r.bits[59 * 512], 0x7f);
  EXPECT_EQ(r.bits[60 * 512], 0);

  gfxtest::sLogCapture log;
  // This policy refuses the rounded size too, so the retry fails as well. The message names the
  // size the caller gave, 100 x 60, not the 128 x 64 of the second attempt.
  cDirectXTexture::SetSizePolicy([](uint32_t&, uint32_t&, uint32_t) { return false; });
  cDirectXTexture refused;
  EXPECT_FALSE(refused.CreateFromPixels(100, 60, 2, pixels.data(), uint32_t(pixels.size()), 0));
  EXPECT_EQ(log.Count("2:Create texture failed ( 8876086c ) w: 100, h: 60\n"), 1);
  EXPECT_FALSE(refused.HasDeviceTexture());
}

TEST_F(cDirectXTextureTest, DxtPixelsCopyRowsOfBlocks) {
  // A 64 x 64 picture has 16 x 16 blocks of 4 x 4 pixels. At 16 bytes a block, that makes 256
  // bytes per block row and 4096 in total.
  std::vector<uint8_t> blocks(16 * 16 * 16);
  // Numbering from 1 keeps copied rows apart from untouched memory, which is zero.
  for (size_t i = 0; i < blocks.size(); ++i) blocks[i] = uint8_t(i / 256 + 1);  // block row number + 1
  cDirectXTexture t;
  ASSERT_TRUE(t.CreateFromPixels(64, 64, 14, blocks.data(), uint32_t(blocks.size()), 0));
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t.Lock(r));
  EXPECT_EQ(r.pitch, 256u);
  // The last byte of a block row is checked because it shows that the row was copied over its full
  // width.
  for (int row = 0; row < 16; ++row) EXPECT_EQ(r.bits[row * 256 + 255], row + 1) << row;
  // Short data copies only the rows it holds.
  cDirectXTexture shortData;
  // 778 bytes hold three complete block rows and ten bytes of a fourth. The incomplete row is
  // dropped as a whole, so its first byte stays 0 although the source has a 4 there.
  ASSERT_TRUE(shortData.CreateFromPixels(64, 64, 14, blocks.data(), 256 * 3 + 10, 0));
  ASSERT_TRUE(shortData.Lock(r));
  EXPECT_EQ(r.bits[2 * 256], 3);
  EXPECT_EQ(r.bits[3 * 256], 0);
}

TEST_F(cDirectXTextureTest, AlphaIsTheMeanOfTheAlphaImage) {
  const uint8_t color[4] = {1, 2, 3, 4};
  const uint8_t alpha[4] = {30, 20, 10, 0};  // B, G, R = (10, 20, 30) as R, G, B
  cDirectXTexture t, a, small;
  ASSERT_TRUE(t.CreateFromPixels(1, 1, 2, color, 4, 4));
  ASSERT_TRUE(a.CreateFromPixels(1, 1, 2, alpha, 4, 4));
  ASSERT_TRUE(cDirectXTexture::CopyAlpha(t, a));
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t.Lock(r));
  // (10 + 20 + 30) / 3 is 20. The alpha byte of the alpha image takes no part: counting its 0
  // would give 60 / 4 = 15.
  EXPECT_EQ(r.bits[3], 20);
  // The colour bytes of the target must survive, since the merge writes the fourth byte alone.
  EXPECT_EQ(r.bits[2], 3);
  // A 16-bit colour texture has no alpha byte to write.
  const uint16_t pixel = 0;
  ASSERT_TRUE(small.CreateFromPixels(1, 1, 4, &pixel, 2, 2));
  EXPECT_FALSE(cDirectXTexture::CopyAlpha(small, a));
}

TEST_F(cDirectXTextureTest, AlphaImageFilesMerge) {
  // "aimg": u32 colour length, colour image, u32 alpha length, alpha image.
  std::vector<uint8_t> color = ReadFixture("checker4.png"), alpha = ReadFixture("checker4.bmp");
  cMemoryStream stream;
  // The same variable serves as the length prefix for both images, so it has to be set again
  // before the second one is written.
  uint32_t n = uint32_t(color.size());
  stream.Write(&n, 4);
  stream.Write(color.data(), n);
  n = uint32_t(alpha.size());
  stream.Write(&n, 4);
  stream.Write(alpha.data(), n);
  stream.Seek(0, 0);
  std::unique_ptr<cDirectXTexture> t(cDirectXTexture::CreateFromFile(stream));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetFormat(), 2);
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t->Lock(r));
  // A pure red pixel has one channel at 255 and two at 0, so the mean is 85. The blue neighbour
  // gives the same value.
  EXPECT_EQ(r.bits[3], 255 / 3);  // red pixel of the alpha image
  EXPECT_EQ(r.bits[4 + 3], 255 / 3);
}

TEST_F(cDirectXTextureTest, SolidIsOneOpaqueWhitePixel) {
  std::unique_ptr<cDirectXTexture> t(cDirectXTexture::NewSolid());
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(t->Lock(r));
  uint32_t px;
  // Copying the bytes avoids reading a uint32_t through a byte pointer of unknown alignment.
  std::memcpy(&px, r.bits, 4);
  EXPECT_EQ(px, 0xFFFFFFFFu);
  EXPECT_EQ(t->GetPool(), int32_t(cDirectXTexture::kPoolManaged));
  cDirectXTexture shared;
  // Assign has to carry over the picture rectangle along with the texture, or the second object
  // would have a texture but no size.
  shared.Assign(*t);
  EXPECT_TRUE(shared.HasDeviceTexture());
  EXPECT_EQ(shared.GetRect().right, 1);
}

TEST_F(cDirectXTextureTest, ScreenSizedRenderTargetFollowsTheViewport) {
  cDirectXGraphics* g = Create();
  // New takes its size from the viewport, so the device has to exist before this call.
  std::unique_ptr<cDirectXTexture> t(cDirectXTexture::New());
  ASSERT_TRUE(t->HasDeviceTexture());
  EXPECT_TRUE(t->IsScreenSized());
  // Being on the device resource list ties the target to device resets. The reset below must give
  // it the new size and a fresh handle with no call on the texture itself.
  EXPECT_TRUE(cDeviceResourceList::Contains(t.get()));
  EXPECT_EQ(t->GetWidth(), 1024u);
  EXPECT_NE(t->Handle(), 0u);
  cDirectXTexture::sLockedRect r;
  EXPECT_FALSE(t->Lock(r));  // render targets live on the device only
  cVideoSettings s = g->GetSettings();
  s.window = true;
  s.width = 800;
  s.height = 600;
  ASSERT_TRUE(g->Reset(s));
  EXPECT_EQ(t->GetWidth(), 800u);
  EXPECT_EQ(t->GetDesc().height, 600u);
  EXPECT_NE(t->Handle(), 0u);
  EXPECT_TRUE(Recorder()->Has("CreateTexture(800,600,21,1)"));
}

TEST_F(cDirectXTextureTest, LossUnbindsEveryStage) {
  cDirectXGraphics* g = Create();
  std::unique_ptr<cDirectXTexture> target(cDirectXTexture::New());
  std::unique_ptr<cDirectXTexture> other(cDirectXTexture::NewSolid());
  for (int s = 0; s < 8; ++s) other->Bind(s);  // through the state cache
  EXPECT_EQ(g->GetTexture(7), other.get());
  // The lost texture is not the one bound. All eight stages held the other texture and are cleared
  // nonetheless.
  target->OnLostDevice();
  for (int s = 0; s < 8; ++s) EXPECT_EQ(g->GetTexture(s), nullptr) << s;
  // The handle is 0 from the loss until OnResetDevice has recreated the target, so nothing may be
  // drawn with it in between.
  EXPECT_EQ(target->Handle(), 0u);
  target->OnResetDevice();
  EXPECT_NE(target->Handle(), 0u);
}

// Creating from pixels touches no device. The first Handle call creates the device texture and
// uploads into it, and a second one returns the same handle with no further work.
TEST_F(cDirectXTextureTest, UploadHappensAtFirstUseAfterAChange) {
  Create();
  uint32_t px = 0xff00ff00;
  cDirectXTexture t;
  ASSERT_TRUE(t.CreateFromPixels(1, 1, 2, &px, 4, 4));
  EXPECT_EQ(Recorder()->Count("CreateTexture(1,1,21,0)"), 0);
  RdHandle h = t.Handle();
  EXPECT_EQ(t.Handle(), h);
  EXPECT_EQ(Recorder()->Count("CreateTexture(1,1,21,0)"), 1);
  EXPECT_EQ(Recorder()->Count("UpdateTexture"), 1);
  cDirectXTexture::sLockedRect r;
  // Locking and unlocking counts as a change even though nothing is written, so the next Bind
  // uploads a second time.
  ASSERT_TRUE(t.Lock(r));
  t.Unlock();
  t.Bind(0);
  EXPECT_EQ(Recorder()->Count("UpdateTexture"), 2);
}

}  // namespace

namespace {

TEST_F(cDirectXTextureTest, RectanglesCopyAndSaveAsBitmaps) {
  std::vector<uint32_t> src(4 * 4), dst(8 * 8, 0);
  // A pixel holds its own index, x + 4 * y, which lets the checks below name the source pixel that
  // was copied.
  for (uint32_t i = 0; i < 16; ++i) src[i] = 0xff000000u | i;
  cDirectXTexture a, b;
  ASSERT_TRUE(a.CreateFromPixels(4, 4, 2, src.data(), 64, 16));
  ASSERT_TRUE(b.CreateFromPixels(8, 8, 2, dst.data(), 256, 32));
  // The right and bottom edges are exclusive: the source covers pixels 5, 6, 9 and 10, and the
  // target covers columns and rows 4 to 7.
  sRdRect from{1, 1, 3, 3}, to{4, 4, 8, 8};  // 2 x 2 doubled
  ASSERT_TRUE(cDirectXTexture::CopyRect(b, &to, a, &from));
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(b.Lock(r));
  auto at = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(r.bits + y * r.pitch + x * 4); };
  // Doubling repeats pixels and does not blend them. Both (4,4) and (5,5) come from source (1,1),
  // index 5, and (7,7) comes from (2,2), index 10.
  EXPECT_EQ(at(4, 4), 0xff000005u);
  EXPECT_EQ(at(5, 5), 0xff000005u);
  EXPECT_EQ(at(7, 7), 0xff00000au);
  EXPECT_EQ(at(3, 3), 0u);
  sRdRect outside{2, 2, 9, 9};
  EXPECT_FALSE(cDirectXTexture::CopyRect(b, &outside, a, nullptr));

  std::string path = std::string(MV_BINARY_DIR) + "/texture_copy.bmp";
  ASSERT_TRUE(b.SaveBmp(path));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bmp{std::istreambuf_iterator<char>(in), {}};
  // The file is removed before the checks that can leave the test, so a failure does not leave it
  // behind.
  std::remove(path.c_str());
  cDirectXTexture back;
  ASSERT_TRUE(back.CreateFromImageData(bmp.data(), bmp.size(), 2, true));
  ASSERT_EQ(back.GetWidth(), 8u);
  ASSERT_TRUE(back.Lock(r));
  // This is the blue byte of pixel (7,7), which held index 10. A picture read back upside down
  // would show 0 here, because the top rows were left empty.
  EXPECT_EQ(r.bits[(7 * r.pitch) + 7 * 4], 0x0a);
}

}  // namespace
