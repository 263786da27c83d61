// The device on OpenGL through the offscreen driver: the start-up sequence of
// the game, a few frames read back from the back buffer, drawing through the
// state cache into a pooled render target, and a forced reset.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TestFolders.h"
#include "support/GraphicsTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXTexture.h"

using namespace platform;

namespace {

// Draws with a real device and judges the result by the pixels it reads back. Each test goes
// through StartLikeTheGame, which loads the configuration, creates the device and sets its first
// states, and then builds frames between BeginFrame and EndFrame. UseCombiner picks what a stage
// outputs and must come before the DrawQuad it is meant for. Pixel and ExpectRgb read either a
// texture or, with handle 0, the back buffer. The quads of a test share one vertex buffer, which
// TearDown releases while the device still exists.
struct sVertex {
  float x, y, z, rhw;
  uint32_t color;
  float u, v;
};

class cDirectXGraphicsRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a driver that the environment already names; the data folder below
    // is replaced in any case, so the saved configuration stays inside the test's own folder.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    home = testfolders::MakeProcessFolder("gfx-harness-home");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    // Both settings are static and outlive a test, so they are put back to null before a device is
    // created.
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  void TearDown() override {
    // The handle belongs to the device, so it is released before DestroyAll. It is still 0 in
    // tests that never call DrawQuad.
    if (vb != 0 && cGraphics::Device()) cGraphics::Device()->ReleaseVertexBuffer(vb);
    SingletoneBase::DestroyAll();
  }

  // What the game's start-up does with the device.
  cDirectXGraphics* StartLikeTheGame() {
    cApplicationConfig* config = GetApplicationConfig();
    config->SetString("short_name", "gfxharness");
    EXPECT_TRUE(config->Load());
    cDirectXGraphics* g = GetGraphics();
    g->SetGameRect(0, 0, 1024, 768);
    cSamplerState::SetDefaultFilter(1);
    cVideoSettings s = g->GetSettings();
    s.widescreen = false;
    // Any value other than "true", an empty one included, gives interval 1. The first test looks
    // for this 1 in the saved file.
    s.syncinterval = config->GetString("low_quality") == "true" ? 0 : 1;
    EXPECT_TRUE(g->CreateDevice(s));
    g->SetLighting(false);
    g->SetAmbientColor(0.1f, 0.1f, 0.1f, 0.1f);
    g->SetDepthWriteOffByDefault(true);
    return g;
  }

  void Frames(cDirectXGraphics* g, int count) {
    for (int i = 0; i < count; ++i) {
      g->BeginFrame();
      // BeginFrame can leave no usable device, for instance after a failed reset, so the frame is
      // ended and checked only when CheckDevice agrees.
      if (g->CheckDevice()) EXPECT_EQ(g->EndFrame(), rdOk);
    }
  }

  std::array<int, 4> Pixel(RdHandle target, uint32_t x, uint32_t y) {
    std::vector<uint8_t> px;
    EXPECT_TRUE(cGraphics::Device()->ReadPixels(target, x, y, 1, 1, px));
    // The device delivers blue first, so bytes 2, 1, 0 are picked to return red, green, blue.
    return {px[2], px[1], px[0], px[3]};  // r, g, b, a
  }

  // Allows a difference of 2 per channel for rounding and leaves alpha unchecked.
  void ExpectRgb(RdHandle target, uint32_t x, uint32_t y, int r, int g, int b) {
    auto p = Pixel(target, x, y);
    EXPECT_NEAR(p[0], r, 2) << x << "," << y;
    EXPECT_NEAR(p[1], g, 2) << x << "," << y;
    EXPECT_NEAR(p[2], b, 2) << x << "," << y;
  }

  // Passes one source through stage 0 unchanged, for colour and alpha alike. Select-first ignores
  // the second argument, so that one can keep its default.
  void UseCombiner(cDirectXGraphics* g, int32_t arg) {
    cTextureStageState r;
    r.colorOp = r.alphaOp = cTextureStageState::kSelectArg1;
    r.colorArg1 = r.alphaArg1 = arg;
    g->SetTextureStageState(0, r);
  }

  // One quad through the shared quad index buffer.
  void DrawQuad(cDirectXGraphics* g, float l, float t, float r, float b, uint32_t color) {
    cRenderDevice* d = cGraphics::Device();
    // Created at the first quad and overwritten by later ones, so the size must stay four
    // vertices.
    if (vb == 0) vb = d->CreateVertexBuffer(sizeof(sVertex) * 4, true);
    // The corners run left-top, right-top, right-bottom, left-bottom, which the shared index
    // pattern 0, 1, 2, 2, 3, 0 turns into two triangles. Positions are already in pixels, with y
    // counted down from the top.
    sVertex v[4] = {{l, t, 0.5f, 1, color, 0, 0}, {r, t, 0.5f, 1, color, 1, 0}, {r, b, 0.5f, 1, color, 1, 1},
                    {l, b, 0.5f, 1, color, 0, 1}};
    d->UpdateVertexBuffer(vb, 0, v, sizeof v);
    // The flags must match the field order of sVertex: four position floats, a colour and one
    // texture coordinate pair.
    d->SetFVF(fvfXYZRHW | fvfDiffuse | fvfTex1);
    d->SetStreamSource(vb, sizeof(sVertex));
    d->SetIndices(g->GetQuadIndexBuffer());
    g->DrawIndexed(0, 4, 0, 2);
  }

  std::string home;
  RdHandle vb = 0;
};

TEST_F(cDirectXGraphicsRenderTest, ThreeFramesReadBackOpaqueBlack) {
  cDirectXGraphics* g = StartLikeTheGame();
  Frames(g, 3);
  cRenderDevice* d = cGraphics::Device();
  ASSERT_EQ(d->BackBufferWidth(), 1024u);
  ASSERT_EQ(d->BackBufferHeight(), 768u);
  std::vector<uint8_t> frame;
  ASSERT_TRUE(d->ReadPixels(0, 0, 0, 1024, 768, frame));
  const uint32_t points[][2] = {{0, 0}, {512, 384}, {1023, 767}, {100, 700}, {1000, 20}};
  for (const auto& p : points) {
    // Rows are packed without padding at 4 bytes a pixel: point (100, 700) starts at byte (700 *
    // 1024 + 100) * 4 = 2867600.
    const uint8_t* px = &frame[(size_t(p[1]) * 1024 + p[0]) * 4];
    // The bytes are unsigned, so a sum of 0 means that all three channels are 0.
    EXPECT_EQ(px[0] + px[1] + px[2], 0) << p[0] << "," << p[1];
    EXPECT_EQ(px[3], 255) << p[0] << "," << p[1];
  }
  std::string png = home + "/frame.png";
  EXPECT_TRUE(WritePngBgra(png.c_str(), 1024, 768, frame));

  ASSERT_TRUE(GetApplicationConfig()->Save());
  std::ifstream in(GetApplicationConfig()->GetFilePath());
  std::stringstream text;
  text << in.rdbuf();
  const std::string saved = text.str();
  size_t at = saved.find("\"low_quality\"");
  EXPECT_NE(at, std::string::npos);
  // Every key has to stand after the one found before it, starting from low_quality, so this
  // checks the order in the file as well as the presence.
  for (const char* key : {"video.x", "video.y", "video.width", "video.height", "video.bpp", "video.window",
                          "video.widescreen", "video.syncinterval"}) {
    // The quotes on both sides make the search match a whole name and not the start of a longer
    // one.
    size_t next = saved.find(std::string("\"") + key + "\"");
    ASSERT_NE(next, std::string::npos) << key;
    EXPECT_GT(next, at) << key << " out of order";
    at = next;
  }
  EXPECT_NE(saved.find("\"video.syncinterval\" value=\"1\""), std::string::npos) << saved;
}

TEST_F(cDirectXGraphicsRenderTest, PooledTargetKeepsItsTopRowAtTheTop) {
  cDirectXGraphics* g = StartLikeTheGame();
  g->BeginFrame();
  ASSERT_TRUE(g->CheckDevice());
  g->PushRenderTarget(nullptr);
  // Green fills the target first, so whatever the red band leaves free can be told from it.
  g->Clear(kClearTarget | kClearZBuffer, 0xff00ff00, 1.0f, 0);
  UseCombiner(g, cTextureStageState::kDiffuse);
  DrawQuad(g, 0, 0, 1024, 100, 0xffff0000);  // red band along the top
  cDirectXTexture* target = g->PopRenderTarget();
  ASSERT_NE(target, nullptr);
  // Rows 10 and 700 are read in the texture itself before it is drawn to the screen. A vertical
  // flip while rendering fails here, and one while sampling fails in the second pair of checks.
  ExpectRgb(target->Handle(), 500, 10, 255, 0, 0);
  ExpectRgb(target->Handle(), 500, 700, 0, 255, 0);

  g->SetTexture(0, target);
  g->SetSamplerState(0, g->GetSamplerState(cSamplerState()));
  UseCombiner(g, cTextureStageState::kTexture);
  // Covers the whole back buffer with v = 0 at the top. The white vertex colour plays no part,
  // because the combiner selects the texture.
  DrawQuad(g, 0, 0, 1024, 768, 0xffffffff);
  ExpectRgb(0, 500, 10, 255, 0, 0);
  ExpectRgb(0, 500, 700, 0, 255, 0);
  g->EndFrame();
  // The popped target stays in the pool, and one push has made one texture.
  EXPECT_EQ(g->GetRenderTargetPoolSize(), 1u);
}

TEST_F(cDirectXGraphicsRenderTest, RepeatedFramesCompileNoNewProgram) {
  cDirectXGraphics* g = StartLikeTheGame();
  // Draws with two different combiners in one frame, so both programs exist after the first call
  // and the 100 repeats must find them again.
  auto frame = [&] {
    g->BeginFrame();
    UseCombiner(g, cTextureStageState::kDiffuse);
    DrawQuad(g, 10, 10, 200, 200, 0x80ff0000);
    g->SetCurrentColor(1, 1, 1, 1);
    cTextureStageState tinted;
    tinted.colorOp = tinted.alphaOp = cTextureStageState::kModulate;
    tinted.colorArg1 = tinted.alphaArg1 = cTextureStageState::kDiffuse;
    // The second argument takes the current colour set above, so this combiner multiplies vertex
    // colour by factor and uses no texture.
    tinted.colorArg2 = tinted.alphaArg2 = cTextureStageState::kTFactor;
    g->SetTextureStageState(0, tinted);
    DrawQuad(g, 300, 10, 400, 200, 0xff00ff00);
    g->EndFrame();
  };
  frame();
  int programs = cGraphics::Device()->CompiledProgramCount();
  EXPECT_GT(programs, 0);
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(cGraphics::Device()->CompiledProgramCount(), programs);
  // After 101 frames of two draws the count is 2, not 202, so it covers a single frame.
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 2);
}

TEST_F(cDirectXGraphicsRenderTest, ForcedResetKeepsFramesAndPool) {
  cDirectXGraphics* g = StartLikeTheGame();
  g->BeginFrame();
  // Push and pop in a first frame leave one texture in the pool for the reset to deal with.
  g->PushRenderTarget(nullptr);
  g->PopRenderTarget();
  g->EndFrame();
  gfxtest::sLogCapture log;
  g->RequestReset();
  // The request is carried out at the next frame start. Two frames with one log line show that it
  // is not repeated.
  Frames(g, 2);
  EXPECT_EQ(log.Count("0:Resetting DirectX device now..."), 1);
  ASSERT_EQ(g->GetRenderTargetPoolSize(), 1u);
  g->BeginFrame();
  g->PushRenderTarget(nullptr);
  g->Clear(kClearTarget, 0xff0000ff, 1.0f, 0);
  cDirectXTexture* target = g->PopRenderTarget();
  ASSERT_NE(target->Handle(), 0u);
  ExpectRgb(target->Handle(), 3, 3, 0, 0, 255);
  // The back buffer is still black at the same point, so the blue clear went to the pooled target
  // alone.
  ExpectRgb(0, 3, 3, 0, 0, 0);
  g->EndFrame();
}

}  // namespace
