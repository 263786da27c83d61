// The "gscene" resource: the hand-made "box" file, the writer's sample with
// one of each kind of content, damaged files refused whole, and the
// byte-swapped copy for big-endian targets.

#include <gtest/gtest.h>

#include <functional>

#include "GSceneTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "graphics/ConvertGScene.h"
#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"

using namespace gscene;
using namespace gscenetest;

namespace {

// Loads scene resources from a fixture file and from bytes built in memory, then checks the
// tables, name lookups and Direct3D buffers that come out. WriteGScene can also fill an
// sWrittenLayout, which several tests use to find the exact byte to damage, cut or compare. In a
// loading test a local cScenes adds the bytes under a name and loads them, and ErrorCount and
// Lines show what was logged. The last two tests go the other way and produce the big-endian form,
// once through the resource and once through ConvertGScene on plain streams.
TEST(GSceneResourceTest, HandMadeBoxLoadsAndMatchesTheWriter) {
  cScenes scenes;
  const auto fixture = ReadFile(ModelFixture("box.gscene"));
  ASSERT_EQ(fixture.size(), 472u);
  EXPECT_EQ(WriteGScene(MakeBoxScene()), fixture) << "writer and hand layout disagree";

  scenes.AddFile("box", ModelFixture("box.gscene"));
  cGSceneData* d = scenes.Load("box");
  ASSERT_NE(d, nullptr);
  const sMesh* m = d->FindMesh("dummy");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(d->FindMesh("Dummy"), nullptr) << "names compare exactly";
  EXPECT_EQ(m->vertices.Count(), 4u);
  EXPECT_EQ(m->indices.Count(), 6u);
  EXPECT_EQ(m->boxMin[0], -1.0f);
  EXPECT_EQ(m->boxMax[1], 1.0f);
  ASSERT_EQ(m->subsets.Count(), 1u);
  const sSubset& s = d->m_subsets[m->subsets.first];
  EXPECT_EQ(s.primitiveCount, 2u);
  ASSERT_EQ(s.textureNames.Count(), 1u);
  EXPECT_STREQ(d->GetString(d->m_textureNames[s.textureNames.first]), "quadrants");
  cDirectXVertexBuffer* vb = d->GetVertexBuffer(m->vertexBuffer);
  ASSERT_NE(vb, nullptr);
  // 258 is 0x102: three position floats and two texture floats, 12 + 8 = 20 bytes a vertex.
  EXPECT_EQ(vb->GetStride(), 20u) << "FVF 258: position and one texture set";
  EXPECT_EQ(vb->GetCount(), 4u);
  float u;
  // Vertex 1 starts at byte 20 and its u follows 12 bytes of position, so the float sits at byte
  // 32. memcpy reads it without treating the byte pointer as a float pointer.
  std::memcpy(&u, vb->GetData() + 20 + 12, 4);
  EXPECT_EQ(u, 1.0f) << "vertex 1 has u 1";
  cDirectXIndexBuffer* ib = d->GetIndexBuffer(m->indexBuffer);
  ASSERT_NE(ib, nullptr);
  ASSERT_EQ(ib->GetCount(), 6u);
  EXPECT_EQ(ib->GetData()[5], 3);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST(GSceneResourceTest, SampleSceneTablesAndLookups) {
  cScenes scenes;
  sWrittenLayout layout;
  const auto bytes = WriteGScene(MakeSampleScene(), &layout);
  // Both positions are the same only if nothing was written between the start of the last table
  // and the first buffer table.
  EXPECT_EQ(layout.bufferTableStart[0], layout.tableStart[kTableCount])
      << "the empty last table takes no space";
  scenes.Add("sample", bytes);
  cGSceneData* d = scenes.Load("sample");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->m_boneWeights.empty());

  const sMesh* twin = d->FindMesh("twin");
  ASSERT_NE(twin, nullptr);
  // Both objects answer to "twin", so the buffer number is what tells which one the name map kept.
  EXPECT_EQ(twin->vertexBuffer, 2u) << "the later of two same-named objects wins";
  EXPECT_EQ(d->GetStride(2), 20u) << "element-described: FLOAT3 + FLOAT2";
  EXPECT_EQ(d->GetVertexBuffer(2)->GetStride(), 20u);

  const sMesh* morph = d->FindMesh("morph");
  ASSERT_NE(morph, nullptr);
  EXPECT_EQ(morph->controllerKind, uint32_t(ckMorph));
  // 0x112 is 0x102 plus a normal, so a vertex takes 12 + 12 + 8 = 32 bytes.
  EXPECT_EQ(d->GetStride(morph->vertexBuffer), 32u) << "FVF 0x112";
  EXPECT_EQ(d->GetVertexBuffer(morph->vertexBuffer)->GetStride(), 32u);
  EXPECT_EQ(morph->keyTimes.Count(), 3u);

  const sMesh* textured = d->FindMesh("textured");
  ASSERT_NE(textured, nullptr);
  const sSubset& s = d->m_subsets[textured->subsets.first];
  EXPECT_EQ(s.textureNames.Count(), 3u);
  ASSERT_EQ(s.addressModes.Count(), 1u);
  EXPECT_EQ(d->m_addressModes[s.addressModes.first].u, 3u);
  EXPECT_EQ(d->m_addressModes[s.addressModes.first].v, 2u);

  const sMesh* atlas = d->FindMesh("atlas");
  ASSERT_NE(atlas, nullptr);
  // For this mesh controllerIndex is a position in m_atlases, and it has to be followed there to
  // reach the frames per row.
  EXPECT_EQ(d->m_atlases[atlas->controllerIndex].perRow, 4u);

  const sCollisionShape* poly = d->FindCollisionShape("poly");
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->kind, 3u);
  EXPECT_EQ(poly->points.Count(), 4u);
  EXPECT_EQ(d->FindCollisionShape("layers")->indices.Count(), 6u);
  EXPECT_EQ(d->FindCollisionShape("missing"), nullptr);
  EXPECT_EQ(d->FindAnimation("tri"), nullptr) << "each kind has its own map";
  EXPECT_EQ(ErrorCount(), 0);
}

// Each case damages its own copy of one good file, so a refusal can come only from that single
// change. A refused file must leave no data at all and log exactly one error that names the
// resource.
TEST(GSceneResourceTest, DamagedFilesAreRefusedWholeWithOneLine) {
  sWrittenLayout at;
  const auto good = WriteGScene(MakeSampleScene(), &at);
  const uint32_t mesh0 = at.tableStart[tMeshes];
  const sSceneDescription sample = MakeSampleScene();
  uint32_t atlasMesh = 0;
  // The atlas case needs a mesh whose controller index points into the atlas table, so its number
  // is looked up here. If several meshes qualify, the last one is taken.
  for (uint32_t i = 0; i < sample.meshes.size(); ++i)
    if (sample.meshes[i].controllerKind == ckTextureFrames) atlasMesh = i;
  struct sCase {
    std::string what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // A mesh record is 88 bytes: name at 4, subset range first at 32 and end at 36, controller index
  // at 44, vertex buffer at 64, end of the vertex range at 72. In the header, table t keeps its
  // offset at 4 + 8 * (t - 1) and its count 4 bytes later. The lambdas here capture by reference,
  // which works because the locals they use outlive the vector. The cuts added below capture by
  // value, since their loop variables are gone when the damage is applied.
  std::vector<sCase> cases = {
      {"header cut short", [](auto& b) { b.resize(100); }},
      {"bad string index", [&](auto& b) { PutU32(b, mesh0 + 4, 999); }},
      {"subset range past its table",
       [&](auto& b) { PutU32(b, mesh0 + 36, uint32_t(sample.subsets.size() + 1)); }},
      {"range first after end", [&](auto& b) { PutU32(b, mesh0 + 32, 1), PutU32(b, mesh0 + 36, 0); }},
      {"bad vertex-buffer number", [&](auto& b) { PutU32(b, mesh0 + 64, 7); }},
      {"vertex range past its buffer", [&](auto& b) { PutU32(b, mesh0 + 72, 5); }},
      {"0 frames per row", [&](auto& b) { PutU32(b, at.tableStart[tAtlases] + 12, 0); }},
      {"bad atlas index", [&](auto& b) { PutU32(b, mesh0 + 88 * atlasMesh + 44, 9); }},
      {"collision index past its points", [&](auto& b) { b[at.tableStart[tCollisionIndices] + 2] = 6; }},
      {"table offset past the end", [&](auto& b) { PutU32(b, 4 + 8 * (tClips - 1), 0x7FFFFFF0u); }},
      {"table count too large", [&](auto& b) { PutU32(b, 4 + 8 * (tVector3 - 1) + 4, 0x10000000u); }},
  };
  // Cut at each table boundary and inside the data.
  for (uint32_t t = 2; t <= kTableCount; ++t)
    if (at.tableStart[t] != at.tableStart[t - 1])
      cases.push_back({"cut before table " + std::to_string(t), [=](auto& b) { b.resize(at.tableStart[t]); }});
  // These cuts fall at the starts of the first two buffer tables, of the vertices and of the
  // indices, and one byte before the end, so even the smallest loss must be noticed.
  for (uint32_t cut : {at.bufferTableStart[0], at.bufferTableStart[1], at.vertexStart, at.indexStart, at.size - 1})
    cases.push_back({"cut at " + std::to_string(cut), [=](auto& b) { b.resize(cut); }});

  for (const sCase& c : cases) {
    SCOPED_TRACE(c.what);
    cScenes scenes;
    auto bytes = good;
    c.damage(bytes);
    scenes.Add("damaged", bytes);
    cResourceGScene* r = cResourceGScene::Find("damaged");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetData(), nullptr);
    // One error is expected on each pass, so the count has to start from zero again with the
    // pass's own cScenes.
    EXPECT_EQ(ErrorCount(), 1);
    ASSERT_FALSE(Lines().empty());
    EXPECT_NE(Lines().back().find("\"damaged\""), std::string::npos) << Lines().back();
  }
}

TEST(GSceneResourceTest, MorphKeysLongerThanTheObjectAreRefused) {
  cScenes scenes;
  sSceneDescription s = MakeSampleScene();
  // Key 1 gets four vectors, one more than the object it morphs can use. The whole scene is
  // refused, not just the key.
  s.morphKeys[1].values = s.AddVector3({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {5, 5, 5}});
  scenes.Add("longmorph", s);
  EXPECT_EQ(scenes.Load("longmorph"), nullptr);
  EXPECT_EQ(ErrorCount(), 1);
}

TEST(GSceneResourceTest, UnopenableSourceLeavesNoDataWithoutRefusal) {
  cScenes scenes;
  scenes.AddFile("nothing", Folder() + "/does-not-exist.gscene");
  cResourceGScene* r = cResourceGScene::Find("nothing");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetData(), nullptr);
  // Other lines may be logged when the source cannot be opened; only the wording of a refused file
  // is ruled out.
  for (const auto& line : Lines()) EXPECT_EQ(line.find("rejected"), std::string::npos) << line;
}

TEST(GSceneResourceTest, BigEndianCopyKeepsLayoutAndSwapsWords) {
  cScenes scenes;
  const auto box = ReadFile(ModelFixture("box.gscene"));
  cResourceGScene* r = scenes.AddFile("box", ModelFixture("box.gscene"));

  cMemoryStream plain;
  ASSERT_TRUE(r->WriteData(plain));
  EXPECT_EQ(std::vector<uint8_t>(plain.GetData(), plain.GetData() + plain.GetSize()), box) << "switch off: as stored";

  BigEndianSwitch = true;
  cMemoryStream swapped;
  bool ok = r->WriteData(swapped);
  // The switch is global, so it goes back before any assertion can leave the test; otherwise later
  // tests would write swapped files.
  BigEndianSwitch = false;
  ASSERT_TRUE(ok);
  ASSERT_EQ(swapped.GetSize(), box.size());
  const std::vector<uint8_t> out(swapped.GetData(), swapped.GetData() + swapped.GetSize());
  auto be32 = [&](size_t at) {
    return uint32_t(out[at]) << 24 | uint32_t(out[at + 1]) << 16 | uint32_t(out[at + 2]) << 8 | out[at + 3];
  };
  // The pool is "dummy" and "quadrants" with their terminators, 6 + 10 = 16 bytes, which is also
  // why the second string starts at 6.
  EXPECT_EQ(be32(8), 16u) << "table 1 count";
  // Table offsets count from byte 220, the end of the header: 220 + 116 = 336, just after the
  // single mesh record at 248 + 88.
  EXPECT_EQ(be32(4 + 8 * 8), 116u) << "table 9 offset";
  EXPECT_EQ(be32(196), 16u) << "index-size table offset";
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 220, out.begin() + 236),
            std::vector<uint8_t>(box.begin() + 220, box.begin() + 236))
      << "string pool unchanged";
  EXPECT_EQ(be32(240), 6u) << "string offset";
  EXPECT_EQ(be32(248 + 4), 0u) << "mesh name";
  EXPECT_EQ(be32(248 + 80 + 4), 6u) << "index range end";
  EXPECT_EQ(be32(360), 258u) << "FVF";
  EXPECT_EQ(be32(380), 0xBF800000u) << "x of vertex 0 (-1.0)";
  EXPECT_EQ(be32(380 + 16), 0u) << "v of vertex 0";
  // Indices start at 460, after four vertices of 20 bytes from 380. Index 1 becomes 00 01, which
  // shows a swap by 16-bit units.
  EXPECT_EQ(out[460 + 2], 0);
  EXPECT_EQ(out[460 + 3], 1) << "16-bit index 1 swapped";
  EXPECT_EQ(ErrorCount(), 0);
}

TEST(GSceneResourceTest, ConvertSwapsEveryKindOfTableAndRefusesDamage) {
  cScenes scenes;
  sWrittenLayout at;
  const auto sample = WriteGScene(MakeSampleScene(), &at);
  cMemoryStream in, out;
  in.Write(sample.data(), uint32_t(sample.size()));
  ASSERT_TRUE(ConvertGScene(in, out));
  ASSERT_EQ(out.GetSize(), sample.size());
  const uint8_t* o = out.GetData();
  const uint32_t pool = at.tableStart[tStringPool], poolEnd = at.tableStart[tStringOffsets];
  EXPECT_EQ(std::memcmp(o + pool, sample.data() + pool, poolEnd - pool), 0) << "string pool as stored";
  const uint32_t index = at.tableStart[tCollisionIndices];
  EXPECT_EQ(o[index + 2], sample[index + 3]) << "16-bit collision index swapped";
  EXPECT_EQ(o[index + 3], sample[index + 2]);
  const uint32_t mesh = at.tableStart[tMeshes];
  EXPECT_EQ(std::memcmp(o + mesh, sample.data() + mesh, 4), 0) << "reserved word as stored";
  // A vertex element takes 8 bytes: two 16-bit numbers, then four single bytes. Offset 12 is
  // stored as 0C 00 and must become 00 0C in the same place; a 32-bit swap would move it into the
  // first number.
  const uint32_t element = at.bufferTableStart[bElements] + 8;  // second element: offset 12
  EXPECT_EQ(o[element + 2], 0);
  EXPECT_EQ(o[element + 3], 12) << "element offset swapped as 16 bits";
  EXPECT_EQ(std::memcmp(o + element + 4, sample.data() + element + 4, 4), 0) << "type, method, usage as stored";
  EXPECT_EQ(ErrorCount(), 0);

  cMemoryStream cut, ignored;
  // The cut leaves all tables complete and only 3 bytes of vertex data, so the converter must
  // check the data size as well as the tables.
  cut.Write(sample.data(), at.vertexStart + 3);
  EXPECT_FALSE(ConvertGScene(cut, ignored));
  EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
