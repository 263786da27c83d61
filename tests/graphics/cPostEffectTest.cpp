// Post effects and their factory on the recording back end; shaders with a
// recording effect are placed in the shader registry by hand, since nothing
// in the engine ever puts one there.

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "EffectTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "TextureTestSupport.h"
#include "graphics/cEffect.h"
#include "graphics/cPostEffectBlend.h"
#include "graphics/cPostEffectBlur.h"
#include "graphics/cPostEffectCopy.h"
#include "graphics/cPostEffectFactory.h"
#include "graphics/cPostEffectOffsets.h"
#include "graphics/cResourceShader.h"
#include "resources/cNamedResourceMap.h"

using fxtest::cRecordingEffect;
using gfxtest::Recorder;

namespace {

// Checks which render target, textures, shader variables and draw calls each post effect produces,
// without a real device. AddShader puts a shader with a recording effect into the registry under
// the name an effect uses; the effect is created afterwards, and Apply leaves its variables in the
// recording effect and its device calls in the global recorder. Further tests cover target sizes,
// the factory names and an effect without a shader. Draw counters and recorded calls are shared,
// so tests reset them before measuring.
class cPostEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    GetResourceManager();
  }
  void TearDown() override {
    // The registry was given plain pointers, so each shader is taken out before anything is freed.
    // The shaders themselves go only after the singletons have been destroyed.
    for (auto& shader : shaders) GetShaderRegistry().Remove(shader.get());
    SingletoneBase::DestroyAll();
    shaders.clear();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  // A shader of that name whose effect records, with the given parameters.
  cRecordingEffect* AddShader(const char* name, std::vector<std::string> parameters) {
    auto recording = std::make_unique<cRecordingEffect>(std::move(parameters),
                                                        std::map<std::string, std::string>{{"Default", "t"}});
    // The raw pointer is taken before ownership moves through cEffect into the shader. It stays
    // valid until TearDown clears the list, so tests may use it but must not delete it.
    cRecordingEffect* raw = recording.get();
    shaders.push_back(std::make_unique<cResourceShader>(name, cResourceSource(), "fx"));
    shaders.back()->SetEffect(std::make_unique<cEffect>(std::move(recording)));
    GetShaderRegistry().Add(shaders.back().get());
    return raw;
  }

  cDirectXGraphics* graphics = nullptr;
  // Owns the shaders. Each is allocated separately, so the pointers held by the registry stay
  // valid when the vector grows.
  std::vector<std::unique_ptr<cResourceShader>> shaders;
};

TEST_F(cPostEffectTest, BlurWeightsAreANormalisedGaussian) {
  float w[cPostEffectBlur::kTaps];
  cPostEffectBlur::Weights(w);
  // The values match exp(-x * x / (2 * 0.8 * 0.8)) for x from -2 to 2, divided by the sum 2.0036;
  // the centre is 1 / 2.0036 = 0.4991.
  const float want[] = {0.0219f, 0.2285f, 0.4991f, 0.2285f, 0.0219f};
  for (int k = 0; k < cPostEffectBlur::kTaps; ++k) EXPECT_NEAR(w[k], want[k], 0.00005f) << k;
  EXPECT_NEAR(std::accumulate(w, w + 5, 0.0f), 1.0f, 1e-6f);
}

TEST_F(cPostEffectTest, BlurSetsOffsetsForItsTargetAndAxis) {
  cRecordingEffect* fx = AddShader("gaussblur", {"g_VerticesOffset", "g_SampleOffsets", "g_SampleWeights"});
  cPostEffectBlur vertical(false);
  ASSERT_NE(vertical.GetEffect(), nullptr);
  auto source = textest::RenderTexture(512, 384);
  auto target = textest::RenderTexture(256, 192);
  // The draw counter is global, so it is zeroed after setup to make the count below belong to this
  // one Apply.
  cGraphics::ResetCounters();
  vertical.Apply(source.get(), target.get());
  const auto* offset = fx->Last("SetFloatArray(g_VerticesOffset)");
  ASSERT_TRUE(offset);
  // For the 256 by 192 target the pair equals -0.5 / 256 and +0.5 / 192; the two axes have
  // opposite signs.
  EXPECT_FLOAT_EQ(offset->values[0], -0.001953125f);
  EXPECT_NEAR(offset->values[1], 0.0026041667f, 1e-9);
  const auto* taps = fx->Last("SetFloatArray(g_SampleOffsets)");
  ASSERT_TRUE(taps);
  // Five pairs of u and v. The vertical blur leaves u at 0 and moves v from -2 to 2 texels of the
  // source, whose height is 384.
  const std::vector<float> along = {0, -2 / 384.0f, 0, -1 / 384.0f, 0, 0, 0, 1 / 384.0f, 0, 2 / 384.0f};
  EXPECT_EQ(taps->values, along);
  const auto* weights = fx->Last("SetVectorArray(g_SampleWeights)");
  ASSERT_TRUE(weights);
  // Five weights of four components make 20 floats; entries 8 to 11 belong to the third, central
  // weight.
  EXPECT_EQ(weights->values.size(), 20u);
  EXPECT_EQ(weights->values[8], weights->values[11]);  // one weight in all four components
  EXPECT_TRUE(Recorder()->Has("SetRenderTarget(" + std::to_string(target->Handle()) + ")"));
  EXPECT_TRUE(Recorder()->Has("SetTexture(0," + std::to_string(source->Handle()) + ")"));
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 1);
  EXPECT_EQ(fx->calls.back().what, "End");

  cPostEffectBlur horizontal(true);
  horizontal.Apply(source.get(), target.get());
  // The first value is now a u offset, two texels to the left in a source 512 wide.
  EXPECT_FLOAT_EQ(fx->Last("SetFloatArray(g_SampleOffsets)")->values[0], -2 / 512.0f);
}

// With no shader registered the effect pointer stays null, and Apply must cope with that and still
// issue its single draw.
TEST_F(cPostEffectTest, WithoutAShaderOnlyTheQuadIsDrawn) {
  cPostEffectOffsets down;
  EXPECT_EQ(down.GetEffect(), nullptr);
  auto source = textest::RenderTexture(64, 64);
  auto target = textest::RenderTexture(16, 16);
  cGraphics::ResetCounters();
  down.Apply(source.get(), target.get());
  EXPECT_EQ(cGraphics::GetDrawCallCount(), 1);
}

TEST_F(cPostEffectTest, TargetsFollowTheGameViewportAndRect) {
  platform::sRdViewport v = graphics->GetGameViewport();
  ASSERT_GT(v.width, 0u);
  // The effect is a temporary that is gone after this statement, while the caller owns the target
  // and goes on using it.
  std::unique_ptr<cDirectXTexture> blur(cPostEffectBlur(true).CreateTarget());
  std::unique_ptr<cDirectXTexture> down(cPostEffectOffsets().CreateTarget());
  std::unique_ptr<cDirectXTexture> copy(cPostEffectCopy().CreateTarget());
  EXPECT_TRUE(blur->IsRenderTarget());
  EXPECT_EQ(blur->GetFormat(), cTextureFormat::kA8R8G8B8);
  // The shift divides by four and rounds down, so a width of 1024 would give 256.
  EXPECT_EQ(blur->GetWidth(), v.width >> 2);
  EXPECT_EQ(blur->GetHeight(), v.height >> 2);
  EXPECT_EQ(down->GetWidth(), v.width >> 2);
  EXPECT_EQ(copy->GetWidth(), v.width);
  EXPECT_EQ(copy->GetHeight(), v.height);
  // The blend target takes its size from the game rectangle, so the rectangle is changed just
  // before that target is created.
  graphics->SetGameRect(0, 0, 800, 600);
  std::unique_ptr<cDirectXTexture> blend(cPostEffectBlend().CreateTarget());
  EXPECT_EQ(blend->GetWidth(), 800u);
  EXPECT_EQ(blend->GetHeight(), 600u);
}

TEST_F(cPostEffectTest, DownSampleCopyAndBlendSetTheirVariables) {
  cRecordingEffect* down = AddShader("downsample4", {"g_TextureOffsets"});
  cRecordingEffect* blend = AddShader("textureblender", {"g_BlendFactor1", "g_BlendFactor2"});
  AddShader("pe_motionblur", {});
  auto source = textest::RenderTexture(100, 50);
  auto second = textest::RenderTexture(100, 50);
  auto target = textest::RenderTexture(25, 12);
  cPostEffectOffsets(). Apply(source.get(), target.get());
  // Four u and v pairs spanning two texels of the 100 by 50 source: 2 / 100 = 0.02 across and 2 /
  // 50 = 0.04 down.
  EXPECT_EQ(down->Last("SetFloatArray(g_TextureOffsets)")->values,
            (std::vector<float>{0, 0, 0.02f, 0, 0, 0.04f, 0.02f, 0.04f}));

  Recorder()->ClearCalls();
  cPostEffectCopy().Apply(source.get(), target.get());
  // Flags 7 combine colour, depth and stencil: the copy clears the target to zero colour, depth 1
  // and stencil 0.
  EXPECT_TRUE(Recorder()->Has("Clear(7,00000000,1,0)"));

  cPostEffectBlend mix;
  EXPECT_EQ(mix.GetFactor1(), 0.5f);
  mix.SetFactors(0.25f, 0.75f);
  // The second picture is set on the effect before Apply, which takes only the first one as its
  // source and binds this one to stage 1.
  mix.SetSecondTexture(second.get());
  mix.Apply(source.get(), target.get());
  EXPECT_EQ(blend->Last("SetFloat(g_BlendFactor1)")->values[0], 0.25f);
  EXPECT_EQ(blend->Last("SetFloat(g_BlendFactor2)")->values[0], 0.75f);
  EXPECT_TRUE(Recorder()->Has("SetTexture(1," + std::to_string(second->Handle()) + ")"));
}

TEST_F(cPostEffectTest, FactoryKnowsTheFourNames) {
  cPostEffectFactory* factory = GetPostEffectFactory();
  // The created effect lives until the end of the statement, long enough for the type check on its
  // raw pointer.
  EXPECT_NE(dynamic_cast<cPostEffectOffsets*>(factory->Create("pe_downfilter4").get()), nullptr);
  auto h = factory->Create("pe_hblur");
  auto v = factory->Create("pe_vblur");
  ASSERT_NE(dynamic_cast<cPostEffectBlur*>(h.get()), nullptr);
  EXPECT_TRUE(static_cast<cPostEffectBlur*>(h.get())->IsHorizontal());
  EXPECT_FALSE(static_cast<cPostEffectBlur*>(v.get())->IsHorizontal());
  EXPECT_NE(dynamic_cast<cPostEffectCopy*>(factory->Create("pe_motionblur").get()), nullptr);
  // An unknown name gives a null pointer, so callers must test the result before using it.
  EXPECT_EQ(factory->Create("pe_bloom"), nullptr);
}

}  // namespace
