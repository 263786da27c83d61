// Shader resource types, shader variables and effects against a recording
// effect; the graphics device runs on the recording back end.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "EffectTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXLight.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cEffect.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceShader.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceRef.h"

using fxtest::cRecordingEffect;

namespace {

// Builds the effect that the tests look into. The first list holds the parameters that can be
// found, and g_Missing is left out of it on purpose. The map leads from the technique asked for to
// its name, and having no entry for three lights forces a fallback.
std::unique_ptr<cRecordingEffect> LightEffect() {
  // The default technique is the per-light one; per-count techniques for
  // 0, 1 and 2 lights only.
  return std::make_unique<cRecordingEffect>(
      std::vector<std::string>{"g_LightPositions", "g_LightColors", "g_World", "g_View", "g_Projection",
                               "g_WorldViewProjection", "g_ViewProjection", "g_Color", "g_TextureMatrix1",
                               "g_TextureMatrix2"},
      std::map<std::string, std::string>{{"Default", "lit"}, {"PerLight", "lit"}, {"Lights0", "Lights0"},
                                         {"Lights1", "Lights1"}, {"Lights2", "Lights2"}});
}

// The effect under test owns a recording interface, and the tests read the recorded calls through
// a second, plain pointer. The usual path is to set lights, transforms or colour, call Begin or
// ApplyStandardParameters, and then compare the names, values and order of the calls.
class cEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    graphics = gfxtest::CreateRecordingGraphics();
    ASSERT_NE(graphics, nullptr);
    // The transforms are shared through Current, so a set is made here just when none exists yet.
    if (cGraphicsTransforms::Current() == nullptr) ownTransforms = std::make_unique<cGraphicsTransforms>();
    auto owned = LightEffect();
    // The pointer has to be taken before the move, which leaves owned empty.
    recorder = owned.get();
    effect = std::make_unique<cEffect>(std::move(owned));
  }
  // Lights, effect and transforms depend on the graphics objects, so they are released before the
  // singletons are destroyed. The factory hooks come last.
  void TearDown() override {
    lights.clear();
    effect.reset();
    ownTransforms.reset();
    SingletoneBase::DestroyAll();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  // Adds n enabled lights to those already there. The vector keeps them alive, because they must
  // still exist when the effect begins.
  void EnableLights(int n) {
    for (int i = 0; i < n; ++i) {
      lights.push_back(std::make_unique<cDirectXLight>());
      lights.back()->Enable();
    }
  }

  cDirectXGraphics* graphics = nullptr;
  std::unique_ptr<cGraphicsTransforms> ownTransforms;
  std::vector<std::unique_ptr<cDirectXLight>> lights;
  // Not owned: it points into effect and is invalid once effect is reset.
  cRecordingEffect* recorder = nullptr;
  std::unique_ptr<cEffect> effect;
};

// With no technique for three lights, the search steps down to the one for two. The arrays must
// shrink with it: two vectors of four floats are 8 values, although three lights are on.
TEST_F(cEffectTest, ThreeLightsChooseTheLargestTechniqueThatExists) {
  graphics->SetLighting(true);
  EnableLights(3);
  ASSERT_TRUE(effect->Begin());
  EXPECT_EQ(recorder->Count("SetTechnique(Lights2)"), 1);
  const auto* positions = recorder->Last("SetVectorArray(g_LightPositions)");
  const auto* colors = recorder->Last("SetVectorArray(g_LightColors)");
  ASSERT_TRUE(positions && colors);
  EXPECT_EQ(positions->values.size(), 8u);  // count 2
  EXPECT_EQ(colors->values.size(), 8u);
  // The effect is handed the array that cDirectXLight keeps, so no copy is built for the call.
  EXPECT_EQ(recorder->lastVectors, cDirectXLight::GetColors());
  // Parameters have to be in place before the pass opens. In Direct3D effects, a value set inside
  // a pass does not take effect until it is committed.
  EXPECT_EQ(recorder->calls.back().what, "BeginPass");
  EXPECT_EQ(recorder->Last("Begin")->values[0], 1.0f);  // no state saving
}

TEST_F(cEffectTest, NoLightUsesTheTechniqueForNoneAndSetsNoArrays) {
  graphics->SetLighting(true);
  // With lighting on and no light enabled, the count is 0. That is still a technique of its own,
  // but there is nothing to put into the arrays, so both calls are left out.
  ASSERT_TRUE(effect->Begin());
  EXPECT_EQ(recorder->Count("SetTechnique(Lights0)"), 1);
  EXPECT_EQ(recorder->Count("SetVectorArray(g_LightPositions)"), 0);
  EXPECT_EQ(recorder->Count("SetVectorArray(g_LightColors)"), 0);
}

TEST_F(cEffectTest, TechniqueIsSetOnlyWhenItChanges) {
  graphics->SetLighting(false);  // lighting off: the default technique
  ASSERT_TRUE(effect->Begin());
  effect->End();
  ASSERT_TRUE(effect->Begin());
  // Two Begin calls give one SetTechnique: the choice is remembered beyond End. The second Begin
  // is left open, which is why End and EndPass are counted once.
  EXPECT_EQ(recorder->Count("SetTechnique(lit)"), 1);
  EXPECT_EQ(recorder->Count("End"), 1);
  EXPECT_EQ(recorder->Count("EndPass"), 1);
}

TEST_F(cEffectTest, FailedPassEndsTheEffect) {
  // Begin has already succeeded when the pass fails, so it must be balanced by End. Otherwise the
  // effect would stay open and the caller, told that it failed, would not close it.
  recorder->failing = "BeginPass";
  EXPECT_FALSE(effect->Begin());
  EXPECT_EQ(recorder->calls.back().what, "End");
  // Here the effect does not open at all, and the failure is simply passed on to the caller.
  recorder->failing = "Begin";
  EXPECT_FALSE(effect->Begin());
  cEffect nothing(std::make_unique<cNullEffectInterface>());
  EXPECT_FALSE(nothing.ApplyStandardParameters());
}

TEST_F(cEffectTest, MissingParameterIgnoresEverySetterSilently) {
  gfxtest::sLogCapture log;
  cDirectXShaderVariable missing = cDirectXShaderVariable::Find(effect.get(), "g_Missing");
  EXPECT_FALSE(missing.IsValid());
  // Constructing the effect and looking up the parameter may have recorded calls. Clearing them
  // lets the check below mean that no setter reached the effect.
  recorder->calls.clear();
  float v[4] = {1, 2, 3, 4};
  float vs[2][4] = {};
  cDirectXShaderVariable::sFloat2 pairs[2];
  missing.SetFloat(1);
  missing.SetFloat2({});
  missing.SetFloat3({});
  missing.SetColor({});
  missing.SetFloat2Array(pairs, 2);
  missing.SetVector(v);
  missing.SetVectorArray(vs, 2);
  missing.SetMatrix(cMatrix4());
  missing.SetMatrix3(cMatrix3());
  EXPECT_TRUE(recorder->calls.empty());
  EXPECT_TRUE(gfxtest::LogLines().empty());
  // Looking up a parameter in a null effect is allowed and gives an invalid variable. The cast
  // gives the null pointer the type that Find needs.
  EXPECT_FALSE(cDirectXShaderVariable::Find(static_cast<cEffect*>(nullptr), "g_World").IsValid());
}

TEST_F(cEffectTest, FailingCallsAreLoggedWithTheirText) {
  // Any parameter that exists will do, since a missing one would return before reaching the
  // failing call.
  cDirectXShaderVariable world = cDirectXShaderVariable::Find(effect.get(), "g_World");
  float v[4] = {};
  float vs[1][4] = {};
  cDirectXShaderVariable::sFloat2 pairs[1];
  // One row per setter: the interface method made to fail, the call, and the logged expression.
  // Four setters share SetFloatArray, so the text is what tells them apart. The strings are
  // compared literally and have to match down to the spaces.
  struct sCase {
    const char* failing;
    std::function<void()> call;
    const char* text;
  } cases[] = {
      {"SetFloat", [&] { world.SetFloat(1); }, "SUCCEEDED(m_pEffect->SetFloat( m_hHandle, f ))"},
      {"SetFloatArray", [&] { world.SetFloat2({}); }, "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 2 ))"},
      {"SetFloatArray", [&] { world.SetFloat3({}); }, "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &v.x, 3 ))"},
      {"SetFloatArray", [&] { world.SetColor({}); }, "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, &c.v[0], 4 ))"},
      {"SetFloatArray", [&] { world.SetFloat2Array(pairs, 1); },
       "SUCCEEDED(m_pEffect->SetFloatArray( m_hHandle, (float*)ptr, size*2 ))"},
      {"SetVector", [&] { world.SetVector(v); }, "SUCCEEDED(m_pEffect->SetVector( m_hHandle, v ))"},
      {"SetVectorArray", [&] { world.SetVectorArray(vs, 1); },
       "SUCCEEDED(m_pEffect->SetVectorArray( m_hHandle, (const D3DXVECTOR4*)ptr, size ))"},
      {"SetMatrix", [&] { world.SetMatrix(cMatrix4()); }, "SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m ))"},
      {"SetMatrix", [&] { world.SetMatrix3(cMatrix3()); }, "SUCCEEDED(m_pEffect->SetMatrix( m_hHandle, m4x4 ))"},
  };
  for (const auto& c : cases) {
    // A fresh capture in each round, so that the single expected line belongs to this call and not
    // to an earlier one.
    gfxtest::sLogCapture log;
    recorder->failing = c.failing;
    c.call();
    // This stops the test before the first line is read from an empty log.
    ASSERT_EQ(gfxtest::LogLines().size(), 1u) << c.text;
    EXPECT_EQ(gfxtest::LogLines()[0], std::string("0:DK_VERIFY FAILED: ") + c.text);
  }
}

TEST_F(cEffectTest, Matrix3GoesOutInItsFourByFourForm) {
  cMatrix3 m;
  m.m[0][0] = 2; m.m[0][1] = 3; m.m[1][0] = 4; m.m[1][1] = 5; m.m[2][0] = 6; m.m[2][1] = 7;
  cDirectXShaderVariable::Find(effect.get(), "g_World").SetMatrix3(m);
  // The three rows are widened with a zero and the fourth row is that of the identity. The values
  // 6 and 7 stay in the third row; they do not move down to where a 4 x 4 matrix keeps its
  // translation.
  const std::vector<float> want = {2, 3, 0, 0, 4, 5, 0, 0, 6, 7, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(recorder->Last("SetMatrix(g_World)")->values, want);
}

TEST_F(cEffectTest, StandardParametersAreTheCachedTransformsAndColour) {
  // SetUp guarantees that a current set exists. The setters below change it, and the effect reads
  // it back when the parameters are applied.
  cGraphicsTransforms* t = cGraphicsTransforms::Current();
  cMatrix4 world, view, projection;
  world.SetTranslation(1, 2, 3);
  view.SetTranslation(0, 0, 10);
  projection.m[0][0] = 0.5f;
  t->SetWorldMatrix(world);
  t->SetViewMatrix(view);
  t->SetProjectionMatrix(projection);
  graphics->SetCurrentColor(0.25f, 0.5f, 0.75f, 1.0f);
  cMatrix4 shift;
  shift.SetTranslation(0.5f, 0.25f, 0);
  // Stages 1 and 2 get the same matrix, so the difference in the result can come from nothing but
  // the enabled state.
  graphics->SetTextureMatrix(1, shift);
  graphics->SetTextureMatrix(2, shift);
  // Unbinding stage 2 turns its transform off: its matrix is not passed.
  std::unique_ptr<cDirectXTexture> texture(cDirectXTexture::NewSolid());
  graphics->SetTexture(2, texture.get());
  graphics->SetTexture(2, nullptr);
  // These two check the starting point. If the transform of stage 2 were still on, the missing
  // matrix further down would prove nothing.
  ASSERT_TRUE(graphics->IsTextureTransformEnabled(1));
  ASSERT_FALSE(graphics->IsTextureTransformEnabled(2));
  ASSERT_TRUE(effect->ApplyStandardParameters());
  // Flattens the 16 floats row by row, the order in which the recorder stores a matrix.
  auto values = [](const cMatrix4& m) { return std::vector<float>(&m.m[0][0], &m.m[0][0] + 16); };
  EXPECT_EQ(recorder->Last("SetMatrix(g_World)")->values, values(world));
  EXPECT_EQ(recorder->Last("SetMatrix(g_View)")->values, values(view));
  EXPECT_EQ(recorder->Last("SetMatrix(g_Projection)")->values, values(projection));
  EXPECT_EQ(recorder->Last("SetMatrix(g_WorldViewProjection)")->values, values(t->GetWorldViewProjection()));
  EXPECT_EQ(recorder->Last("SetMatrix(g_ViewProjection)")->values, values(t->GetViewProjection()));
  EXPECT_EQ(recorder->Last("SetFloatArray(g_Color)")->values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  const auto* stage = recorder->Last("SetMatrix(g_TextureMatrix1)");
  ASSERT_TRUE(stage);
  // SetTranslation puts the offset into the fourth row, at 12 and 13. Two-dimensional texture
  // coordinates need it in the third, at 2 * 4 = 8 and 9, so the matrix has been rearranged on the
  // way.
  EXPECT_EQ(stage->values[8], 0.5f);  // translation in the third row
  EXPECT_EQ(stage->values[9], 0.25f);
  // Last returns null when no such call was recorded, which shows that the disabled stage was
  // skipped and not sent as an identity.
  EXPECT_EQ(recorder->Last("SetMatrix(g_TextureMatrix2)"), nullptr);
  // Applying the parameters also opens the pass, after the last value has been set.
  EXPECT_EQ(recorder->calls.back().what, "BeginPass");
}

// --- shader resource types ---------------------------------------------------

TEST(cResourceShaderTest, TypesRegisterButNoShaderIsEverFound) {
  // The working directory belongs to the whole process, so it is kept for restoring at the end.
  // The test moves into a directory of its own because the files are added by the relative path
  // "data".
  auto previous = std::filesystem::current_path();
  // mkdtemp writes the generated name over the X characters, so the pattern has to be a writable
  // array and not a string literal.
  char pattern[] = "/tmp/mv_fx_XXXXXX";
  std::filesystem::path root = mkdtemp(pattern);
  std::filesystem::current_path(root);
  std::filesystem::create_directories("data");
  for (const char* file : {"default.fx", "blur.fxo", "water.glsl", "old.ps3shader"})
    std::ofstream("data/" + std::string(file)) << "technique t {}";

  // The types have to be known before the files are added, because the extension is what assigns a
  // file to its type.
  RegisterFxShaderType();
  RegisterGlslShaderType();
  RegisterPs3ShaderType();
  cResourceManager* manager = GetResourceManager();
  EXPECT_EQ(manager->GetTypeByExtension("fx"), "fx");
  EXPECT_EQ(manager->GetTypeByExtension("fxo"), "fx");
  EXPECT_EQ(manager->GetTypeByExtension("glsl"), "glsl");
  EXPECT_EQ(manager->GetTypeByExtension("ps3shader"), "ps3shader");
  manager->AddFile("data");

  // The resource goes by the file name without directory and extension. It exists and has the
  // right class, yet it holds no effect.
  cResource* fx = GetBaseRegistry().Find("default");
  ASSERT_NE(fx, nullptr);
  EXPECT_STREQ(fx->TypeName(), "fx");
  EXPECT_NE(dynamic_cast<cResourceShader*>(fx), nullptr);
  EXPECT_EQ(dynamic_cast<cResourceShader*>(fx)->GetEffect(), nullptr);
  // A resource obtained from Find is handed back after use, here and for the second one below.
  cResourceManager::ReleaseResource(fx);
  cResource* glsl = GetBaseRegistry().Find("water");
  ASSERT_NE(glsl, nullptr);
  EXPECT_STREQ(glsl->TypeName(), "glsl");
  cResourceManager::ReleaseResource(glsl);

  // The name is registered, as shown above, but the lookup for shaders still gives null. The
  // reference follows it: setting it by name fails and leaves it empty.
  EXPECT_EQ(cResourceManager::FindShader("default"), nullptr);
  cShaderRef ref;
  EXPECT_FALSE(ref.SetByNameS("default"));
  EXPECT_FALSE(ref);

  // The manager goes first, while its files still exist. The old directory is then restored before
  // the temporary one, until now the current one, is removed.
  SingletoneBase::DestroyAll();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(root);
}

}  // namespace
