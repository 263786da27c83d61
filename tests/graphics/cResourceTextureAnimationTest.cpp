// The "texure_animation" resource: files written by the texanim writer read
// back, step times and lengths, the registry, and files that are cut or
// corrupt (rejected whole, with one error line).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "support/GraphicsTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cResourceTextureAnimation.h"
#include "support/TestFolders.h"
#include "resources/cResourceManager.h"
#include "texanim_writer/TexanimWriter.h"

namespace {

// Reads texture animation files into resources and checks the buffers, frames, steps and names
// they yield. FromBytes writes its bytes to the process folder and hands the path to FromFile,
// which creates, registers and loads the resource and keeps it in the fixture's vector. The log
// capture lives as long as the fixture, so a test can ask for a silent load or for exactly one
// error. TearDown unregisters and frees the resources before the singletons go.
std::string Folder() {
  static const std::string folder = testfolders::MakeProcessFolder("texanim-tests");
  return folder;
}
std::string TexanimFixture(const std::string& name) { return std::string(MV_FIXTURES_DIR) + "/texanim/" + name; }

class TextureAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Folder());
    // The result is dropped; the call is there to have the manager in place before a test
    // registers a resource.
    GetResourceManager();
  }
  void TearDown() override {
    // Unregistering comes first, while both the resource and the registry still exist. Once
    // DestroyAll has run there would be no registry to leave.
    for (auto& r : resources) r->Unregister();
    resources.clear();
    SingletoneBase::DestroyAll();
  }
  // The fixture owns the resource, so the returned pointer stays good until TearDown, even when
  // the vector grows, because only the unique_ptr moves. Load is called directly and takes no
  // reference, so the count is still 0 afterwards.
  cResourceTextureAnimation* FromFile(const std::string& name, const std::string& path) {
    resources.push_back(std::make_unique<cResourceTextureAnimation>(name, cResourceSource(path, false)));
    resources.back()->Register();
    resources.back()->Load();
    return resources.back().get();
  }
  cResourceTextureAnimation* FromBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = Folder() + "/" + name + ".texanim";
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before FromFile opens the path.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return FromFile(name, path);
  }
  // endTime is the running sum of the durations: 0.1, 0.2, 0.3 end at 0.1, 0.3, 0.6. The sums are
  // rounded floats, hence the tolerance. A failed ASSERT leaves only this helper, not the test
  // that called it.
  static void ExpectSteps(const sTextureAnimation* a, std::vector<float> durations, std::vector<float> ends) {
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->steps.size(), durations.size());
    for (size_t i = 0; i < durations.size(); ++i) {
      EXPECT_NEAR(a->steps[i].duration, durations[i], 1e-5) << "step " << i;
      EXPECT_NEAR(a->steps[i].endTime, ends[i], 1e-5) << "step " << i;
    }
  }
  // Nothing at all may remain of a refused file. Both buffer objects still exist in that state and
  // merely count 0.
  static bool Empty(const cResourceTextureAnimation* r) {
    return r->GetVertexBuffer()->GetCount() == 0 && r->GetIndexBuffer()->GetCount() == 0 && r->GetFrameCount() == 0 &&
           r->GetAnimations().empty() && r->GetTextureNames().empty();
  }

  gfxtest::sLogCapture log;
  std::vector<std::unique_ptr<cResourceTextureAnimation>> resources;
};

TEST_F(TextureAnimationTest, TypeAndExtensionAreRegistered) {
  RegisterTextureAnimationType();
  EXPECT_EQ(GetResourceManager()->GetTypeByExtension("texanim"), "texure_animation");
  // The manager hands over a new object that the test must free, and the unique_ptr does so before
  // TearDown runs.
  std::unique_ptr<cResource> r(
      GetResourceManager()->CreateByExtension("texanim", "made", cResourceSource(TexanimFixture("quad.texanim"), false)));
  ASSERT_NE(dynamic_cast<cResourceTextureAnimation*>(r.get()), nullptr);
  EXPECT_STREQ(r->TypeName(), "texure_animation");
}

TEST_F(TextureAnimationTest, WrittenFileReadsBack) {
  cResourceTextureAnimation* r = FromFile("quad", TexanimFixture("quad.texanim"));
  EXPECT_EQ(r->GetVertexBuffer()->GetCount(), 4u);
  EXPECT_EQ(r->GetVertexBuffer()->GetStride(), 20u);
  EXPECT_EQ(r->GetIndexBuffer()->GetCount(), 6u);
  EXPECT_EQ(r->GetTextureNames(), (std::vector<std::string>{"tex0", "tex1", "tex2", "tex3"}));
  ASSERT_NE(r->GetFrame(3), nullptr);
  EXPECT_EQ(r->GetFrame(3)->texture, 3u);
  EXPECT_FLOAT_EQ(r->GetFrame(3)->box[3], 4.0f);
  EXPECT_EQ(r->GetFrame(4), nullptr) << "the frame count itself";
  const sTextureAnimation* walk = r->GetAnimation("walk");
  ExpectSteps(walk, {0.1f, 0.2f, 0.3f}, {0.1f, 0.3f, 0.6f});
  EXPECT_NEAR(walk->length, 0.6f, 1e-5);
  EXPECT_FALSE(walk->loop);
  // SetLength scales the steps in place, here by 1.2 / 0.6 = 2, so the pointer taken before the
  // call shows the new times.
  r->SetLength("walk", 1.2f);
  ExpectSteps(walk, {0.2f, 0.4f, 0.6f}, {0.2f, 0.6f, 1.2f});
  EXPECT_FLOAT_EQ(walk->length, 1.2f);
  // The later "twice" replaced the earlier one's data.
  const sTextureAnimation* twice = r->GetAnimation("twice");
  ExpectSteps(twice, {0.1f, 0.1f}, {0.1f, 0.2f});
  EXPECT_TRUE(twice->loop);
  r->SetLoop("twice", false);
  EXPECT_FALSE(twice->loop);
  // Setting the loop flag of an unknown name must not create an animation under it.
  r->SetLoop("none", true);
  EXPECT_EQ(r->GetAnimation("none"), nullptr);
  // A zero-length animation shares the new length evenly; no steps, no change.
  r->SetLength("zero", 1.0f);
  ExpectSteps(r->GetAnimation("zero"), {0.5f, 0.5f}, {0.5f, 1.0f});
  r->SetLength("empty", 1.0f);
  EXPECT_EQ(r->GetAnimation("empty")->length, 0.0f);
  EXPECT_TRUE(gfxtest::LogLines().empty());
}

// A tag other than 0 is not treated as damage: the resource stays empty and nothing is logged.
TEST_F(TextureAnimationTest, NonZeroTagLoadsNothingQuietly) {
  cResourceTextureAnimation* r = FromFile("tag", TexanimFixture("tag01.texanim"));
  EXPECT_TRUE(Empty(r));
  EXPECT_TRUE(gfxtest::LogLines().empty());
}

TEST_F(TextureAnimationTest, RegistryFindsByNameWithAReference) {
  cResourceTextureAnimation* r = FromFile("quad", TexanimFixture("quad.texanim"));
  cTextureAnimationRef ref;
  EXPECT_TRUE(ref.SetByName("quad"));
  EXPECT_EQ(ref.Get(), r);
  EXPECT_EQ(r->GetRefCount(), 1);
  // A failed lookup still lets go of the resource held before, which takes the count from 1 to 0.
  EXPECT_FALSE(ref.SetByName("absent"));
  EXPECT_EQ(r->GetRefCount(), 0);
  EXPECT_EQ(r->GetFrameCount(), 4u) << "unloading keeps the data";
}

TEST_F(TextureAnimationTest, CutAndCorruptFilesAreRejected) {
  const std::vector<uint8_t> good = texanim::WriteTexanim(texanim::MakeQuadAnimation());
  // The vector is taken by value, so each call patches a copy and the good bytes stay intact for
  // the next case.
  auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  // Offsets of the quad: N at 2, vertices at 6, M at 86, indices at 90, F at
  // 102, frames at 106 (44 bytes each), A at 282, then "walk": name length,
  // 4 bytes of name, loop byte, K, and its first step's frame index at 299.
  const size_t n = 2, indices = 90, m = 86, f = 102, frame0 = 106, a = 282, step0 = 299;
  // The huge counts must be refused without trusting a 32-bit product: 0x40000000 vertices of 20
  // bytes come to 0 in 32 bits and would seem to fit. The small values sit just past a limit:
  // vertex 4 of 4 and frame 4 of 4. Four indices fit in the buffer but do not make whole
  // triangles.
  struct sCase {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"cut_in_vertices", {good.begin(), good.begin() + 40}},
      {"cut_in_names", {good.begin(), good.end() - 3}},
      {"no_texture_count", {good.begin(), good.end() - 40}},
      {"huge_vertices", put32(good, n, 0x40000000u)},
      {"huge_indices", put32(good, m, 0xFFFFFFF0u)},
      {"huge_frames", put32(good, f, 0x10000000u)},
      {"huge_name", put32(good, a + 4, 0xFFFFFFFFu)},
      {"huge_animations", put32(good, a, 0x7FFFFFFFu)},
      {"index_past_vertices", [&] { auto b = good; b[indices + 2] = 4; return b; }()},
      {"frame_past_indices", put32(good, frame0 + 8, 4)},
      {"frame_not_triangles", put32(good, frame0 + 12, 4)},
      {"step_past_frames", put32(good, step0, 4)},
  };
  for (const sCase& k : cases) {
    // The capture spans the whole loop, so it is emptied here for the count below to cover one
    // file.
    gfxtest::LogLines().clear();
    cResourceTextureAnimation* r = FromBytes(k.name, k.bytes);
    EXPECT_TRUE(Empty(r)) << k.name;
    ASSERT_EQ(gfxtest::LogLines().size(), 1u) << k.name;
    EXPECT_NE(gfxtest::LogLines()[0].find(k.name), std::string::npos) << gfxtest::LogLines()[0];
  }
  // A sound file in the same folder still loads.
  cResourceTextureAnimation* r = FromBytes("later", good);
  EXPECT_EQ(r->GetFrameCount(), 4u);
}

}  // namespace
