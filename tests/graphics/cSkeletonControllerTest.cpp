// Skeletal animation: weighted blending with fades, the key cursor, CPU
// skinning into the instance's own vertices, copies, refused skeletons, and
// a skinned bar drawn on OpenGL.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "support/TestFolders.h"
#include "GSceneTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGraphics.h"
#include "graphics/cModelInstance.h"
#include "graphics/cResourceTexture.h"
#include "graphics/cSkeletonController.h"

using namespace gscenetest;
using namespace gscene;

namespace {

// Sine and cosine of 45 degrees. As z and w of a quaternion it gives a 90 degree turn about z; as
// a matrix entry it marks a 45 degree turn.
constexpr float kHalf = 0.70710678f;

// Two bones: "root" (joint 10 at the origin) and "tip" (joint 11, child of
// the root, one unit along x). Key times 0..3: clip "A" (keys 0..1) rests;
// clip "B" (keys 1..3) turns both joints to 90 degrees about z by key 2.
// Object "skin": v0 (0,0,0) root 1.0, v1 (2,0,0) tip 1.0, v2 (1.5,0,0)
// root 0.5 + tip 0.5, v3 (0,1,0) no weight. Object "bar": a quad from x 0
// to 1, y -0.1 to 0.1, all on the root (second skeleton).
sSceneDescription MakeSkinnedScene() {
  sSceneDescription s;
  s.keyTimes = {0, 1, 2, 3};
  s.clips = {{s.String("A"), 0, 1, 5, kClipLoop}, {s.String("B"), 1, 3, 5, kClipLoop}};
  const sQuat rest{0, 0, 0, 1}, turned{0, 0, kHalf, kHalf};
  // Keys 0 to 3 of the root come first, then the same four keys for the tip. Clip B runs from rest
  // at key 1 to the full turn at key 2 and holds it to key 3.
  s.quaternions = {rest, rest, turned, turned, rest, rest, turned, turned};
  s.vector3 = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
  // The root uses rotations 0 to 4 and the tip rotations 4 to 8 plus the four vectors, which hold
  // it one unit along x. Joint 99 matches neither of the joints below, so its track has nothing to
  // drive.
  s.boneTracks = {{10, {}, {0, 4}, {}}, {11, {}, {4, 8}, {0, 4}}, {99, {}, {0, 4}, {}}};
  s.joints = {{10, 0, {1, 1, 1}, {0, 0, 0}, {0, 0, 0, 1}, {1, 2}}, {11, 1, {1, 1, 1}, {1, 0, 0}, {0, 0, 0, 1}, {2, 2}}};
  sBone root{s.String("root"), {0, 2}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  // The last row moves a vertex by -1 in x, from model space into the tip's own space, so v1 at x
  // 2 becomes x 1 before the joint's matrix is applied.
  sBone tip{s.String("tip"), {2, 4}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1}};
  sBone bar{s.String("bar"), {4, 8}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
  s.bones = {root, tip, bar};
  // Entries are vertex and weight, and the bones cut them into half-open ranges: root 0 to 2, tip
  // 2 to 4, bar 4 to 8. Vertices count from the mesh's first vertex, so the bar names 0 to 3
  // although its vertices are stored at 4 to 7.
  s.boneWeights = {{0, 1.0f}, {2, 0.5f}, {1, 1.0f}, {2, 0.5f}, {0, 1}, {1, 1}, {2, 1}, {3, 1}};
  // Joint 0 is the one starting joint in both skeletons; the tip is reached through the root's
  // child range.
  s.skeletons = {{{}, {0, 2}, {0, 1}, {0, 3}}, {{}, {2, 3}, {0, 1}, {0, 3}}};
  s.textureNames.push_back(s.String("quadrants"));
  s.subsets = {{0, 2, {}, {0, 1}}, {6, 2, {}, {0, 1}}};
  sVertexBufferSource vb;
  vb.fvf = 0x102;
  // The first four vertices belong to "skin", the next four to "bar". They share one texture
  // coordinate, so a drawn mesh has a single flat colour.
  for (auto [x, y] : {std::pair{0.f, 0.f}, {2.f, 0.f}, {1.5f, 0.f}, {0.f, 1.f}, {0.f, 0.1f}, {1.f, 0.1f}, {1.f, -0.1f},
                      {0.f, -0.1f}})
    AppendVertexXyzUv(vb.data, x, y, 0, 0.1f, 0.1f);
  vb.vertexCount = 8;
  s.vertexBuffers.push_back(vb);
  s.indexBuffers.push_back({0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3});
  for (auto [name, first, skeleton, subset] : {std::tuple{"skin", 0u, 0u, 0u}, {"bar", 4u, 1u, 1u}}) {
    sMesh m = MakeMesh(s.String(name), 0, {first, first + 4}, 0, {first == 0 ? 0u : 6u, first == 0 ? 6u : 12u});
    m.controllerKind = ckSkeleton;
    m.controllerIndex = skeleton;
    m.clips = {0, 2};
    m.keyTimes = {0, 4};
    m.subsets = {subset, subset + 1};
    s.meshes.push_back(m);
  }
  return s;
}

cPlayRequest Request(const char* name, float fadeIn, float fadeOut) {
  cPlayRequest r;
  r.name = name;
  r.fadeIn = fadeIn;
  r.fadeOut = fadeOut;
  return r;
}

cVector3 Position(const cModelInstance& m, uint32_t k) {
  float p[3];
  // Vertices take 20 bytes: three position floats, then two texture floats. The instance must have
  // its own buffer, and k counts from the start of that buffer, which for "rig.skin" is also the
  // mesh's first vertex.
  std::memcpy(p, m.GetOwnVertexBuffer()->GetData() + 20 * k, 12);
  return {p[0], p[1], p[2]};
}

void ExpectNear(const cVector3& got, const cVector3& want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
  EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override { scenes.Add("rig", MakeSkinnedScene()); }
  // Null when the model has no controller or one of another type. The instance keeps ownership, so
  // the pointer must not outlive it.
  cSkeletonController* Controller(cModelInstance& m) { return dynamic_cast<cSkeletonController*>(m.GetController()); }
  cScenes scenes;
};

TEST_F(SkeletonTest, CrossFadeWeightsAndActiveList) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("rig.skin"));
  cSkeletonController* c = Controller(*m);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(m->GetOwnVertexBuffer(), nullptr) << "the device blends nothing: skinning needs an own copy";
  EXPECT_EQ(c->FindTrack("A")->GetChannelCount(), 2u) << "the track of joint 99 is skipped";
  c->Play(0, Request("A", 0, 0.3f));
  c->Update(0);
  cBoneAnimationTrack* a = c->FindTrack("A");
  cBoneAnimationTrack* b = c->FindTrack("B");
  EXPECT_FLOAT_EQ(a->GetWeight(), 1.0f);
  c->Play(0, Request("B", 0.3f, 0.3f));
  // Both fades last 0.3 s, so a step of 0.1 s moves a third of the weight from A to B, and the sum
  // stays 1.
  const float want[3][2] = {{2 / 3.f, 1 / 3.f}, {1 / 3.f, 2 / 3.f}, {0, 1}};
  for (const auto& w : want) {
    c->Update(0.1f);
    EXPECT_NEAR(a->GetWeight(), w[0], 1e-5);
    EXPECT_NEAR(b->GetWeight(), w[1], 1e-5);
  }
  ASSERT_EQ(c->GetActiveTracks().size(), 1u) << "A faded out and left";
  EXPECT_EQ(c->GetActiveTracks()[0], b);
  EXPECT_TRUE(c->IsTrackPlaying(0));
  EXPECT_FALSE(c->IsTrackPlaying(1));
  EXPECT_TRUE(c->IsPlaying());
  // Playing the active clip again does not restart it.
  const float time = b->GetTime();
  c->Play(0, Request("B", 0.3f, 0.3f));
  EXPECT_FLOAT_EQ(b->GetTime(), time);
  EXPECT_EQ(b->GetState(), uint32_t(cBoneAnimationTrack::stPlaying));
  c->Stop(0);
  c->Update(0.3f);
  EXPECT_TRUE(c->GetActiveTracks().empty());
  EXPECT_FALSE(c->IsPlaying());
}

TEST_F(SkeletonTest, HalfAndHalfBlendIsNormalisedBeforeSampling) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("rig.skin"));
  cSkeletonController* c = Controller(*m);
  ASSERT_NE(c, nullptr);
  c->Play(0, Request("A", 0, 0));
  c->Play(1, Request("B", 0, 0));
  // With a length of 1 s, 0.5 s covers half of keys 1 to 3 and lands on key 2. A length of 2 s
  // would give key 1.5 and a smaller turn, so the matrix below also shows that the new length was
  // not taken up.
  c->SetClipLength("B", 2.0f);  // stored after the start: B still runs 1 s
  c->Update(0.5f);               // A at rest, B at key 2 (both joints turned 90 degrees)
  ASSERT_EQ(c->GetActiveTracks().size(), 2u);
  // Each track is sampled at weight 1/2: the root turns 45 degrees.
  const cMatrix4 root = c->GetBoneMatrix("root");
  EXPECT_NEAR(root.m[0][0], kHalf, 1e-4);
  EXPECT_NEAR(root.m[0][1], kHalf, 1e-4);
  EXPECT_EQ(c->GetBoneMatrix("nobody"), cMatrix4::Identity());
}

TEST_F(SkeletonTest, LengthAndKeyCursor) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("rig.skin"));
  cSkeletonController* c = Controller(*m);
  ASSERT_NE(c, nullptr);
  c->Play(0, Request("B", 0, 0));
  EXPECT_FLOAT_EQ(c->GetLayerLength(0), 1.0f) << "the clip record says 5 s, but no length was stored";
  EXPECT_FLOAT_EQ(c->GetLayerLength(3), 0.0f);
  cBoneAnimationTrack* b = c->FindTrack("B");
  c->Update(0.9f);  // key value 2.8: between keys 2 and 3
  EXPECT_EQ(b->GetPreviousKey(), 2u);
  EXPECT_EQ(b->GetNextKey(), 3u);
  c->Update(0.2f);  // past the length: time 0.1, the search starts again at key 1
  EXPECT_NEAR(b->GetTime(), 0.1f, 1e-5);
  EXPECT_EQ(b->GetPreviousKey(), 1u);
  EXPECT_EQ(b->GetNextKey(), 2u);
  // Play does not restart an active clip, so the clip has to leave first; the next Play then
  // starts it with the stored length.
  c->Stop(0);
  c->Update(0);
  c->SetClipLength("B", 4.0f);
  c->Play(0, Request("B", 0, 0));
  EXPECT_FLOAT_EQ(c->GetLayerLength(0), 4.0f);
}

TEST_F(SkeletonTest, SkinsTheOwnCopyWithWeightedPalettes) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("rig.skin"));
  cSkeletonController* c = Controller(*m);
  ASSERT_NE(c, nullptr);
  c->Play(0, Request("B", 0, 0));
  c->Update(0.5f);
  // Cleared so that the check sees the flags of the next update alone, which marks positions even
  // though no time passes.
  m->SetChangedChannels(0);
  c->Update(0.0f);
  EXPECT_EQ(m->GetChangedChannels(), cModelInstance::chPositions);
  ASSERT_TRUE(c->IsPaletteDirty());
  c->Apply(nullptr);
  // Root turned 90 degrees; tip at (0, 1, 0) turned 180 degrees.
  ExpectNear(Position(*m, 0), {0, 0, 0}, "root vertex");
  // (2, 0, 0) is (1, 0, 0) in the tip's space; 180 degrees make it (-1, 0, 0), and the joint at
  // (0, 1, 0) moves it to (-1, 1, 0).
  ExpectNear(Position(*m, 1), {-1, 1, 0}, "tip vertex");
  ExpectNear(Position(*m, 2), {-0.25f, 1.25f, 0}, "halfway between (0, 1.5) and (-0.5, 1)");
  ExpectNear(Position(*m, 3), {0, 1, 0}, "no weight: untouched");
  // The scene's buffer keeps the rest pose.
  float p[3];
  std::memcpy(p, m->GetData()->GetVertexBuffer(0)->GetData() + 20, 12);
  EXPECT_FLOAT_EQ(p[0], 2.0f);
}

TEST_F(SkeletonTest, CloneIsIndependent) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("rig.skin"));
  Controller(*m)->Play(0, Request("B", 0, 0));
  Controller(*m)->Update(0.5f);
  // Copied before Apply has run, so the pose travels in the palette while the playing clip stays
  // behind.
  std::unique_ptr<cModelInstance> copy(cModelInstance::CreateCopy(*m));
  cSkeletonController* c = Controller(*copy);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(copy->GetOwnVertexBuffer(), m->GetOwnVertexBuffer());
  EXPECT_TRUE(c->GetActiveTracks().empty());
  EXPECT_EQ(c->GetBoneMatrix("tip"), Controller(*m)->GetBoneMatrix("tip")) << "the palette is copied";
  c->Play(0, Request("A", 0, 0));
  c->Update(0.1f);
  c->Apply(nullptr);
  ExpectNear(Position(*copy, 1), {2, 0, 0}, "the copy rests");
  Controller(*m)->Apply(nullptr);
  ExpectNear(Position(*m, 1), {-1, 1, 0}, "the source keeps its pose");
  m.reset();  // the copy points at nothing of the source
  c->Update(0.1f);
  c->Apply(nullptr);
  ExpectNear(Position(*copy, 1), {2, 0, 0}, "still at rest");
}

TEST_F(SkeletonTest, CorruptSkeletonsAreRefused) {
  // Weight entry 2 is the tip's first and names a vertex beyond the mesh's four. In the second
  // case the tip lists the root as its child, in the third the root lists itself; following such
  // links without a check would not end.
  struct sCase {
    const char* name;
    void (*damage)(sSceneDescription&);
    const char* line;
  } cases[] = {
      {"weight", [](sSceneDescription& s) { s.boneWeights[2].vertex = 9; }, "names vertex 9 of 4"},
      {"cycle", [](sSceneDescription& s) { s.joints[1].children = {0, 1}; }, "joint 0 reached twice"},
      {"self", [](sSceneDescription& s) { s.joints[0].children = {0, 2}; }, "reached twice"},
  };
  for (const sCase& k : cases) {
    sSceneDescription s = MakeSkinnedScene();
    k.damage(s);
    scenes.Add(k.name, s);
    // Cleared after the scene is added, so the lines counted below come from creating the
    // instance.
    Lines().clear();
    std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName(std::string(k.name) + ".skin"));
    ASSERT_NE(m->GetMeshObject(), nullptr) << k.name << ": the file itself is sound";
    EXPECT_EQ(m->GetController(), nullptr) << k.name;
    EXPECT_EQ(m->GetOwnVertexBuffer(), nullptr) << k.name << ": drawn unskinned";
    std::vector<std::string> refusals;
    for (const std::string& l : Lines())
      if (l.find("skeleton") != std::string::npos) refusals.push_back(l);
    ASSERT_EQ(refusals.size(), 1u) << k.name << ": " << ::testing::PrintToString(Lines());
    EXPECT_NE(refusals[0].find(k.line), std::string::npos) << refusals[0];
  }
}

// ---------------------------------------------------------------- OpenGL

TEST(SkeletonRenderTest, BarTurnedByItsBoneShowsItsTipAbove) {
  // The last argument 0 keeps a video driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string home = testfolders::MakeProcessFolder("skeleton-render-home");
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  cDirectXGraphics::SetDeviceFactory(nullptr);
  cDirectXGraphics::SetDisplayInfoSource(nullptr);
  cScenes scenes;
  scenes.Add("rig", MakeSkinnedScene());
  std::unique_ptr<cResource> texture(
      cResourceTexture::Create("quadrants", cResourceSource(ModelFixture("quadrants.png"), false)));
  texture->Register();
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", "skeletonrender");
  EXPECT_TRUE(config->Load());
  cDirectXGraphics* g = GetGraphics();
  g->SetGameRect(0, 0, 1024, 768);
  cVideoSettings settings = g->GetSettings();
  settings.widescreen = false;
  ASSERT_TRUE(g->CreateDevice(settings));
  {
    // The inner block destroys the model before its texture is unregistered and freed.
    std::unique_ptr<cModelInstance> bar(cModelInstance::CreateByName("rig.bar"));
    auto* c = dynamic_cast<cSkeletonController*>(bar->GetController());
    ASSERT_NE(c, nullptr);
    c->Play(0, Request("B", 0, 0));
    c->Update(0.5f);
    // Maps clip space to a pixel, with y flipped because rows count from the top: on a 1024 by 768
    // buffer (0, 0.9) reads column 512, row 38. Returns the sum of three channels, 0 to 765, or -1
    // if too little was read.
    auto brightness = [&](float x, float y) {  // clip space
      const uint32_t w = cGraphics::Device()->BackBufferWidth(), h = cGraphics::Device()->BackBufferHeight();
      std::vector<uint8_t> px;
      EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, uint32_t((x + 1) / 2 * float(w)), uint32_t((1 - y) / 2 * float(h)),
                                                  1, 1, px));
      return px.size() >= 3 ? int(px[0]) + px[1] + px[2] : -1;
    };
    g->BeginFrame();
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (uint32_t kind : {platform::tsWorld, platform::tsView, platform::tsProjection})
      cGraphics::Device()->SetTransform(kind, identity);
    // Apply is not called here, so the turned bar has to come from Draw skinning the vertices
    // itself. The turn maps (x, y) to (-y, x), which puts the middle of the bar's far end at (0,
    // 1).
    bar->Draw(1, 1, 1, 1);
    EXPECT_GT(brightness(0.0f, 0.9f), 200) << "the tip points up";
    EXPECT_LT(brightness(0.9f, 0.0f), 30) << "nothing where the bar rests";
    g->EndFrame();
  }
  texture->Unregister();
  texture.reset();
}

}  // namespace
