// Pixel checks of the OpenGL device on the offscreen driver: the device's
// conventions (culling, blending, scissor origin, texture row order) with the
// back buffer in the window and offscreen, the present, and the program
// cache.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/GlDevice.h"

using namespace platform;

namespace {

struct sVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};
constexpr uint32_t kFvf = fvfXYZRHW | fvfDiffuse | fvfTex1;
constexpr uint32_t kSize = 128;
constexpr const char* kOffscreenSwitch = "MV_OFFSCREEN_BACK_BUFFER";

// A device whose back buffer is the window, or (offscreen) an FBO copied to
// the window at the present.
std::unique_ptr<cGlDevice> MakeDevice(bool offscreen) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (offscreen)
    setenv(kOffscreenSwitch, "1", 1);
  else
    unsetenv(kOffscreenSwitch);
  sRdPresentParams p;
  p.backBufferWidth = p.backBufferHeight = kSize;
  auto device = std::make_unique<cGlDevice>();
  const bool made = device->Create(p) == rdOk;
  unsetenv(kOffscreenSwitch);
  if (!made) return nullptr;
  return device;
}

class GlDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }

  void Open(bool offscreen) {
    device = MakeDevice(offscreen);
    ASSERT_NE(device, nullptr) << "no OpenGL 3.3 context";
    // The offscreen driver's surface can hold the frames: the window path
    // is the one taken unless switched off.
    ASSERT_EQ(device->DrawsIntoWindow(), !offscreen);
    vb = device->CreateVertexBuffer(sizeof(sVertex) * 64, true);
    ib = device->CreateIndexBuffer(64 * 2, false);
    uint16_t indices[64];
    for (int i = 0; i < 64; ++i) indices[i] = uint16_t(i);
    device->UpdateIndexBuffer(ib, 0, indices, sizeof indices);
    BindQuadState();
    SelectDiffuse();
    device->Clear(kClearTarget | kClearZBuffer | kClearStencil, 0xff000000, 1.0f, 0);
  }

  // The buffers and states the quads draw with; a reset forgets them.
  void BindQuadState() {
    device->SetFVF(kFvf);
    device->SetStreamSource(vb, sizeof(sVertex));
    device->SetIndices(ib);
    device->SetRenderState(rsLighting, 0);
  }

  void SelectDiffuse() {
    device->SetTextureStageState(0, tssColorOp, topSelectArg1);
    device->SetTextureStageState(0, tssColorArg1, taDiffuse);
    device->SetTextureStageState(0, tssAlphaOp, topSelectArg1);
    device->SetTextureStageState(0, tssAlphaArg1, taDiffuse);
  }

  // Two triangles 0-1-2, 2-3-0 over the rectangle, clockwise on screen.
  void Quad(float l, float t, float r, float b, uint32_t color, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1) {
    sVertex v[6] = {{l, t, 0.5f, 1, color, u0, v0}, {r, t, 0.5f, 1, color, u1, v0}, {r, b, 0.5f, 1, color, u1, v1},
                    {r, b, 0.5f, 1, color, u1, v1}, {l, b, 0.5f, 1, color, u0, v1}, {l, t, 0.5f, 1, color, u0, v0}};
    Draw(v, 6);
  }

  void Draw(const sVertex* v, int count) {
    ASSERT_TRUE(device->UpdateVertexBuffer(vb, 0, v, uint32_t(sizeof(sVertex) * count)));
    ASSERT_EQ(device->DrawIndexedPrimitive(ptTriangleList, 0, 0, uint32_t(count), 0, uint32_t(count / 3)), rdOk);
  }

  // B, G, R, A of one pixel of a target, rows counted from the top.
  std::array<int, 4> Pixel(uint32_t x, uint32_t y, RdHandle target = 0) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(device->ReadPixels(target, x, y, 1, 1, px));
    return {px[0], px[1], px[2], px[3]};
  }

  void ExpectRgb(uint32_t x, uint32_t y, int r, int g, int b, RdHandle target = 0) {
    auto p = Pixel(x, y, target);
    EXPECT_NEAR(p[2], r, 2) << "red at " << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << "green at " << x << "," << y;
    EXPECT_NEAR(p[0], b, 2) << "blue at " << x << "," << y;
  }

  std::unique_ptr<cGlDevice> device;
  RdHandle vb = 0, ib = 0;
};

// The conventions hold for either back buffer.
class GlDevicePathTest : public GlDeviceTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Open(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(BackBuffers, GlDevicePathTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Offscreen" : "Window");
                         });

TEST_P(GlDevicePathTest, ClearTakesArgbColours) {
  device->Clear(kClearTarget | kClearZBuffer, 0xff102030, 1.0f, 0);
  ExpectRgb(5, 5, 0x10, 0x20, 0x30);
  ExpectRgb(kSize - 1, kSize - 1, 0x10, 0x20, 0x30);
}

TEST_P(GlDevicePathTest, CullsCounterClockwiseTrianglesByDefault) {
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  // Left: clockwise on screen (y down); right: the same triangle reversed.
  sVertex cw[3] = {{10, 10, 0.5f, 1, 0xffff0000, 0, 0}, {60, 10, 0.5f, 1, 0xffff0000, 0, 0},
                   {10, 60, 0.5f, 1, 0xffff0000, 0, 0}};
  sVertex ccw[3] = {{70, 10, 0.5f, 1, 0xff00ff00, 0, 0}, {70, 60, 0.5f, 1, 0xff00ff00, 0, 0},
                    {120, 10, 0.5f, 1, 0xff00ff00, 0, 0}};
  Draw(cw, 3);
  Draw(ccw, 3);
  ExpectRgb(20, 20, 255, 0, 0);
  ExpectRgb(80, 20, 0, 0, 0);
  device->SetRenderState(rsCullMode, cullNone);
  Draw(ccw, 3);
  ExpectRgb(80, 20, 0, 255, 0);
}

TEST_P(GlDevicePathTest, BlendsWithSourceAlpha) {
  device->Clear(kClearTarget, 0xff0000ff, 1.0f, 0);
  device->SetRenderState(rsAlphaBlendEnable, 1);
  device->SetRenderState(rsSrcBlend, blSrcAlpha);
  device->SetRenderState(rsDestBlend, blInvSrcAlpha);
  Quad(0, 0, kSize, kSize, 0x80ff0000);
  ExpectRgb(64, 64, 128, 0, 127);
}

TEST_P(GlDevicePathTest, ScissorRectangleHasItsOriginTopLeft) {
  device->Clear(kClearTarget, 0xff000000, 1.0f, 0);
  device->SetRenderState(rsScissorTestEnable, 1);
  device->SetScissorRect(sRdRect{0, 0, 32, 16});
  Quad(0, 0, kSize, kSize, 0xffffffff);
  ExpectRgb(2, 2, 255, 255, 255);
  ExpectRgb(31, 15, 255, 255, 255);
  ExpectRgb(2, 20, 0, 0, 0);
  ExpectRgb(40, 2, 0, 0, 0);
  ExpectRgb(2, kSize - 3, 0, 0, 0);
}

TEST_P(GlDevicePathTest, TexturesKeepTheirTopRowAtTheTop) {
  // 2 x 2: top row red, green; bottom row blue, white.
  const uint32_t texels[4] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff};
  RdHandle tex = device->CreateTexture(2, 2, fmtA8R8G8B8, false);
  ASSERT_NE(tex, 0u);
  ASSERT_TRUE(device->UpdateTexture(tex, texels, 8));
  device->SetTexture(0, tex);
  device->SetTextureStageState(0, tssColorArg1, taTexture);
  device->SetTextureStageState(0, tssAlphaArg1, taTexture);
  Quad(0, 0, kSize, kSize, 0xffffffff);
  ExpectRgb(20, 20, 255, 0, 0);
  ExpectRgb(100, 20, 0, 255, 0);
  ExpectRgb(20, 100, 0, 0, 255);
  ExpectRgb(100, 100, 255, 255, 255);
}

TEST_F(GlDeviceTest, V8U8PutsSignedUAndVIntoRedAndGreen) {
  EXPECT_TRUE(device->CheckTextureFormat(fmtV8U8));
  EXPECT_EQ(device->CreateTexture(2, 1, fmtV8U8, true), 0u) << "not a render-target format";
  // Each texel is U then V, signed: (127, -128) and (0, 64).
  const int8_t texels[4] = {127, -128, 0, 64};
  RdHandle tex = device->CreateTexture(2, 1, fmtV8U8, false);
  ASSERT_NE(tex, 0u);
  ASSERT_TRUE(device->UpdateTexture(tex, texels, 4));
  device->SetTexture(0, tex);
  device->SetSamplerState(0, ssMinFilter, filterPoint);
  device->SetSamplerState(0, ssMagFilter, filterPoint);
  device->SetTextureStageState(0, tssColorArg1, taTexture);
  device->SetTextureStageState(0, tssAlphaArg1, taTexture);
  Quad(0, 0, kSize, kSize, 0xffffffff);
  // Full positive U is red 255, negative V clamps to 0 on the target; 64 is
  // 64 / 127 of full scale.
  ExpectRgb(30, 60, 255, 0, 0);
  EXPECT_NEAR(Pixel(30, 60)[3], 255, 2) << "alpha reads one";
  ExpectRgb(100, 60, 0, 129, 0);
}

TEST_F(GlDeviceTest, ModulatesTextureWithTextureFactor) {
  const uint32_t white = 0xffffffff;
  RdHandle tex = device->CreateTexture(1, 1, fmtX8R8G8B8, false);
  ASSERT_TRUE(device->UpdateTexture(tex, &white, 4));
  device->SetTexture(0, tex);
  device->SetTextureStageState(0, tssColorOp, topModulate);
  device->SetTextureStageState(0, tssColorArg1, taTexture);
  device->SetTextureStageState(0, tssColorArg2, taTFactor);
  device->SetRenderState(rsTextureFactor, 0xff408020);
  Quad(0, 0, kSize, kSize, 0xffffffff);
  ExpectRgb(64, 64, 0x40, 0x80, 0x20);
}

TEST_P(GlDevicePathTest, RenderTargetRowsKeepTheirOrder) {
  RdHandle target = device->CreateTexture(64, 64, fmtA8R8G8B8, true);
  ASSERT_NE(target, 0u);
  device->SetRenderTarget(target);
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  Quad(0, 0, 64, 16, 0xffff0000);  // a red band along the top
  ExpectRgb(30, 2, 255, 0, 0, target);
  ExpectRgb(30, 60, 0, 0, 0, target);

  device->SetRenderTarget(0);
  device->Clear(kClearTarget | kClearZBuffer, 0xff0000ff, 1.0f, 0);
  device->SetTexture(0, target);
  device->SetTextureStageState(0, tssColorArg1, taTexture);
  device->SetTextureStageState(0, tssAlphaArg1, taTexture);
  Quad(0, 0, kSize, kSize, 0xffffffff);
  ExpectRgb(60, 5, 255, 0, 0);
  ExpectRgb(60, 120, 0, 0, 0);
}

// A discarded back buffer keeps what it held through clears and draws, while
// a render target drawn meanwhile gets its pixels; switched back on, the
// back buffer takes draws again.
TEST_P(GlDevicePathTest, ADiscardedBackBufferKeepsItsPixelsButRenderTargetsAreDrawn) {
  device->Clear(kClearTarget | kClearZBuffer, 0xff0000ff, 1.0f, 0);
  device->SetBackBufferDiscard(true);
  device->Clear(kClearTarget | kClearZBuffer, 0xff00ff00, 1.0f, 0);
  Quad(0, 0, kSize, kSize, 0xffff0000);
  EXPECT_EQ(device->Present(), rdOk);
  ExpectRgb(10, 10, 0, 0, 255);

  RdHandle target = device->CreateTexture(64, 64, fmtA8R8G8B8, true);
  ASSERT_NE(target, 0u);
  device->SetRenderTarget(target);
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  Quad(0, 0, 64, 16, 0xffff0000);
  ExpectRgb(30, 2, 255, 0, 0, target);
  ExpectRgb(30, 60, 0, 0, 0, target);
  device->SetRenderTarget(0);
  ExpectRgb(10, 10, 0, 0, 255);

  device->SetBackBufferDiscard(false);
  Quad(0, 0, kSize, kSize, 0xffff0000);
  ExpectRgb(10, 10, 255, 0, 0);
}

// The present shows the frame the right way up: in the window at once when
// it was drawn there, else the frame drawn before (so it never waits for the
// frame just finished). The frame just drawn stays what ReadPixels gives
// until the next one draws.
TEST_P(GlDevicePathTest, PresentShowsTheFramesTheRightWayUp) {
  const bool offscreen = GetParam();
  auto windowRgb = [&](uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(device->ReadWindowPixels(x, y, 1, 1, px));
    return std::array<int, 3>{px.size() == 4 ? px[2] : -1, px.size() == 4 ? px[1] : -1, px.size() == 4 ? px[0] : -1};
  };
  struct sFrame {
    uint32_t band;                   // along the top
    std::array<int, 3> drawn, shown;  // top row after the present: read back, in the window
  };
  const sFrame offscreenFrames[] = {
      {0xffff0000, {255, 0, 0}, {0, 0, 0}},  // the first present shows the empty second buffer
      {0xff00ff00, {0, 255, 0}, {255, 0, 0}},
      {0xff0000ff, {0, 0, 255}, {0, 255, 0}},
      {0xffffffff, {255, 255, 255}, {0, 0, 255}},
  };
  const sFrame windowFrames[] = {
      {0xffff0000, {255, 0, 0}, {255, 0, 0}},
      {0xff00ff00, {0, 255, 0}, {0, 255, 0}},
      {0xff0000ff, {0, 0, 255}, {0, 0, 255}},
      {0xffffffff, {255, 255, 255}, {255, 255, 255}},
  };
  const auto& frames = offscreen ? offscreenFrames : windowFrames;
  int n = 0;
  for (const sFrame& f : frames) {
    SCOPED_TRACE(n++);
    device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
    Quad(0, 0, kSize, 16, f.band);
    ASSERT_EQ(device->Present(), rdOk);
    ExpectRgb(10, 5, f.drawn[0], f.drawn[1], f.drawn[2]);
    ExpectRgb(10, kSize - 5, 0, 0, 0);
    EXPECT_EQ(windowRgb(10, 5), f.shown);
    EXPECT_EQ(windowRgb(10, kSize - 5), (std::array<int, 3>{0, 0, 0}));
  }
  // A render target drawn after the present leaves the frame readable.
  RdHandle target = device->CreateTexture(16, 16, fmtA8R8G8B8, true);
  device->SetRenderTarget(target);
  device->Clear(kClearTarget, 0xff102030, 1.0f, 0);
  device->SetRenderTarget(0);
  ExpectRgb(10, 5, 255, 255, 255);
  // The next frame's first draw goes into the other offscreen buffer, or
  // over the frame in the window.
  Quad(0, kSize - 16, kSize, kSize, 0xffff0000);
  ExpectRgb(10, kSize - 5, 255, 0, 0);
  if (offscreen)
    ExpectRgb(10, 5, 0, 0, 255);  // the buffer of the frame before
  else
    ExpectRgb(10, 5, 255, 255, 255);
}

// A frame with edges through pixel centres, fractional texture coordinates
// under linear filtering, a viewport away from the corner, a scissor
// rectangle, culling and a render target drawn and then sampled.
void DrawMixedFrame(cGlDevice& d, RdHandle vb, RdHandle ib) {
  d.SetFVF(kFvf);
  d.SetStreamSource(vb, sizeof(sVertex));
  d.SetIndices(ib);
  d.SetRenderState(rsLighting, 0);
  d.SetRenderState(rsCullMode, cullNone);
  d.SetRenderState(rsAlphaBlendEnable, 1);
  d.SetRenderState(rsSrcBlend, blSrcAlpha);
  d.SetRenderState(rsDestBlend, blInvSrcAlpha);
  auto draw = [&](const std::vector<sVertex>& v) {
    ASSERT_TRUE(d.UpdateVertexBuffer(vb, 0, v.data(), uint32_t(sizeof(sVertex) * v.size())));
    ASSERT_EQ(d.DrawIndexedPrimitive(ptTriangleList, 0, 0, uint32_t(v.size()), 0, uint32_t(v.size() / 3)), rdOk);
  };
  auto stage = [&](uint32_t arg) {
    d.SetTextureStageState(0, tssColorOp, topModulate);
    d.SetTextureStageState(0, tssColorArg1, arg);
    d.SetTextureStageState(0, tssColorArg2, taDiffuse);
    d.SetTextureStageState(0, tssAlphaOp, topModulate);
    d.SetTextureStageState(0, tssAlphaArg1, arg);
    d.SetTextureStageState(0, tssAlphaArg2, taDiffuse);
  };
  RdHandle target = d.CreateTexture(32, 32, fmtA8R8G8B8, true);
  ASSERT_NE(target, 0u);
  d.SetRenderTarget(target);
  d.Clear(kClearTarget | kClearZBuffer, 0x80102030, 1.0f, 0);
  stage(taDiffuse);
  draw({{0.5f, 0.5f, 0.5f, 1, 0xffff8000, 0, 0}, {31.5f, 4.5f, 0.5f, 1, 0x8000ff80, 0, 0},
        {9.5f, 28.25f, 0.5f, 1, 0xc08040ff, 0, 0}});
  d.SetRenderTarget(0);
  d.Clear(kClearTarget | kClearZBuffer | kClearStencil, 0xff203040, 1.0f, 0);
  // Thin triangles whose edges run through pixel centres and corners.
  std::vector<sVertex> fan;
  for (int i = 0; i < 20; ++i) {
    const float x = float(i) * 6.0f + 0.5f * float(i % 2);
    const uint32_t c = 0x80000000u | (uint32_t(i * 12) << 16) | (uint32_t(255 - i * 12) << 8) | 0x40u;
    fan.push_back({x + 0.5f, 3.5f, 0.5f, 1, c, 0, 0});
    fan.push_back({x + 5.25f, 40.5f, 0.5f, 1, c, 0, 0});
    fan.push_back({x + 0.5f, 60.0f, 0.5f, 1, c, 0, 0});
  }
  draw(fan);
  // The render target, sampled with linear filtering at fractional places.
  d.SetTexture(0, target);
  d.SetSamplerState(0, ssMinFilter, filterLinear);
  d.SetSamplerState(0, ssMagFilter, filterLinear);
  stage(taTexture);
  draw({{17.3f, 70.6f, 0.5f, 1, 0xffffffff, 0.1f, 0.1f}, {90.1f, 70.6f, 0.5f, 1, 0xffffffff, 0.9f, 0.1f},
        {90.1f, 120.4f, 0.5f, 1, 0xffffffff, 0.9f, 0.9f}, {90.1f, 120.4f, 0.5f, 1, 0xffffffff, 0.9f, 0.9f},
        {17.3f, 120.4f, 0.5f, 1, 0xffffffff, 0.1f, 0.9f}, {17.3f, 70.6f, 0.5f, 1, 0xffffffff, 0.1f, 0.1f}});
  // A viewport off the corner and a scissor rectangle across it.
  d.SetViewport(sRdViewport{40, 30, 70, 50, 0.0f, 1.0f});
  d.SetRenderState(rsScissorTestEnable, 1);
  d.SetScissorRect(sRdRect{45, 20, 100, 63});
  stage(taDiffuse);
  draw({{40.0f, 30.0f, 0.5f, 1, 0xa0ff0000, 0, 0}, {110.0f, 30.0f, 0.5f, 1, 0xa000ff00, 0, 0},
        {75.5f, 80.0f, 0.5f, 1, 0xa00000ff, 0, 0}});
  d.SetRenderState(rsScissorTestEnable, 0);
  d.SetViewport(sRdViewport{0, 0, kSize, kSize, 0.0f, 1.0f});
  // Culled and kept: the clockwise one stays.
  d.SetRenderState(rsCullMode, cullCCW);
  draw({{100.5f, 90.5f, 0.5f, 1, 0xffffffff, 0, 0}, {127.0f, 90.5f, 0.5f, 1, 0xffffffff, 0, 0},
        {100.5f, 127.0f, 0.5f, 1, 0xffffffff, 0, 0}, {100.5f, 90.5f, 0.5f, 1, 0xff00ffff, 0, 0},
        {100.5f, 127.0f, 0.5f, 1, 0xff00ffff, 0, 0}, {127.0f, 90.5f, 0.5f, 1, 0xff00ffff, 0, 0}});
  d.ReleaseTexture(target);
}

// The window is drawn with the clip origin at its top left, so the
// rasterizer sees what it sees for an offscreen buffer: the bytes are equal.
TEST(GlDeviceBackBufferTest, TheWindowAndAnOffscreenBufferGetTheSameBytes) {
  std::vector<uint8_t> frames[2];
  for (bool offscreen : {false, true}) {
    SCOPED_TRACE(offscreen ? "offscreen" : "window");
    std::unique_ptr<cGlDevice> d = MakeDevice(offscreen);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->DrawsIntoWindow(), !offscreen);
    RdHandle vb = d->CreateVertexBuffer(sizeof(sVertex) * 64, true);
    RdHandle ib = d->CreateIndexBuffer(64 * 2, false);
    uint16_t indices[64];
    for (int i = 0; i < 64; ++i) indices[i] = uint16_t(i);
    d->UpdateIndexBuffer(ib, 0, indices, sizeof indices);
    DrawMixedFrame(*d, vb, ib);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    ASSERT_TRUE(d->ReadPixels(0, 0, 0, kSize, kSize, frames[offscreen ? 1 : 0]));
  }
  ASSERT_EQ(frames[0].size(), frames[1].size());
  size_t first = 0;
  while (first < frames[0].size() && frames[0][first] == frames[1][first]) ++first;
  EXPECT_EQ(first, frames[0].size()) << "first byte apart: pixel " << first / 4 % kSize << "," << first / 4 / kSize;
}

// The offscreen driver's surface keeps the size the window was made with: a
// back buffer larger than it is drawn offscreen and copied, and one that
// fits again goes back into the window.
TEST_F(GlDeviceTest, ABackBufferTheWindowCannotHoldIsDrawnOffscreen) {
  sRdPresentParams p;
  p.backBufferWidth = p.backBufferHeight = kSize + 32;
  ASSERT_EQ(device->Reset(p), rdOk);
  EXPECT_FALSE(device->DrawsIntoWindow());
  EXPECT_EQ(device->BackBufferWidth(), kSize + 32);
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  Quad(kSize, kSize, kSize + 32, kSize + 32, 0xff00ff00);
  ExpectRgb(kSize + 20, kSize + 20, 0, 255, 0);
  ExpectRgb(10, 10, 0, 0, 0);
  p.backBufferWidth = p.backBufferHeight = kSize;
  ASSERT_EQ(device->Reset(p), rdOk);
  EXPECT_TRUE(device->DrawsIntoWindow());
  BindQuadState();
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  Quad(kSize - 16, kSize - 16, kSize, kSize, 0xffff0000);
  ExpectRgb(kSize - 5, kSize - 5, 255, 0, 0);
}

// A frame of another shape than the window shows whole, scaled to fit and
// centred between black bars (the window keeps the size it was made with
// here, as a window the system did not resize does).
TEST_F(GlDeviceTest, AFrameOfAnotherShapeShowsWholeBetweenBars) {
  sRdPresentParams p;
  p.backBufferWidth = 2 * kSize;
  p.backBufferHeight = kSize;
  ASSERT_EQ(device->Reset(p), rdOk);
  ASSERT_FALSE(device->DrawsIntoWindow());
  BindQuadState();
  auto windowRgb = [&](uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(device->ReadWindowPixels(x, y, 1, 1, px));
    return px.size() == 4 ? std::array<int, 3>{px[2], px[1], px[0]} : std::array<int, 3>{-1, -1, -1};
  };
  for (int frame = 0; frame < 2; ++frame) {  // the window shows the frame before
    device->Clear(kClearTarget | kClearZBuffer, 0xff0000ff, 1.0f, 0);
    Quad(2 * kSize - 8, kSize - 8, 2 * kSize, kSize, 0xffff0000);  // the bottom-right corner
    ASSERT_EQ(device->Present(), rdOk);
  }
  const sRdPresentArea area = device->GetPresentArea();
  EXPECT_EQ(area.surfaceWidth, int32_t(kSize));
  EXPECT_EQ(area.dest.left, 0);
  EXPECT_EQ(area.dest.right, int32_t(kSize));
  EXPECT_EQ(area.dest.top, int32_t(kSize / 4));
  EXPECT_EQ(area.dest.bottom, int32_t(kSize * 3 / 4));
  EXPECT_EQ(windowRgb(2, 2), (std::array<int, 3>{0, 0, 0}));                     // the bar above
  EXPECT_EQ(windowRgb(kSize - 2, kSize - 2), (std::array<int, 3>{0, 0, 0}));     // the bar below
  EXPECT_EQ(windowRgb(2, kSize / 4 + 1), (std::array<int, 3>{0, 0, 255}));        // the frame's top left
  EXPECT_EQ(windowRgb(kSize - 2, kSize * 3 / 4 - 2), (std::array<int, 3>{255, 0, 0}));  // its bottom right
}

TEST_P(GlDevicePathTest, DepthTestUsesLessOrEqualOnZeroToOneDepth) {
  device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
  Quad(0, 0, kSize, kSize, 0xffff0000);  // depth 0.5
  sVertex farTri[3] = {{0, 0, 0.9f, 1, 0xff00ff00, 0, 0}, {kSize, 0, 0.9f, 1, 0xff00ff00, 0, 0},
                       {0, kSize, 0.9f, 1, 0xff00ff00, 0, 0}};
  Draw(farTri, 3);
  ExpectRgb(10, 10, 255, 0, 0);
  sVertex sameTri[3] = {{0, 0, 0.5f, 1, 0xff0000ff, 0, 0}, {kSize, 0, 0.5f, 1, 0xff0000ff, 0, 0},
                        {0, kSize, 0.5f, 1, 0xff0000ff, 0, 0}};
  Draw(sameTri, 3);
  ExpectRgb(10, 10, 0, 0, 255);
}

TEST_F(GlDeviceTest, RepeatedFramesCompileNoNewProgram) {
  RdHandle tex = device->CreateTexture(4, 4, fmtA8R8G8B8, false);
  auto frame = [&] {
    device->Clear(kClearTarget | kClearZBuffer, 0xff000000, 1.0f, 0);
    SelectDiffuse();
    device->SetTexture(0, 0);
    Quad(0, 0, 10, 10, 0xffffffff);
    device->SetTexture(0, tex);
    device->SetTextureStageState(0, tssColorOp, topModulate);
    device->SetTextureStageState(0, tssColorArg1, taTexture);
    device->SetTextureStageState(0, tssColorArg2, taTFactor);
    Quad(10, 10, 20, 20, 0xffffffff);
    device->Present();
  };
  frame();
  int compiled = device->CompiledProgramCount();
  EXPECT_GE(compiled, 2);
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(device->CompiledProgramCount(), compiled);
}

// Untransformed vertices: world x view x projection, depth 0..1 in clip
// space, and the ambient term of lighting without lights.
TEST_P(GlDevicePathTest, TransformsAndLightsUntransformedVertices) {
  struct sXyz {
    float x, y, z;
    uint32_t color;
  } v[3] = {{-1, 1, 0.5f, 0xffffffff}, {3, 1, 0.5f, 0xffffffff}, {-1, -3, 0.5f, 0xffffffff}};
  RdHandle buffer = device->CreateVertexBuffer(sizeof v, false);
  ASSERT_TRUE(device->UpdateVertexBuffer(buffer, 0, v, sizeof v));
  device->SetFVF(fvfXYZ | fvfDiffuse);
  device->SetStreamSource(buffer, sizeof(sXyz));
  float half[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};  // scale, then move right
  device->SetTransform(tsWorld, half);
  device->SetRenderState(rsLighting, 1);
  device->SetRenderState(rsAmbient, 0xff404040);
  sRdMaterial m;
  m.ambient = sRdColor{1.0f, 0.5f, 0.0f, 1.0f};
  device->SetMaterial(m);
  ASSERT_EQ(device->DrawIndexedPrimitive(ptTriangleList, 0, 0, 3, 0, 1), rdOk);
  ExpectRgb(kSize / 2 + 10, kSize / 4 + 10, 0x40, 0x20, 0);  // inside the moved triangle
  ExpectRgb(10, 10, 0, 0, 0);                                  // left of it
  device->ReleaseVertexBuffer(buffer);
}

TEST_F(GlDeviceTest, RejectsDrawsOutsideTheIndexBuffer) {
  EXPECT_EQ(device->DrawIndexedPrimitive(ptTriangleList, 0, 0, 3, 63, 1), rdErrInvalidCall);
  device->SetIndices(0);
  EXPECT_EQ(device->DrawIndexedPrimitive(ptTriangleList, 0, 0, 3, 0, 1), rdErrInvalidCall);
}

TEST_F(GlDeviceTest, ReportsCapsFormatsAndTrackedTextureMemory) {
  EXPECT_TRUE(device->GetCaps().anisotropicMin);
  // The GL limit, never above the texture layer's 8192.
  EXPECT_GE(device->GetCaps().maxTextureSize, 2048u);
  EXPECT_LE(device->GetCaps().maxTextureSize, 8192u);
  EXPECT_TRUE(device->CheckTextureFormat(fmtDXT5));
  EXPECT_FALSE(device->CheckTextureFormat(fmtYUY2));
  uint32_t before = device->GetAvailableTextureMem();
  EXPECT_EQ(before, (256u << 20) - 0u);
  RdHandle tex = device->CreateTexture(64, 64, fmtA8R8G8B8, false);
  EXPECT_EQ(device->GetAvailableTextureMem(), before - 64 * 64 * 4);
  device->ReleaseTexture(tex);
  EXPECT_EQ(device->GetAvailableTextureMem(), before);
}

TEST_F(GlDeviceTest, FullScreenResetNeedsAKnownBackBufferFormat) {
  sRdPresentParams p;
  p.backBufferWidth = p.backBufferHeight = kSize;
  p.windowed = false;
  EXPECT_EQ(device->Reset(p), rdErrInvalidCall);
  p.windowed = true;
  EXPECT_EQ(device->Reset(p), rdOk);
}

TEST_F(GlDeviceTest, EventQueryIsPassedAfterFinish) {
  RdHandle q = device->CreateEventQuery();
  ASSERT_NE(q, 0u);
  EXPECT_EQ(device->GetQueryData(q, true), rdOk);  // never issued
  device->IssueEndQuery(q);
  // Bounded by time, not by a poll count: a loaded machine may take a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (device->GetQueryData(q, true) == rdFalse && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(device->GetQueryData(q, true), rdOk);
  device->ReleaseQuery(q);
}

// The blocking wait answers like the poll: passed once the device is done,
// never issued counts as passed, an unknown query is refused.
TEST_F(GlDeviceTest, WaitQueryBlocksUntilTheMarkerIsPassed) {
  RdHandle q = device->CreateEventQuery();
  ASSERT_NE(q, 0u);
  EXPECT_EQ(device->WaitQuery(q, 0), rdOk);  // never issued
  Quad(0, 0, kSize, kSize, 0xffff0000);
  device->IssueEndQuery(q);
  while (device->WaitQuery(q, 100) == rdFalse) {
  }
  EXPECT_EQ(device->GetQueryData(q, false), rdOk);
  device->ReleaseQuery(q);
  EXPECT_EQ(device->WaitQuery(q, 0), rdErrInvalidCall);
}

}  // namespace
