// Textures drawn through the OpenGL device on the offscreen driver: 1:1
// pixel placement with the half-pixel offset, render targets shown through
// the full-screen quad, stage combiners and texture transforms, and pixels
// that live on the device only until something locks them.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <memory>

#include "support/GraphicsTestSupport.h"
#include "graphics/cCameraView.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cFullScreenQuad.h"
#include "TransformsTestSupport.h"
#include "graphics/cGraphicsTransforms.h"

using namespace platform;

namespace {

// Draws small textures at known places and compares single pixels, or compares the bytes a lock
// returns. SetUp makes the 4 x 4 checker and sets a view in which one world unit is one pixel,
// with point sampling so that texels do not blend. The drawing tests bind a texture, call DrawQuad
// and read the back buffer through Rgb or ExpectChecker. The later tests follow where the pixels
// live: a lock from a second thread works just while they are in CPU memory, and a lock on the
// drawing thread fetches them back.
struct sTexturedVertex {
  float x, y, z, u, v;
};

// Texel (i, j) of the checker: red 40 i + 20, green 40 j + 20.
std::array<uint8_t, 64> CheckerPixels() {
  std::array<uint8_t, 64> px{};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      // Rows are 16 bytes and texels 4, in the order blue, green, red, alpha. Texel (2, 1) starts
      // at byte 24 with green 60 and red 100.
      uint8_t* p = &px[size_t(j * 16 + i * 4)];
      p[0] = 0;
      p[1] = uint8_t(40 * j + 20);
      p[2] = uint8_t(40 * i + 20);
      p[3] = 255;
    }
  return px;
}

class cDirectXTextureDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateOffscreenGraphics();
    ASSERT_NE(graphics, nullptr) << "no OpenGL 3.3 device";
    ASSERT_EQ(graphics->GetGameViewport().width, 1024u);
    ownTransforms = gfxtest::TransformsFor(graphics);
    // Switched on before the view is applied below, so the offset is part of it.
    T().SetPixelOffset(true);
    graphics->BeginFrame();
    gfxtest::ApplyScreenView(camera);
    cSamplerState point;
    // Each pixel must show one texel's exact value; a blending filter could mix neighbours and
    // hide a shift.
    point.filter = cSamplerState::kPoint;
    graphics->SetSamplerState(0, graphics->GetSamplerState(point));
    auto px = CheckerPixels();
    ASSERT_TRUE(checker.CreateFromPixels(4, 4, 2, px.data(), uint32_t(px.size()), 16));
  }
  void TearDown() override {
    // The buffer goes before the device, as DestroyAll would leave it with nothing to release it
    // on.
    quad.reset();
    cDirectXVertexBuffer::ForgetCurrent();
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }

  // A w x h quad whose lower-left corner is at world (x, y); v = 0 on top.
  void DrawQuad(float x, float y, float w, float h) {
    const sTexturedVertex v[4] = {{x, y, 0, 0, 1}, {x, y + h, 0, 0, 0}, {x + w, y + h, 0, 1, 0}, {x + w, y, 0, 1, 1}};
    quad = std::make_unique<cDirectXVertexBuffer>();
    quad->Init(258);
    quad->Assign(v, 4);
    quad->Bind();
    graphics->GetDevice()->SetIndices(graphics->GetQuadIndexBuffer());
    graphics->SetZEnable(false);
    graphics->DrawIndexed(0, 4, 0, 2);
  }

  std::array<int, 3> Rgb(uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(graphics->GetDevice()->ReadPixels(0, x, y, 1, 1, px));
    return {px[2], px[1], px[0]};
  }

  // Expects the checker with its top-left texel at (left, top). With shiftU = 2, the columns show
  // texels 2, 3, 0, 1, while the rows stay in place.
  void ExpectChecker(uint32_t left, uint32_t top, int shiftU = 0) {
    for (int j = 0; j < 4; ++j)
      for (int i = 0; i < 4; ++i) {
        auto c = Rgb(left + uint32_t(i), top + uint32_t(j));
        int ti = (i + shiftU) % 4;
        // Neighbouring texels differ by 40, so a tolerance of 2 still catches a shift by one
        // texel.
        EXPECT_NEAR(c[0], 40 * ti + 20, 2) << "texel " << i << "," << j;
        EXPECT_NEAR(c[1], 40 * j + 20, 2) << "texel " << i << "," << j;
      }
  }

  std::unique_ptr<cGraphicsTransforms> ownTransforms;
  cGraphicsTransforms& T() { return *GetGraphicsTransforms(); }
  cDirectXGraphics* graphics = nullptr;
  cCameraView camera;
  cDirectXTexture checker;
  std::unique_ptr<cDirectXVertexBuffer> quad;
};

TEST_F(cDirectXTextureDrawTest, CheckerLandsTexelExactWithItsTopRowOnTop) {
  checker.Bind(0);
  // The top edge is at world y = 104, which gives row 768 - 104 = 664.
  DrawQuad(100, 100, 4, 4);  // rows 664..667 from the top
  ExpectChecker(100, 664);
  // The pixels just left of and just below the checker must stay black, so the quad is neither
  // shifted nor too large.
  auto outside = Rgb(99, 664);
  EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
  auto below = Rgb(100, 668);
  EXPECT_EQ(below[0] + below[1] + below[2], 0);
}

TEST_F(cDirectXTextureDrawTest, RenderTargetShownThroughTheQuadLandsOnTheSamePixels) {
  graphics->PushRenderTarget(nullptr);
  graphics->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  // The view is applied again for the new target, and once more after the pop for the back buffer.
  camera.Apply();
  checker.Bind(0);
  DrawQuad(100, 100, 4, 4);
  cDirectXTexture* target = graphics->PopRenderTarget();
  ASSERT_NE(target, nullptr);
  // Empties the back buffer, so a checker found there can have come from the target alone.
  graphics->Clear(kClearTarget, 0xff000000, 1.0f, 0);
  camera.Apply();
  graphics->GetDevice()->SetTexture(0, target->Handle());
  GetFullScreenQuad()->Draw(true);
  // The same position as in the direct draw: the way through the target adds no flip and no
  // half-pixel shift.
  ExpectChecker(100, 664);
}

TEST_F(cDirectXTextureDrawTest, ModulateWithTheTextureFactor) {
  std::unique_ptr<cDirectXTexture> white(cDirectXTexture::NewSolid());
  white->Bind(0);
  // Red is the factor here: white texels times (1, 0, 0) leave red at 255 and bring green and blue
  // to 0.
  graphics->SetCurrentColor(1, 0, 0, 1);
  cTextureStageState stage;
  stage.colorOp = stage.alphaOp = cTextureStageState::kModulate;
  stage.colorArg1 = stage.alphaArg1 = cTextureStageState::kTexture;
  stage.colorArg2 = stage.alphaArg2 = cTextureStageState::kTFactor;
  graphics->SetTextureStageState(0, stage);
  DrawQuad(10, 10, 20, 20);
  auto c = Rgb(20, 748);
  EXPECT_NEAR(c[0], 255, 2);
  EXPECT_NEAR(c[1], 0, 2);
  EXPECT_NEAR(c[2], 0, 2);
}

TEST_F(cDirectXTextureDrawTest, TextureMatrixTranslationShiftsTheTexels) {
  cMatrix4 m;
  // Moves u by half the texture, 2 of its 4 texels. Column 2 then samples u = 0.625 + 0.5 = 1.125,
  // which wraps round to texel 0.
  m.m[3][0] = 0.5f;
  graphics->SetTextureMatrix(0, m);
  checker.Bind(0);
  DrawQuad(100, 100, 4, 4);
  ExpectChecker(100, 664, 2);
}

// Whether another thread than the drawing one can lock the texture: only
// while its pixels are in CPU memory.
bool LockableElsewhere(cDirectXTexture& texture) {
  bool locked = false;
  // The thread is joined at once, so the result is complete before it is read and the texture is
  // never used by both threads together.
  std::thread([&] {
    cDirectXTexture::sLockedRect r;
    locked = texture.Lock(r);
    if (locked) texture.Unlock();
  }).join();
  return locked;
}

std::vector<uint8_t> LockedRows(cDirectXTexture& texture) {
  cDirectXTexture::sLockedRect r;
  // An empty result means that the lock failed, which no comparison with real pixels can mistake
  // for success.
  if (!texture.Lock(r)) return {};
  std::vector<uint8_t> rows;
  // Copies width * 4 bytes from each row and steps by the pitch, so padding at the row ends does
  // not enter the comparison.
  for (uint32_t y = 0; y < texture.GetHeight(); ++y)
    rows.insert(rows.end(), r.bits + size_t(y) * r.pitch, r.bits + size_t(y) * r.pitch + texture.GetWidth() * 4);
  texture.Unlock();
  return rows;
}

TEST_F(cDirectXTextureDrawTest, PixelsGivenOnTheDrawingThreadGoStraightToTheDeviceAndLockReadsThemBack) {
  // Checked before any lock, as a lock on this thread would bring the pixels into CPU memory and
  // change the answer.
  EXPECT_FALSE(LockableElsewhere(checker));
  auto px = CheckerPixels();
  EXPECT_EQ(LockedRows(checker), std::vector<uint8_t>(px.begin(), px.end()));
  // Locked once, the pixels stay; a change reaches the device at the next use.
  EXPECT_TRUE(LockableElsewhere(checker));
  cDirectXTexture::sLockedRect r;
  ASSERT_TRUE(checker.Lock(r));
  r.bits[0] = 0, r.bits[1] = 0, r.bits[2] = 255;  // texel (0, 0) red
  checker.Unlock();
  // The changed texel reaches the device here. It had red 20 and green 20 before, so 255 and 0
  // prove a fresh upload.
  checker.Bind(0);
  DrawQuad(100, 100, 4, 4);
  auto c = Rgb(100, 664);
  EXPECT_NEAR(c[0], 255, 2);
  EXPECT_NEAR(c[1], 0, 2);
}

TEST_F(cDirectXTextureDrawTest, LoadedImagesDropTheirPixelsOnceUploadedAndKeepThemOverAReset) {
  std::ifstream in(std::string(MV_FIXTURES_DIR) + "/images/gradient100x50.png", std::ios::binary);
  std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  cDirectXTexture image;
  ASSERT_TRUE(image.CreateFromImageData(png.data(), png.size(), cTextureFormat::kA8R8G8B8, true));
  EXPECT_TRUE(LockableElsewhere(image));  // not on the device yet
  std::vector<uint8_t> before = LockedRows(image);
  // 100 x 50 pixels of 4 bytes, 20000 in all; this also rules out the empty result of a failed
  // lock.
  ASSERT_EQ(before.size(), 100u * 50 * 4);
  // The first use uploads the image, after which the CPU copy is gone.
  image.Bind(0);
  EXPECT_FALSE(LockableElsewhere(image));
  // The two calls that a device reset would make, done by hand. The next Bind must work although
  // the CPU copy had been dropped before.
  image.OnLostDevice();
  image.OnResetDevice();
  image.Bind(0);
  EXPECT_FALSE(LockableElsewhere(image));
  // Comes after the check from the other thread, because this lock reads the pixels back and would
  // make that check succeed.
  EXPECT_EQ(LockedRows(image), before);
  std::string bmp = testing::TempDir() + "dropped.bmp";
  EXPECT_TRUE(image.SaveBmp(bmp));
  std::remove(bmp.c_str());
}

}  // namespace
