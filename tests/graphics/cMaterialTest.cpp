// Materials built from gscene subsets and drawn through the state cache on
// the recording back end.

#include <gtest/gtest.h>

#include <algorithm>

#include "GSceneTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cMaterial.h"
#include "graphics/cMaterialController.h"
#include "graphics/cResourceTexture.h"

using namespace gscenetest;
using platform::cRecordingDevice;

namespace {

// Builds materials from the subsets of a sample scene and draws them through the shared graphics
// object onto a recording device. SetUp creates the device, loads the scene and empties the log,
// so a test sees only its own messages. Textures are found by name, so a test has to register them
// through AddTexture before the lookup runs. A controller built with true looks them up at once;
// one built with false waits until LoadMissingTextures is called. Begin then turns the finished
// material into device calls.
class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
    cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
    cDirectXGraphics* g = GetGraphics();
    ASSERT_TRUE(g->CreateDevice(g->GetSettings()));
    scenes.Add("sample", gscene::MakeSampleScene());
    data = scenes.Load("sample");
    ASSERT_NE(data, nullptr);
    Lines().clear();
  }
  void TearDown() override {
    // Each texture is taken out of the registry while it still exists; clearing the vector then
    // destroys it.
    for (auto& t : textures) t->Unregister();
    textures.clear();
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
  }
  // Every texture uses the same picture, since only the name matters to the lookup. The fixture
  // keeps ownership and the returned pointer is borrowed.
  cResource* AddTexture(const std::string& name) {
    textures.emplace_back(cResourceTexture::Create(name, cResourceSource(ModelFixture("quadrants.png"), false)));
    textures.back()->Register();
    return textures.back().get();
  }
  // Gives the first subset of the mesh. The name has to exist in the sample scene, because the
  // search result is used without a check.
  const gscene::sSubset& SubsetOf(const char* mesh) { return data->m_subsets[data->FindMesh(mesh)->subsets.first]; }
  cRecordingDevice& Device() { return *gfxtest::Recorder(); }

  cScenes scenes;
  cGSceneData* data = nullptr;
  std::vector<std::unique_ptr<cResource>> textures;
};

TEST_F(MaterialTest, SubsetBuildsStagesModesAndCombiners) {
  // Only the middle one of the three names is registered, so stages 0 and 2 stay without a texture
  // and each logs a line.
  AddTexture("tex_b");
  cMaterialController part(*data, SubsetOf("textured"), true);
  ASSERT_TRUE(part.m_material);
  const cMaterial& m = *part.m_material;
  ASSERT_EQ(m.m_stages.size(), 3u);
  EXPECT_EQ(part.m_primitiveCount, 2u);
  // Only stage 0 has the record's modes; 2 (anything but 3) reads as WRAP.
  EXPECT_EQ(m.m_stages[0].GetSamplerKey().addressU, 3);
  EXPECT_EQ(m.m_stages[0].GetSamplerKey().addressV, 1);
  for (int i : {1, 2}) {
    EXPECT_EQ(m.m_stages[size_t(i)].GetSamplerKey().addressU, 1);
    EXPECT_EQ(m.m_stages[size_t(i)].GetSamplerKey().addressV, 1);
  }
  ASSERT_EQ(m.m_stageStates.size(), 3u);
  const cTextureStageState& s0 = m.m_stageStates[0];
  EXPECT_EQ(std::vector<int>({s0.colorOp, s0.alphaOp, s0.colorArg1, s0.colorArg2, s0.alphaArg1, s0.alphaArg2}),
            std::vector<int>({4, 4, 2, 3, 2, 3}));
  const cTextureStageState& s1 = m.m_stageStates[1];
  // Stage 1 selects its first argument, the current colour, and so passes the colour of stage 0
  // through. Only its alpha is modulated.
  EXPECT_EQ(std::vector<int>({s1.colorOp, s1.colorArg1, s1.alphaOp, s1.alphaArg1, s1.alphaArg2}),
            std::vector<int>({2, 1, 4, 2, 1}));
  EXPECT_TRUE(m.GetBlendDescription().enable);
  EXPECT_EQ(m.GetBlendDescription().destination, 6) << "blend mode 1";

  EXPECT_EQ(part.GetStageName(1), "tex_b");
  EXPECT_NE(m.m_stages[1].GetDeviceTexture(), nullptr);
  // A stage whose texture was not found reports an empty name, the same answer as an index out of
  // range.
  EXPECT_EQ(part.GetStageName(0), "");
  EXPECT_EQ(part.GetStageName(7), "") << "out of range";
  EXPECT_EQ(m.m_stages[0].GetDeviceTexture(), nullptr);
  EXPECT_EQ(Lines(), std::vector<std::string>({"2:texture missing: tex_a", "2:texture missing: tex_c"}));
}

TEST_F(MaterialTest, EmptyNameLogsNothingAndDeferredTexturesLoadLater) {
  cMaterialController atlas(*data, SubsetOf("atlas"), true);
  ASSERT_EQ(atlas.m_material->m_stages.size(), 1u);
  EXPECT_EQ(atlas.m_material->m_stages[0].GetDeviceTexture(), nullptr);
  EXPECT_TRUE(Lines().empty());

  cMaterialController later(*data, SubsetOf("textured"), false);
  EXPECT_TRUE(Lines().empty()) << "nothing looked up yet";
  // The textures are registered only after the controller was built, so the deferred lookup is the
  // one that finds them.
  AddTexture("tex_a");
  AddTexture("tex_b");
  AddTexture("tex_c");
  later.LoadMissingTextures(*data, SubsetOf("textured"));
  EXPECT_EQ(later.GetStageName(2), "tex_c");
  EXPECT_TRUE(Lines().empty());
}

TEST_F(MaterialTest, BeginAppliesStagesAndUnbindsTheRest) {
  cMaterialController part(*data, SubsetOf("textured"), false);
  cMaterial& m = *part.m_material;
  // Growing from three stages to five moves the limit: unbinding has to start at 5, the first
  // stage that the material does not have, and leave 4 alone.
  m.m_stages.resize(5);
  m.m_stageStates.resize(5);
  Device().ClearCalls();
  m.Begin();
  for (int s : {5, 6, 7}) EXPECT_TRUE(Device().Has("SetTexture(" + std::to_string(s) + ",0)")) << s;
  EXPECT_FALSE(Device().Has("SetTexture(4,0)"));
  EXPECT_TRUE(Device().Has("SetSamplerState(0,1,3)")) << "stage 0 clamps u";
  EXPECT_TRUE(Device().Has("SetTextureStageState(0,3,3)")) << "stage 0 colour argument 2 is TFACTOR";
  EXPECT_TRUE(Device().Has("SetTextureStageState(1,1,2)")) << "stage 1 selects argument 1";
  EXPECT_TRUE(Device().Has("SetRenderState(27,1)")) << "blending on";
}

TEST_F(MaterialTest, OpaqueMaterialBlendsOnlyBelowFullAlpha) {
  cMaterialController opaque(*data, SubsetOf("atlas"), false);
  // Both controllers come from the same subset and only one gets the opaque flag, so the second
  // shows whether the replacement leaks into other materials.
  cMaterialController other(*data, SubsetOf("atlas"), false);
  opaque.m_material->m_flags |= cMaterial::kOpaque;
  cGraphics* g = GetGraphics();
  const cBlendState* own = opaque.m_material->GetBlendState();

  // Just below full alpha the material keeps its own blend state; at exactly 1.0 a disabled one
  // takes its place.
  cMaterial::SetCurrentColor(1, 1, 1, 0.999f);
  opaque.m_material->Begin();
  EXPECT_EQ(g->GetCurrentBlendState(), own);
  cMaterial::SetCurrentColor(1, 1, 1, 1.0f);
  Device().ClearCalls();
  opaque.m_material->Begin();
  EXPECT_FALSE(g->GetCurrentBlendState()->enable);
  EXPECT_TRUE(Device().Has("SetRenderState(27,0)"));
  EXPECT_EQ(opaque.m_material->GetBlendState(), own) << "the replacement does not stick";
  other.m_material->Begin();
  EXPECT_EQ(g->GetCurrentBlendState(), other.m_material->GetBlendState());
  EXPECT_TRUE(g->GetCurrentBlendState()->enable);
}

TEST_F(MaterialTest, BlendModesCloneAndTextureMaterials) {
  cMaterial m;
  const struct {
    int mode;
    bool enable;
    int destination;
  } modes[] = {{0, false, 6}, {1, true, 6}, {2, true, 2}, {9, true, 6}};
  // One material goes through all the modes, so each has to overwrite the one before: after mode 2
  // set the destination to 2, the unknown mode 9 must bring back 6, as mode 1 does. For mode 0 the
  // destination is not compared.
  for (const auto& c : modes) {
    m.SetBlendMode(c.mode);
    EXPECT_EQ(m.GetBlendDescription().enable, c.enable) << c.mode;
    if (c.enable) EXPECT_EQ(m.GetBlendDescription().destination, c.destination) << c.mode;
    EXPECT_EQ(m.GetBlendDescription().source, 5);
  }

  cResource* texture = AddTexture("tex_a");
  texture->AddRef();  // the caller's reference, taken over below
  SharedPtr<cMaterial> one = cMaterial::CreateForTexture(texture);
  // The count was 0 before the AddRef above. It stays at 1 because the material takes that
  // reference over and adds none.
  EXPECT_EQ(texture->GetRefCount(), 1);
  ASSERT_EQ(one->m_stages.size(), 1u);
  EXPECT_NE(one->m_stages[0].GetDeviceTexture(), nullptr);
  EXPECT_EQ(one->m_stageStates[0].colorArg2, cTextureStageState::kTFactor);
  one->SetTextureOffset(0.5f, 0.25f);
  SharedPtr<cMaterial> copy = one->Clone();
  // The clone holds a reference of its own, so releasing either material leaves the other's
  // texture valid.
  EXPECT_EQ(texture->GetRefCount(), 2);
  EXPECT_EQ(copy->GetBlendState(), one->GetBlendState());
  EXPECT_EQ(copy->m_stages[0].GetMatrix().GetTranslation(), cVector3(0.5f, 0.25f, 0));
  copy.Release();
  one.Release();
  // With both materials gone no reference is left, but the object can still be asked because the
  // fixture owns it.
  EXPECT_EQ(texture->GetRefCount(), 0);
}

}  // namespace
