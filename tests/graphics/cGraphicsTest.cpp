// The render-state cache against the recording device: what reaches the
// device, and what is filtered.

#include <gtest/gtest.h>

#include "support/GraphicsTestSupport.h"
#include "TextureTestSupport.h"
#include "graphics/cGraphics.h"

using namespace platform;

namespace {

// Drives the render-state cache with a recording device behind it, so a test sets state and then
// compares the recorded call strings with the ones it expects. Most tests first bring the cache
// into a known state, clear the recorded calls and make the change under test, so that the list
// holds that change alone. The derived class attaches the device when built; when destroyed it
// drops the render targets while the device is still attached, then detaches it. The fixture's
// string helpers build the recorder's own text format, and the two must stay in step for the
// checks to mean anything.
class cTestGraphics : public cGraphics {
 public:
  explicit cTestGraphics(cRenderDevice* device) { SetDevice(device); }
  ~cTestGraphics() override {
    DestroyRenderTargets();
    SetDevice(nullptr);
  }
};

class cGraphicsTest : public ::testing::Test {
 protected:
  cGraphicsTest() : device(Params()), graphics(&device) {}
  // The back buffer size returns later as the size of the pooled render targets, 1024 by 768.
  static sRdPresentParams Params() {
    sRdPresentParams p;
    p.backBufferWidth = 1024;
    p.backBufferHeight = 768;
    return p;
  }
  // Builds the text exactly as recorded, with no space after the comma: state 27 and value 1 give
  // "SetRenderState(27,1)".
  static std::string RS(uint32_t state, uint32_t value) {
    return "SetRenderState(" + std::to_string(state) + "," + std::to_string(value) + ")";
  }
  static std::string TSS(uint32_t stage, uint32_t type, uint32_t value) {
    return "SetTextureStageState(" + std::to_string(stage) + "," + std::to_string(type) + "," +
           std::to_string(value) + ")";
  }
  static std::string SS(uint32_t stage, uint32_t type, uint32_t value) {
    return "SetSamplerState(" + std::to_string(stage) + "," + std::to_string(type) + "," + std::to_string(value) +
           ")";
  }
  // Takes the colour triple first, then the alpha triple, each as op, source, destination. The
  // result is always enabled, so a test that wants a disabled state has to clear the flag itself.
  static cBlendState Blend(int32_t op, int32_t src, int32_t dst, int32_t aop, int32_t asrc, int32_t adst) {
    cBlendState b;
    b.blendOp = op;
    b.source = src;
    b.destination = dst;
    b.alphaOp = aop;
    b.alphaSource = asrc;
    b.alphaDestination = adst;
    b.enable = true;
    return b;
  }

  // The device is declared before the graphics object, which takes its address and still uses it
  // in its destructor. Swapping the two members would break both construction and destruction.
  cRecordingDevice device;
  cTestGraphics graphics;
};

TEST_F(cGraphicsTest, BlendStatesAreInterned) {
  // The two keys differ in all six blend fields and agree only in being disabled, so one shared
  // pointer proves that a disabled state ignores the rest.
  cBlendState off1 = Blend(1, 2, 1, 1, 2, 1), off2 = Blend(3, 5, 6, 2, 4, 4);
  off1.enable = off2.enable = false;
  const cBlendState* a = graphics.GetBlendState(off1);
  EXPECT_EQ(a, graphics.GetBlendState(off2));
  // The interned copy holds the unused marker and not the 2 that the caller put in.
  EXPECT_EQ(a->source, cBlendState::kUnused);
  const cBlendState* on = graphics.GetBlendState(Blend(1, 5, 6, 1, 2, 6));
  EXPECT_NE(on, a);
  EXPECT_EQ(on, graphics.GetBlendState(Blend(1, 5, 6, 1, 2, 6)));
  // Only the alpha destination differs, 5 against 6, which shows that the last field is part of
  // the key too.
  EXPECT_NE(on, graphics.GetBlendState(Blend(1, 5, 6, 1, 2, 5)));
}

TEST_F(cGraphicsTest, BlendChangesSendOnlyWhatDiffers) {
  cBlendState off;
  graphics.SetBlendState(graphics.GetBlendState(off));
  device.ClearCalls();
  graphics.SetBlendState(graphics.GetBlendState(off));
  EXPECT_TRUE(device.Calls().empty()) << "a repeated state sends nothing";

  graphics.SetBlendState(graphics.GetBlendState(Blend(1, 5, 6, 1, 2, 6)));
  // The vectors are compared element by element, so the order of the calls is part of what is
  // expected.
  std::vector<std::string> all = {RS(rsAlphaBlendEnable, 1), RS(rsBlendOp, 1),        RS(rsSrcBlend, 5),
                                  RS(rsDestBlend, 6),        RS(rsSeparateAlphaBlendEnable, 1),
                                  RS(rsBlendOpAlpha, 1),     RS(rsSrcBlendAlpha, 2),  RS(rsDestBlendAlpha, 6)};
  EXPECT_EQ(device.Calls(), all) << "disabled to enabled sends every field";

  device.ClearCalls();
  // From the previous state only the colour destination changes, 6 to 2. Colour and alpha triples
  // are now both (1, 5, 2), so separate alpha blending is switched off and the new alpha factors
  // are not sent at all.
  graphics.SetBlendState(graphics.GetBlendState(Blend(1, 5, 2, 1, 5, 2)));
  std::vector<std::string> equalTriples = {RS(rsDestBlend, 2), RS(rsSeparateAlphaBlendEnable, 0)};
  EXPECT_EQ(device.Calls(), equalTriples);
}

TEST_F(cGraphicsTest, SamplerFilterModes) {
  graphics.SetAnisotropicFilters(filterAnisotropic, filterLinear);
  struct sCase {
    int32_t filter;
    int minF, magF, mipF;  // -1: not sent
  } cases[] = {{0, 1, 1, 1}, {1, 2, 2, 1}, {2, 2, 2, 2}, {3, 3, 2, 1}, {9, -1, -1, -1}};
  for (const auto& c : cases) {
    // Every case uses the same addressing, yet both address modes are expected each time: a
    // different sampler state is sent whole, not field by field as blend states are.
    const cSamplerState* s = graphics.GetSamplerState(cSamplerState(3, 1, c.filter));
    device.ClearCalls();
    graphics.SetSamplerState(2, s);
    std::vector<std::string> expected = {SS(2, ssAddressU, 3), SS(2, ssAddressV, 1)};
    if (c.minF >= 0) {
      expected.push_back(SS(2, ssMinFilter, uint32_t(c.minF)));
      expected.push_back(SS(2, ssMagFilter, uint32_t(c.magF)));
      expected.push_back(SS(2, ssMipFilter, uint32_t(c.mipF)));
    }
    EXPECT_EQ(device.Calls(), expected) << "filter " << c.filter;
    device.ClearCalls();
    // The same interned state on the same stage must send nothing.
    graphics.SetSamplerState(2, s);
    EXPECT_TRUE(device.Calls().empty());
  }
  EXPECT_EQ(graphics.GetSamplerState(cSamplerState(3, 1, 0)), graphics.GetSamplerState(cSamplerState(3, 1, 0)));
}

TEST_F(cGraphicsTest, NewSamplerKeysTakeTheDefaultFilter) {
  // The default filter is static and outlives the test, so it is put back at the end. The checks
  // between do not abort, so the restoring line is reached even when one fails.
  int32_t saved = cSamplerState::DefaultFilter();
  cSamplerState::SetDefaultFilter(1);
  cSamplerState key;
  EXPECT_EQ(key.addressU, 1);
  EXPECT_EQ(key.filter, 1);
  cSamplerState::SetDefaultFilter(saved);
}

TEST_F(cGraphicsTest, CombinerSendsChangedFieldsAndTextureFactor) {
  cTextureStageState r;
  r.colorOp = r.alphaOp = cTextureStageState::kModulate;
  r.colorArg2 = r.alphaArg2 = cTextureStageState::kTFactor;
  graphics.SetCurrentColor(1.0f, 0.5f, 0.0f, 1.0f);
  graphics.SetTextureStageState(1, r);
  // The colour is packed as alpha, red, green, blue. Green is 0.5 * 255 = 127.5, cut to 127, which
  // gives the 7f.
  EXPECT_TRUE(device.Has(RS(rsTextureFactor, 0xffff7f00)));
  EXPECT_TRUE(device.Has(TSS(1, tssColorOp, 4)));
  EXPECT_TRUE(device.Has(TSS(1, tssColorArg2, 3)));
  EXPECT_FALSE(device.Has(TSS(1, tssColorArg1, 2))) << "unchanged argument";

  device.ClearCalls();
  r.colorArg2 = r.alphaArg2 = cTextureStageState::kCurrent;
  graphics.SetTextureStageState(1, r);
  // The second identical call must add nothing, or the exact list below would hold more than the
  // two changed arguments.
  graphics.SetTextureStageState(1, r);
  std::vector<std::string> expected = {TSS(1, tssColorArg2, 1), TSS(1, tssAlphaArg2, 1)};
  EXPECT_EQ(device.Calls(), expected);
}

TEST_F(cGraphicsTest, LightingForcesDiffuseIntoStageZero) {
  graphics.SetLighting(true);
  cTextureStageState r;
  r.colorOp = r.alphaOp = cTextureStageState::kModulate;
  r.colorArg2 = r.alphaArg2 = cTextureStageState::kTFactor;
  device.ClearCalls();
  graphics.SetTextureStageState(0, r);
  EXPECT_EQ(device.Count("SetMaterial"), 1);
  EXPECT_TRUE(device.Has(RS(rsDiffuseMaterialSource, msMaterial)));
  EXPECT_FALSE(device.Has(TSS(0, tssColorArg2, 3)));
  EXPECT_TRUE(device.Has(TSS(0, tssColorArg2, 0)));
  EXPECT_TRUE(device.Has(TSS(0, tssAlphaArg2, 0)));
  // The cache keeps the forced diffuse argument, not the texture factor that the caller asked for.
  EXPECT_EQ(graphics.GetTextureStageState(0).colorArg2, cTextureStageState::kDiffuse);
  device.ClearCalls();
  graphics.SetTextureStageState(0, r);
  EXPECT_EQ(device.Count(TSS(0, tssColorArg2, 0)), 1) << "sent again every time";
}

TEST_F(cGraphicsTest, UnbindingStopsTheCascadeAboveStageZero) {
  auto texture = textest::RenderTexture(16, 16);
  cTextureStageState on;
  on.colorOp = on.alphaOp = cTextureStageState::kModulate;
  // Stages 0 and 3 start out alike, so the different results of unbinding them come from the stage
  // number alone.
  for (int s : {0, 3}) {
    graphics.SetTexture(s, texture.get());
    graphics.SetTextureStageState(s, on);
  }
  device.ClearCalls();
  graphics.SetTexture(3, nullptr);
  EXPECT_TRUE(device.Has("SetTexture(3,0)"));
  EXPECT_TRUE(device.Has(TSS(3, tssTextureTransformFlags, 0)));
  EXPECT_TRUE(device.Has(TSS(3, tssColorOp, 1)));
  EXPECT_TRUE(device.Has(TSS(3, tssAlphaOp, 1)));
  device.ClearCalls();
  graphics.SetTexture(0, nullptr);
  EXPECT_TRUE(device.Has("SetTexture(0,0)"));
  // The text stops before the value, so this counts a colour operation of any value sent to stage
  // 0.
  EXPECT_EQ(device.Count("SetTextureStageState(0,1,"), 0);
  EXPECT_EQ(graphics.GetTextureStageState(0).colorOp, cTextureStageState::kModulate);
}

TEST_F(cGraphicsTest, DepthStatesAreFilteredLightingIsAlwaysSent) {
  graphics.SetZEnable(true);
  graphics.SetZEnable(true);
  graphics.SetZWrite(false);
  graphics.SetZWrite(false);
  graphics.SetLighting(false);
  graphics.SetLighting(false);
  EXPECT_EQ(device.Count(RS(rsZEnable, 1)), 1);
  EXPECT_EQ(device.Count(RS(rsZWriteEnable, 0)), 1);
  EXPECT_EQ(device.Count(RS(rsLighting, 0)), 2);
  graphics.SetAmbientColor(0.1f, 0.1f, 0.1f, 0.1f);
  // 0.1 * 255 = 25.5 is cut to 25, or 0x19, in each of the four channels.
  EXPECT_EQ(graphics.GetAmbientColor(), 0x19191919u);
}

TEST_F(cGraphicsTest, RenderTargetStackReusesPooledTextures) {
  // A null texture asks for a screen-sized target. The pool is still empty, so both pushes have to
  // create one.
  graphics.PushRenderTarget(nullptr);
  graphics.PushRenderTarget(nullptr);
  EXPECT_EQ(device.Count("CreateTexture(1024,768,21,1)"), 2);
  cDirectXTexture* top = graphics.GetRenderTarget();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->IsRenderTarget());
  EXPECT_TRUE(top->IsScreenSized()) << "follows the viewport after a reset";
  EXPECT_EQ(graphics.PopRenderTarget(), top);
  EXPECT_NE(graphics.GetRenderTarget(), nullptr);
  graphics.PopRenderTarget();
  EXPECT_EQ(graphics.GetRenderTarget(), nullptr);
  EXPECT_EQ(graphics.GetRenderTargetPoolSize(), 2u);
  EXPECT_TRUE(device.Has("SetRenderTarget(0)"));

  device.ClearCalls();
  graphics.PushRenderTarget(nullptr);
  graphics.PushRenderTarget(nullptr);
  // Both targets come back out of the pool, which leaves it empty and the device without a new
  // texture.
  EXPECT_EQ(device.Count("CreateTexture"), 0);
  EXPECT_EQ(graphics.GetRenderTargetPoolSize(), 0u);
  graphics.ReleaseRenderTargetStack();
  EXPECT_EQ(graphics.GetRenderTargetPoolSize(), 2u);

  device.ClearCalls();
  // Popping an empty stack is allowed: it returns null and leaves the device alone.
  EXPECT_EQ(graphics.PopRenderTarget(), nullptr);
  EXPECT_TRUE(device.Calls().empty());
}

TEST_F(cGraphicsTest, PushingOwnTextureSetsItsViewport) {
  auto texture = textest::RenderTexture(256, 128);
  graphics.PushRenderTarget(texture.get());
  EXPECT_TRUE(device.Has("SetViewport(0,0,256,128,0,1)"));
  EXPECT_EQ(graphics.PopRenderTarget(), texture.get());
  EXPECT_EQ(graphics.GetRenderTargetPoolSize(), 0u) << "a caller's texture never joins the pool";
}

TEST_F(cGraphicsTest, DrawIndexedCountsAndReportsFailures) {
  gfxtest::sLogCapture log;
  // The counters are static, so draws made by earlier tests would otherwise be included.
  cGraphics::ResetCounters();
  // The primitive count is the last argument, so the two draws add up to 4 + 2 = 6.
  graphics.DrawIndexed(4, 8, 6, 4);
  graphics.DrawIndexed(0, 4, 0, 2);
  EXPECT_EQ(cGraphics::GetPrimitiveCount(), 6);
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 2);
  EXPECT_EQ(device.Count(RS(rsDiffuseMaterialSource, 1)), 2);
  EXPECT_TRUE(device.Has("DrawIndexedPrimitive(4,4,0,8,6,4)"));
  EXPECT_TRUE(gfxtest::LogLines().empty());
  device.drawResult = rdErrInvalidCall;
  // A failed draw is logged, and it still counts as a draw call.
  graphics.DrawIndexed(0, 4, 0, 2);
  EXPECT_EQ(log.Count("2:cGraphics::DrawIndexed:\tFailed to draw indexed primitive"), 1);
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 3);
}

TEST_F(cGraphicsTest, FrameDefaultsReachTheDevice) {
  graphics.SetDepthWriteOffByDefault(true);
  graphics.SetGameViewport(sRdViewport{0, 0, 768, 768, 0, 1}, 128, 0);
  // The reset is what sends the defaults set above. The viewport's x of 0 arrives as 128 because
  // the letterbox offset is added.
  graphics.ResetStateCache();
  EXPECT_TRUE(device.Has("SetViewport(128,0,768,768,0,1)"));
  EXPECT_TRUE(device.Has(RS(rsZEnable, 1)));
  EXPECT_TRUE(device.Has(RS(rsZWriteEnable, 0)));
  EXPECT_TRUE(device.Has(RS(rsSrcBlend, 5)));
  EXPECT_TRUE(device.Has(RS(rsDestBlendAlpha, 6)));
  EXPECT_TRUE(device.Has(TSS(0, tssColorOp, 4)));
  EXPECT_TRUE(device.Has(TSS(0, tssColorArg2, 3)));
  EXPECT_EQ(device.Count(TSS(1, tssColorOp, 4)), 0);
  ASSERT_NE(graphics.GetCurrentBlendState(), nullptr);
  EXPECT_TRUE(graphics.GetCurrentBlendState()->enable);
}

}  // namespace
