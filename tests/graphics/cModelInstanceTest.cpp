// Model instances: selection by model text, the morph and texture-frame
// controllers, copies with their own vertices, drawing on the recording
// back end, and the "box" quad drawn on OpenGL and read back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "support/TestFolders.h"
#include "GSceneTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cModelAnimController.h"
#include "graphics/cModelInstance.h"
#include "graphics/cResourceTexture.h"

using namespace gscenetest;

namespace {

// Exercises model instances end to end: which mesh a text selects, how controllers move texture
// offsets or vertices, and what drawing submits. The first fixture registers a generated scene and
// a box file by name. Its tests create instances from text such as "sample.morph", advance the
// controller with Play and Update (then Apply for morphs), and read back frames, vertices or
// changed channels. The second fixture draws the box on a real device and compares one pixel per
// screen quadrant. The device factory and display source are process-wide settings, so a test that
// replaces them has to put them back.
cPlayRequest Clip(const char* name) {
  cPlayRequest r;
  r.name = name;
  return r;
}

// z of vertex k (stride 32) in a vertex buffer.
float VertexZ(const cDirectXVertexBuffer* vb, uint32_t k) {
  float z;
  // Byte 8 of a vertex follows two 4-byte floats, so vertex 1 is read at 32 + 8 = 40. The copy
  // avoids reading a float through a byte pointer that may not be aligned.
  std::memcpy(&z, vb->GetData() + 32 * k + 8, 4);
  return z;
}

class ModelInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both scenes must be registered before an instance is created, because the tests refer to
    // them by the names given here.
    scenes.Add("sample", gscene::MakeSampleScene());
    scenes.AddFile("box", ModelFixture("box.gscene"));
  }
  cScenes scenes;
};

// Text before the dot names the scene and text after it the object.
TEST_F(ModelInstanceTest, ModelTextSelectsTheObject) {
  std::unique_ptr<cModelInstance> box(cModelInstance::CreateByName("box"));
  ASSERT_NE(box->GetMeshObject(), nullptr);
  EXPECT_EQ(box->GetMeshObject(), box->GetData()->FindMesh("dummy")) << "no dot: object \"dummy\"";
  EXPECT_EQ(box->GetParts().size(), 1u);
  EXPECT_EQ(box->GetController(), nullptr) << "kind 0";
  EXPECT_EQ(box->GetEndVertex() - box->GetFirstVertex(), 4u);

  // One instance is reused on purpose: after "sample.twin" succeeds, a failed selection must also
  // drop the earlier mesh and vertex buffer instead of keeping the last good ones.
  cModelInstance m;
  m.SetModel("sample.twin", false);
  EXPECT_EQ(m.GetMeshObject()->vertexBuffer, 2u);
  m.SetModel("sample.nothing", false);
  EXPECT_EQ(m.GetMeshObject(), nullptr);
  EXPECT_EQ(m.GetVertexBuffer(), nullptr);
  m.SetModel("nosuch.dummy", false);
  EXPECT_EQ(m.GetMeshObject(), nullptr);
  m.Draw(1, 1, 1, 1);  // nothing to draw, nothing happens
}

TEST_F(ModelInstanceTest, RefusedFileGivesAnInstanceWithoutMesh) {
  auto bytes = ReadFile(ModelFixture("box.gscene"));
  // Only the bytes in memory are patched, so the fixture on disk still serves the other tests. The
  // damaged copy gets a scene name of its own.
  PutU32(bytes, 248 + 64, 3);  // vertex buffer number past the descriptors
  scenes.Add("badbox", bytes);
  // Creation still returns an object when the scene is refused; the failure shows as a null mesh
  // and one counted error.
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("badbox"));
  EXPECT_EQ(m->GetMeshObject(), nullptr);
  EXPECT_EQ(ErrorCount(), 1);
}

TEST_F(ModelInstanceTest, TextureFrameController) {
  cModelInstance m;
  m.SetModel("sample.atlas", false);
  auto* c = dynamic_cast<cTextureFrameController*>(m.GetController());
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->MovesTextureCoordinates());
  EXPECT_FALSE(c->NeedsOwnVertexBuffer());

  c->Play(0, Clip("flip"));
  // Clearing the mask first lets the check below prove that the update itself marks texture
  // coordinates and nothing else.
  m.SetChangedChannels(0);
  c->Update(0.5f);
  EXPECT_EQ(c->GetFrame(), 8u) << "trunc(7.5 + 0.5)";
  // Frame 8 with 4 cells per row is column 0 of row 2, hence an offset of 0 across and 2 * 0.25 =
  // 0.5 down.
  EXPECT_EQ(m.GetParts()[0].GetTextureOffset(), cVector3(0, 0.5f, 0)) << "4 per row, cells 0.25";
  EXPECT_EQ(m.GetChangedChannels(), cModelInstance::chTexCoords);

  c->Play(0, Clip("flip"));
  EXPECT_EQ(c->GetTime(), 0.0f) << "a texture-frame clip restarts";

  c->SetForward(false);
  c->SetTime(0.5f);
  // Going back 0.75 s from 0.5 s would reach -0.25, so the time is held at 0 and playback ends
  // there.
  c->Update(0.75f);
  EXPECT_FALSE(c->IsPlaying()) << "backwards without loop stops";
  EXPECT_EQ(c->GetTime(), 0.0f);
  EXPECT_EQ(c->GetFrame(), 0u);

  // Loop and length are stored under the clip's name before Play. With length 2, an update of 2.5
  // s wraps to 0.5 and the clip goes on.
  c->SetClipLoop("flip", true);
  c->SetClipLength("flip", 2.0f);
  c->Play(0, Clip("flip"));
  c->Update(2.5f);
  EXPECT_TRUE(c->IsPlaying()) << "stored loop setting";
  EXPECT_FLOAT_EQ(c->GetTime(), 0.5f) << "stored length 2 s";
  c->SetClipLoop("flip", false);
  // The time goes from 0.5 to 1.5, still inside the 2 s cycle. The next second would reach 2.5,
  // and with looping now off the clip stops instead of wrapping.
  c->Update(1.0f);
  EXPECT_TRUE(c->IsPlaying()) << "the running cycle goes on";
  c->Update(1.0f);
  EXPECT_FALSE(c->IsPlaying()) << "the loop switch applies to the running clip";

  c->Play(0, Clip("nothing"));
  EXPECT_EQ(c->GetClipName(), "flip") << "unknown clip: nothing changes";
}

TEST_F(ModelInstanceTest, MorphControllerTable) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("sample.morph"));
  auto* c = dynamic_cast<cMorphController*>(m->GetController());
  ASSERT_NE(c, nullptr);
  // A morph instance draws from a vertex buffer of its own that holds just its three vertices, so
  // its range starts at 0 wherever the mesh lies in the shared buffer.
  cDirectXVertexBuffer* own = m->GetOwnVertexBuffer();
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(m->GetVertexBuffer(), own);
  EXPECT_EQ(m->GetFirstVertex(), 0u);
  EXPECT_EQ(m->GetEndVertex(), 3u);
  const cDirectXVertexBuffer* shared = m->GetData()->GetVertexBuffer(m->GetMeshObject()->vertexBuffer);

  // The rows run in order on one controller, so each expected value depends on the time left by
  // the rows before it.
  struct sStep {
    const char* what;
    const char* play;  // null: keep going
    float dt;
    float z;           // of every vertex after Apply
    bool playing;
  };
  // In "loop" the height equals the clip time: 0.5 + 1.8 = 2.3 wraps at 2 to 0.3, and 1.2 more
  // gives 1.5. In "step" the height jumps instead of blending: 0 at time 0.4, 1 at 0.6, and the
  // last value 2 once the time has passed the end.
  const sStep steps[] = {
      {"start", "loop", 0.0f, 0.0f, true},
      {"a quarter in", nullptr, 0.5f, 0.5f, true},
      {"replaying the looping clip keeps its time", "loop", 0.0f, 0.5f, true},
      {"past the end wraps with fmod", nullptr, 1.8f, 0.3f, true},
      {"key search restarted", nullptr, 1.2f, 1.5f, true},
      {"step clip below half", "step", 0.4f, 0.0f, true},
      {"step clip above half", nullptr, 0.2f, 1.0f, true},
      {"step clip ends without loop", nullptr, 5.0f, 2.0f, false},
  };
  for (const sStep& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.play) c->Play(0, Clip(s.play));
    c->Update(s.dt);
    // Vertices are compared only after Apply, which brings the morph's result into the instance's
    // own buffer.
    c->Apply(nullptr);
    EXPECT_EQ(c->IsPlaying(), s.playing);
    for (uint32_t k = 0; k < 3; ++k) EXPECT_NEAR(VertexZ(own, k), s.z, 1e-5f) << k;
    for (uint32_t k = 0; k < 3; ++k) EXPECT_EQ(VertexZ(shared, k), 0.0f) << "the shared buffer is never touched";
  }
  EXPECT_EQ(m->GetChangedChannels(), cModelInstance::chPositions);
}

TEST_F(ModelInstanceTest, MorphRewritesItsCopyAfterADeviceReset) {
  std::unique_ptr<cModelInstance> m(cModelInstance::CreateByName("sample.morph"));
  cModelAnimController* c = m->GetController();
  c->Play(0, Clip("loop"));
  c->Update(0.5f);
  // Stopping before Apply must not lose the pose: the height 0.5 reached by the update is still
  // expected at the end.
  c->Stop(0);
  c->Apply(nullptr);
  m->GetOwnVertexBuffer()->OnResetDevice();  // the device copy came back empty
  ASSERT_TRUE(m->GetOwnVertexBuffer()->IsContentLost());
  // The clip is stopped and no time passes, so the pose has not changed. Apply must still refill
  // the buffer, because its content is marked lost.
  c->Update(0.0f);
  c->Apply(nullptr);
  cDirectXVertexBuffer* own = m->GetOwnVertexBuffer();
  EXPECT_FALSE(own->IsContentLost());
  EXPECT_EQ(m->GetVertexBuffer(), own);
  EXPECT_NEAR(VertexZ(own, 1), 0.5f, 1e-5f);
  float u;
  // Reads the float at byte 24 of vertex 1, which starts at byte 32. It lies outside the position,
  // so it returns only if the whole vertex is restored and not just the morphed part.
  std::memcpy(&u, own->GetData() + 32 + 24, 4);
  EXPECT_EQ(u, 1.0f) << "channels the morph does not write come back too";
}

TEST_F(ModelInstanceTest, AssignGivesAMorphCopyItsOwnVertices) {
  std::unique_ptr<cModelInstance> source(cModelInstance::CreateByName("sample.morph"));
  source->GetController()->Play(0, Clip("loop"));
  source->GetController()->Update(0.5f);
  source->GetController()->Apply(nullptr);
  std::unique_ptr<cModelInstance> copy(cModelInstance::CreateCopy(*source));
  ASSERT_NE(copy->GetController(), nullptr);
  ASSERT_NE(copy->GetOwnVertexBuffer(), nullptr);
  EXPECT_NE(copy->GetOwnVertexBuffer(), source->GetOwnVertexBuffer());
  EXPECT_EQ(copy->GetVertexBuffer(), copy->GetOwnVertexBuffer());
  EXPECT_EQ(copy->GetParts()[0].m_material, source->GetParts()[0].m_material) << "materials are shared";
  EXPECT_EQ(copy->GetController()->GetClipName(), "") << "a clone starts fresh";

  // The copy is driven to 1.5 while the source stays at 0.5. Different heights in the two buffers
  // prove that neither the vertices nor the clip time are shared.
  copy->GetController()->Play(0, Clip("loop"));
  copy->GetController()->Update(1.5f);
  copy->GetController()->Apply(nullptr);
  EXPECT_NEAR(VertexZ(copy->GetOwnVertexBuffer(), 0), 1.5f, 1e-5f);
  EXPECT_NEAR(VertexZ(source->GetOwnVertexBuffer(), 0), 0.5f, 1e-5f) << "the source is unchanged";

  cModelInstance plain;
  // The temporary box is destroyed at the end of this statement, so the checks below look at an
  // instance that has outlived its source.
  plain.Assign(*std::unique_ptr<cModelInstance>(cModelInstance::CreateByName("box")));
  EXPECT_EQ(plain.GetOwnVertexBuffer(), nullptr) << "no controller, no copy";
  EXPECT_NE(plain.GetMeshObject(), nullptr);
}

TEST_F(ModelInstanceTest, DrawOnTheRecordingDevice) {
  // Factory and display source must be in place before CreateDevice, which is the call that should
  // produce the recording device.
  cDirectXGraphics::SetDeviceFactory(&gfxtest::RecordingFactory);
  cDirectXGraphics::SetDisplayInfoSource(&gfxtest::FixedScreen);
  cDirectXGraphics* g = GetGraphics();
  ASSERT_TRUE(g->CreateDevice(g->GetSettings()));
  {
    std::unique_ptr<cModelInstance> box(cModelInstance::CreateByName("box"));
    gfxtest::Recorder()->ClearCalls();
    box->Draw(1, 0, 0, 0.5f);
    // The arguments are triangle list (4), base vertex 0, lowest index 0, 4 vertices, start index
    // 0 and 2 triangles: one quad.
    EXPECT_TRUE(gfxtest::Recorder()->Has("DrawIndexedPrimitive(4,0,0,4,0,2)"));
    EXPECT_EQ(gfxtest::Recorder()->Count("SetFVF(102)"), 1) << "the box's format";
    EXPECT_EQ(cMaterial::GetCurrentAlpha(), 0.5f);
    box->SetChangedChannels(0);
    box->SetTextureOffset(0.5f, 0);
    EXPECT_EQ(box->GetChangedChannels(), cModelInstance::chTexCoords);

    std::unique_ptr<cModelInstance> morph(cModelInstance::CreateByName("sample.morph"));
    gfxtest::Recorder()->ClearCalls();
    morph->Draw(1, 1, 1, 1);
    // Three vertices and one triangle, matching the vertex range of 0 to 3 that a morph instance
    // reports.
    EXPECT_TRUE(gfxtest::Recorder()->Has("DrawIndexedPrimitive(4,0,0,3,0,1)")) << "the own copy from vertex 0";
  }
  // The inner block has already destroyed both instances, so they are gone before the hooks are
  // cleared for later tests.
  cDirectXGraphics::SetDeviceFactory(nullptr);
  cDirectXGraphics::SetDisplayInfoSource(nullptr);
}

// ---------------------------------------------------------------- OpenGL

class ModelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver already chosen in the environment; the data folder
    // below is overwritten in every case.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string home = testfolders::MakeProcessFolder("model-render-home");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    scenes.AddFile("box", ModelFixture("box.gscene"));
    // The box finds its texture by the name "quadrants", so the texture is created and registered
    // here, before a test creates the box.
    texture.reset(cResourceTexture::Create("quadrants", cResourceSource(ModelFixture("quadrants.png"), false)));
    texture->Register();
  }
  void TearDown() override {
    // The texture leaves the registry while it still exists; freeing it first would leave nothing
    // valid to unregister.
    texture->Unregister();
    texture.reset();
  }
  // EXPECT does not leave the function, so the graphics object is returned even if the device
  // could not be created. The caller must check the device before drawing.
  cDirectXGraphics* Start() {
    cApplicationConfig* config = GetApplicationConfig();
    config->SetString("short_name", "modelrender");
    EXPECT_TRUE(config->Load());
    cDirectXGraphics* g = GetGraphics();
    g->SetGameRect(0, 0, 1024, 768);
    cVideoSettings s = g->GetSettings();
    s.widescreen = false;
    EXPECT_TRUE(g->CreateDevice(s));
    return g;
  }
  // Draws the box filling the screen and reads the four quadrant centres (r, g, b).
  std::vector<std::array<int, 3>> Frame(cDirectXGraphics* g, cModelInstance& box, const float color[4]) {
    g->BeginFrame();
    // With all three transforms set to identity, the box's own coordinates serve directly as
    // screen space, and no camera setup affects the result.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (uint32_t kind : {platform::tsWorld, platform::tsView, platform::tsProjection})
      cGraphics::Device()->SetTransform(kind, identity);
    box.Draw(color[0], color[1], color[2], color[3]);
    std::vector<std::array<int, 3>> out;
    const uint32_t w = cGraphics::Device()->BackBufferWidth(), h = cGraphics::Device()->BackBufferHeight();
    // Samples at one and three quarters of each axis, left to right and row by row. On a 1024 by
    // 768 back buffer the first is (256, 192), well away from the edges between texels.
    for (auto [x, y] : {std::pair{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}}) {
      std::vector<uint8_t> px;
      EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, x, y, 1, 1, px));
      // Pixels arrive as blue, green, red, so the order is turned round here. A short read yields
      // -1 instead of an access past the end.
      out.push_back({px.size() >= 3 ? px[2] : -1, px.size() >= 3 ? px[1] : -1, px.size() >= 3 ? px[0] : -1});
    }
    g->EndFrame();
    return out;
  }
  static void Expect(const std::vector<std::array<int, 3>>& got, const std::vector<std::array<int, 3>>& want) {
    // The size check guards the indexing below. ASSERT leaves only this helper, so the calling
    // test carries on after a failure.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[i][c], want[i][c], 3) << "quadrant " << i << " channel " << c;
  }

  cScenes scenes;
  std::unique_ptr<cResource> texture;
};

TEST_F(ModelRenderTest, BoxShowsTheFourTexelsTintedAndOffset) {
  cDirectXGraphics* g = Start();
  ASSERT_NE(cGraphics::Device(), nullptr);
  {
    std::unique_ptr<cModelInstance> box(cModelInstance::CreateByName("box"));
    ASSERT_EQ(box->GetStageName(0, 0), "quadrants");
    const float white[4] = {1, 1, 1, 1};
    Expect(Frame(g, *box, white), {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}});
    box->SetTextureOffset(0.5f, 0);
    // Half a texture width swaps the left and right texels in each row and leaves the rows where
    // they are.
    Expect(Frame(g, *box, white), {{255, 0, 0}, {255, 255, 255}, {0, 0, 255}, {0, 255, 0}});
    box->SetTextureOffset(0, 0);
    const float halfRed[4] = {1, 0, 0, 0.5f};
    auto got = Frame(g, *box, halfRed);
    // Full red at alpha 0.5 over black is 255 * 0.5 = 127.5, about 128. The tint multiplies green
    // and blue by 0, so the white texel loses both.
    EXPECT_NEAR(got[0][0], 128, 3) << "white texel, red at half alpha over black";
    EXPECT_NEAR(got[0][1], 0, 3);
    EXPECT_NEAR(got[0][2], 0, 3);
  }
}

}  // namespace
