/*
 * Builds small model scenes in memory and serialises them to one byte image, optionally saved to
 * disk. The scene makers append records to the vectors of an sSceneDescription and link them by
 * position: a mesh refers to its buffers, subsets, clips and controller by index or range, and
 * names are indices into a shared string list. Ranges are half-open, {first, one past last}, and
 * are taken from vector sizes around the append, so records must not be removed or reordered while
 * something refers to them. WriteGScene copies the vectors out in a fixed order and fills the
 * header once the positions are known.
 */
#include "gscene_writer/GSceneWriter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace gscene {

// Searches linearly and returns the first match, so equal texts share one index. The index is a
// position in `strings`, not a byte offset; WriteGScene derives the byte offsets later.
uint32_t sSceneDescription::String(const std::string& text) {
  for (uint32_t i = 0; i < strings.size(); ++i)
    if (strings[i] == text) return i;
  strings.push_back(text);
  return uint32_t(strings.size() - 1);
}

sRange sSceneDescription::AddVector3(const std::vector<cVector3>& values) {
  // Both ends are computed before the insert, while size() is still the index of the first new
  // value. An empty input gives an empty range at the current end.
  sRange r{uint32_t(vector3.size()), uint32_t(vector3.size() + values.size())};
  vector3.insert(vector3.end(), values.begin(), values.end());
  return r;
}

sRange sSceneDescription::AddKeyTimes(const std::vector<float>& times) {
  sRange r{uint32_t(keyTimes.size()), uint32_t(keyTimes.size() + times.size())};
  keyTimes.insert(keyTimes.end(), times.begin(), times.end());
  return r;
}

namespace {

class cWriter {
 public:
  void Bytes(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    out.insert(out.end(), b, b + n);
  }
  // Copies the records' memory image as it stands, so T must be trivially copyable and its
  // in-memory layout is the file layout. Returns the number of records, not bytes, which is what
  // the header stores.
  template <class T>
  uint32_t Table(const std::vector<T>& records) {
    if (!records.empty()) Bytes(records.data(), records.size() * sizeof(T));
    return uint32_t(records.size());
  }
  // Overwrites four bytes already in the output and does not grow it, so at + 4 must not pass
  // out.size().
  void PutU32(size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); }

  std::vector<uint8_t> out;
};

}  // namespace

// Works in one pass over a growing byte vector: room for the header, the tables, the buffer
// tables, then raw data. Nothing pads between the parts, so a table starts at whatever byte the
// previous one ended on. References between records are written as given, without a range check; a
// caller must supply consistent indices.
std::vector<uint8_t> WriteGScene(const sSceneDescription& s, sWrittenLayout* layoutOut) {
  sWrittenLayout layout;
  cWriter w;
  // Reserves the header's bytes so that the tables land at their final positions; the contents are
  // copied in at the end, when offsets and counts are known.
  w.out.assign(kHeaderSize, 0);
  sHeader h;
  h.word0 = s.headerWords[0];
  h.word1 = s.headerWords[1];
  h.word2 = s.headerWords[2];

  std::vector<char> pool;
  std::vector<uint32_t> offsets;
  // Packs the strings with a terminating zero each and notes where each begins. For "dummy" and
  // "quadrants" the offsets are 0 and 6 and the pool is 16 bytes long.
  for (const std::string& text : s.strings) {
    offsets.push_back(uint32_t(pool.size()));
    pool.insert(pool.end(), text.begin(), text.end());
    pool.push_back('\0');
  }
  // Table numbers start at 1 while the header's array starts at 0, hence t - 1. The layout keeps
  // the position from the start of the file, the header the position from the end of the header,
  // so the first table has offset 0. Both must be read before w.Table appends. An empty table gets
  // count 0 and the same offset as its successor.
  auto table = [&](uint32_t t, const auto& records) {
    layout.tableStart[t] = uint32_t(w.out.size());
    h.tables[t - 1].offset = uint32_t(w.out.size() - kHeaderSize);
    h.tables[t - 1].count = w.Table(records);
  };
  table(tStringPool, pool);
  table(tStringOffsets, offsets);
  table(tTextureNames, s.textureNames);
  table(tMeshes, s.meshes);
  table(tNodeAnimations, s.nodeAnimations);
  table(tCollisionShapes, s.collisionShapes);
  table(tCollisionIndices, s.collisionIndices);
  table(tKeyTimes, s.keyTimes);
  table(tSubsets, s.subsets);
  table(tAddressModes, s.addressModes);
  table(tVector2, s.vector2);
  table(tVector3, s.vector3);
  table(tQuaternions, s.quaternions);
  table(tClips, s.clips);
  table(tAtlases, s.atlases);
  table(tMorphSets, s.morphSets);
  table(tSkeletons, s.skeletons);
  table(tMorphKeys, s.morphKeys);
  table(tMorphChannels, s.morphChannels);
  table(tBoneTracks, s.boneTracks);
  table(tJoints, s.joints);
  table(tBones, s.bones);
  table(tBoneWeights, s.boneWeights);

  std::vector<sVertexBufferDesc> descriptors;
  std::vector<uint32_t> indexCounts;
  std::vector<sVertexElement> elements;
  // Flattens the element lists of the vertex buffers into one table and gives each descriptor its
  // range there. A buffer without elements gets an empty range: in the sample scene buffers 0 and
  // 1 have {0, 0} and buffer 2 has {0, 3}.
  for (const sVertexBufferSource& vb : s.vertexBuffers) {
    sRange range{uint32_t(elements.size()), uint32_t(elements.size() + vb.elements.size())};
    elements.insert(elements.end(), vb.elements.begin(), vb.elements.end());
    descriptors.push_back(sVertexBufferDesc{vb.fvf, range, vb.vertexCount});
  }
  // The index buffers are later written back to back, so these counts are what tells where one
  // ends and the next begins; the sample scene stores 6 and 3.
  for (const auto& ib : s.indexBuffers) indexCounts.push_back(uint32_t(ib.size()));
  // Offsets of the buffer tables count from here, the end of the last record table, and not from
  // the end of the header. This must be taken before the first buffer table is written.
  const size_t bufferBase = w.out.size();
  auto buffer = [&](uint32_t b, const auto& records) {
    layout.bufferTableStart[b] = uint32_t(w.out.size());
    h.buffers[b].offset = uint32_t(w.out.size() - bufferBase);
    h.buffers[b].count = w.Table(records);
  };
  buffer(bVertexBuffers, descriptors);
  buffer(bIndexBuffers, indexCounts);
  buffer(bElements, elements);

  layout.vertexStart = uint32_t(w.out.size());
  for (const sVertexBufferSource& vb : s.vertexBuffers) w.Bytes(vb.data.data(), vb.data.size());
  layout.indexStart = uint32_t(w.out.size());
  for (const auto& ib : s.indexBuffers) w.Table(ib);
  layout.size = uint32_t(w.out.size());

  // Replaces the zeros reserved at the start. It has to come after the last table and buffer call,
  // since those fill in h.
  std::memcpy(w.out.data(), &h, kHeaderSize);
  if (layoutOut) *layoutOut = layout;
  // A member of a local object is not moved implicitly on return, so without the std::move the
  // whole image would be copied.
  return std::move(w.out);
}

bool WriteGSceneFile(const sSceneDescription& scene, const std::string& path) {
  std::vector<uint8_t> bytes = WriteGScene(scene);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. Its result counts
  // too, because buffered data may fail to reach the disk only at that point.
  return std::fclose(f) == 0 && ok;
}

void AppendVertexXyzUv(std::vector<uint8_t>& data, float x, float y, float z, float u, float v) {
  const float values[5] = {x, y, z, u, v};
  const uint8_t* b = reinterpret_cast<const uint8_t*>(values);
  data.insert(data.end(), b, b + sizeof values);
}

sMesh MakeMesh(uint32_t name, uint32_t vertexBuffer, sRange vertices, uint32_t indexBuffer, sRange indices) {
  sMesh m{};
  m.name = name;
  // The box starts inverted, minimum at the largest float and maximum at the lowest, so that
  // extending it by any point yields just that point. The scene makers here overwrite it with real
  // bounds.
  for (int i = 0; i < 3; ++i) {
    m.boxMin[i] = 3.402823466e+38f;
    m.boxMax[i] = -3.402823466e+38f;
  }
  m.vertexBuffer = vertexBuffer;
  m.vertices = vertices;
  m.indexBuffer = indexBuffer;
  m.indices = indices;
  return m;
}

sSceneDescription MakeBoxScene() { return MakeQuadScene(1); }

// The first string added is the mesh name, index 0, and the texture name follows as index 1. The
// mesh relies on being the first user of buffer 0 and subset 0, which holds because the scene
// starts empty.
sSceneDescription MakeQuadScene(float half) {
  sSceneDescription s;
  sMesh m = MakeMesh(s.String("dummy"), 0, {0, 4}, 0, {0, 6});
  const float lo[3] = {-half, -half, 0}, hi[3] = {half, half, 0};
  std::memcpy(m.boxMin, lo, sizeof lo);
  std::memcpy(m.boxMax, hi, sizeof hi);
  m.subsets = {0, 1};
  s.textureNames.push_back(s.String("quadrants"));
  // Two triangles, no address modes, and the one texture name at position 0.
  s.subsets.push_back(sSubset{0, 2, {0, 0}, {0, 1}});
  s.meshes.push_back(m);
  sVertexBufferSource vb;
  vb.fvf = 0x102;
  vb.vertexCount = 4;
  AppendVertexXyzUv(vb.data, -half, half, 0, 0, 0);
  AppendVertexXyzUv(vb.data, half, half, 0, 1, 0);
  AppendVertexXyzUv(vb.data, half, -half, 0, 1, 1);
  AppendVertexXyzUv(vb.data, -half, -half, 0, 0, 1);
  s.vertexBuffers.push_back(vb);
  // Vertices run top left, top right, bottom right, bottom left; the two triangles share the
  // diagonal from vertex 0 to vertex 2.
  s.indexBuffers.push_back({0, 1, 2, 0, 2, 3});
  return s;
}

namespace {

void SetBox(float* boxMin, float* boxMax, cVector3 lo, cVector3 hi) {
  boxMin[0] = lo.x, boxMin[1] = lo.y, boxMin[2] = lo.z;
  boxMax[0] = hi.x, boxMax[1] = hi.y, boxMax[2] = hi.z;
}

// Takes the address mode and texture name ranges before appending, so they cover exactly the
// entries added below. The primitive count is set to 2 for a quad; a caller with another shape has
// to change it, as AddMorph does. Texture names get a new entry per call even when the string
// itself is shared.
uint32_t AddSubset(sSceneDescription& s, const std::vector<std::string>& textures, std::vector<sAddressMode> modes) {
  sSubset subset{0, 2, {uint32_t(s.addressModes.size()), uint32_t(s.addressModes.size() + modes.size())},
                 {uint32_t(s.textureNames.size()), uint32_t(s.textureNames.size() + textures.size())}};
  s.addressModes.insert(s.addressModes.end(), modes.begin(), modes.end());
  for (const std::string& t : textures) s.textureNames.push_back(s.String(t));
  s.subsets.push_back(subset);
  return uint32_t(s.subsets.size() - 1);
}

// Appends the points and the name to the scene but only returns the shape; the caller pushes it,
// and may adjust it first.
sCollisionShape Shape(sSceneDescription& s, const char* name, uint32_t kind, cVector3 lo, cVector3 hi,
                      const std::vector<cVector3>& points) {
  sCollisionShape c{};
  c.name = s.String(name);
  c.kind = kind;
  SetBox(c.boxMin, c.boxMax, lo, hi);
  c.points = s.AddVector3(points);
  // An empty range at the current end means a shape without indices, whose points are taken three
  // by three as triangles when the kind is 0. A caller that adds indices right afterwards needs to
  // move only the end of the range.
  c.indices = {uint32_t(s.collisionIndices.size()), uint32_t(s.collisionIndices.size())};
  return c;
}

// Expects exactly one vertex buffer and one index buffer in the scene already, because the mesh
// refers to the new ones by the fixed index 1.
void AddMorph(sSceneDescription& s) {
  sVertexBufferSource vb;
  vb.fvf = 0x112;  // position, normal, one texture set: 32 bytes
  vb.vertexCount = 3;
  const float corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
  for (const auto& c : corners) {
    const float v[8] = {c[0], c[1], 0, 0, 0, -1, c[0], c[1]};
    const uint8_t* b = reinterpret_cast<const uint8_t*>(v);
    vb.data.insert(vb.data.end(), b, b + sizeof v);
  }
  s.vertexBuffers.push_back(vb);
  s.indexBuffers.push_back({0, 1, 2});
  sMesh m = MakeMesh(s.String("morph"), 1, {0, 3}, 1, {0, 3});
  // The box covers the whole motion, not just the first key: z reaches 2 at the last key.
  SetBox(m.boxMin, m.boxMax, {0, 0, 0}, {1, 1, 2});
  uint32_t subset = AddSubset(s, {}, {});
  s.subsets[subset].primitiveCount = 1;
  m.subsets = {subset, subset + 1};
  m.controllerKind = ckMorph;
  m.controllerIndex = uint32_t(s.morphSets.size());
  m.keyTimes = s.AddKeyTimes({0, 1, 2});
  // The key range is fixed before the loop pushes its three keys, so the loop must add exactly
  // three.
  sMorphChannel channel{0, {uint32_t(s.morphKeys.size()), uint32_t(s.morphKeys.size() + 3)}};
  for (int k = 0; k < 3; ++k) {
    float z = float(k);
    // Each key owns its own three positions, one per vertex in vertex buffer order, all at height
    // z = k.
    s.morphKeys.push_back(sMorphKey{s.AddVector3({{0, 0, z}, {1, 0, z}, {0, 1, z}})});
  }
  // Refers to the channel pushed on the next line; the range is read from the size before that
  // push.
  s.morphSets.push_back(sMorphSet{{uint32_t(s.morphChannels.size()), uint32_t(s.morphChannels.size() + 1)}});
  s.morphChannels.push_back(channel);
  m.clips = {uint32_t(s.clips.size()), uint32_t(s.clips.size() + 2)};
  s.clips.push_back(sClip{s.String("loop"), 0, 2, 2, kClipLoop});
  s.clips.push_back(sClip{s.String("step"), 0, 2, 2, kClipStep});
  s.meshes.push_back(m);
}

void AddAtlas(sSceneDescription& s) {
  sMesh m = MakeMesh(s.String("atlas"), 0, {0, 4}, 0, {0, 6});
  SetBox(m.boxMin, m.boxMax, {-1, -1, 0}, {1, 1, 0});
  uint32_t subset = AddSubset(s, {""}, {});
  m.subsets = {subset, subset + 1};
  m.controllerKind = ckTextureFrames;
  m.controllerIndex = uint32_t(s.atlases.size());
  // Cells of a quarter by a quarter, 16 frames, 4 in a row, which is why the clip below runs from
  // frame 0 to 15.
  s.atlases.push_back(sAtlas{0.25f, 0.25f, 16, 4});
  m.clips = {uint32_t(s.clips.size()), uint32_t(s.clips.size() + 1)};
  s.clips.push_back(sClip{s.String("flip"), 0, 15, 1, 0});
  s.meshes.push_back(m);
}

void AddShapes(sSceneDescription& s) {
  const cVector3 a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, shift{2, 0, 0};
  s.collisionShapes.push_back(Shape(s, "tri", 0, {0, 0, -1}, {1, 1, 2}, {a, b, c}));
  s.collisionShapes.push_back(Shape(s, "pair", 0, {0, 0, -1}, {3, 1, 2}, {a, b, c, a + shift, b + shift, c + shift}));
  s.collisionShapes.push_back(Shape(s, "poly", 3, {0, 0, -1}, {1, 1, 1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
  // The sample's points table already holds 22 entries here (9 from the morph keys, then 3, 6 and
  // 4 from the shapes above), so this shape's points are 22 to 27. Its indices 0 to 5 count from
  // the start of that range, not from the start of the table.
  sCollisionShape layers = Shape(s, "layers", 0, {-1, -1, -1}, {1, 1, 6},
                                 {{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}, {-1, -1, 3}, {1, -1, 3}, {0, 1, 3}});
  for (uint16_t i : {0, 1, 2, 3, 4, 5}) s.collisionIndices.push_back(i);
  // Shape() recorded the start before the indices were pushed; only the end moves, giving {0, 6}
  // in the sample. The shape is copied into the list afterwards, so this must come first.
  layers.indices = {layers.indices.first, uint32_t(s.collisionIndices.size())};
  s.collisionShapes.push_back(layers);
}

}  // namespace

sSceneDescription MakeSampleScene() {
  sSceneDescription s = MakeBoxScene();
  // The box's quad (buffer 0, index buffer 0) serves the first objects.
  s.meshes.clear();
  // Subsets and texture names go together with the mesh that used them, so the new ranges start at
  // 0 again. The strings stay, so "dummy" and "quadrants" keep indices 0 and 1.
  s.subsets.clear();
  s.textureNames.clear();
  sMesh textured = MakeMesh(s.String("textured"), 0, {0, 4}, 0, {0, 6});
  SetBox(textured.boxMin, textured.boxMax, {-1, -1, 0}, {1, 1, 0});
  uint32_t subset = AddSubset(s, {"tex_a", "tex_b", "tex_c"}, {sAddressMode{3, 2}});
  textured.subsets = {subset, subset + 1};
  s.meshes.push_back(textured);
  // The copy shares the subset, textures and buffers of "textured"; only its name differs.
  sMesh twin = textured;
  twin.name = s.String("twin");
  s.meshes.push_back(twin);
  // Has to run before the next vertex buffer is added: it takes index 1, and the twin below counts
  // on index 2.
  AddMorph(s);  // buffers 1
  // Buffer 2: the quad again, described by elements.
  sVertexBufferSource elements = s.vertexBuffers[0];
  elements.fvf = kElementFvf;
  // Matches the 20-byte vertices copied from buffer 0: three floats at byte 0, two floats at byte
  // 12, then the end element.
  elements.elements = {{0, 0, cVertexDeclaration::dtFloat3, 0, cVertexDeclaration::duPosition, 0},
                       {0, 12, cVertexDeclaration::dtFloat2, 0, cVertexDeclaration::duTexCoord, 0},
                       {0xff, 0, cVertexDeclaration::dtUnused, 0, 0, 0}};
  s.vertexBuffers.push_back(elements);
  // Only the vertex buffer changes. The indices still come from index buffer 0, as the copied quad
  // has the same vertex order.
  twin.vertexBuffer = 2;
  s.meshes.push_back(twin);
  AddAtlas(s);
  AddShapes(s);
  return s;
}

namespace {

// One quad object per part, each with its own buffers; u and v run from 0
// at the quad's (x0, y0) corner to uvMax at (x1, y1). With `half`, only the
// triangle of the (x0, y0) corner is drawn and hit.
void AddControlQuad(sSceneDescription& s, const char* name, float x0, float y0, float x1, float y1,
                    const char* texture = "", std::pair<float, float> uvMax = {1, 1}, bool half = false) {
  // One index serves for both the vertex and the index buffer, so the two lists must have equal
  // length on entry; each call adds one to both.
  const auto buffer = static_cast<uint32_t>(s.vertexBuffers.size());
  const uint32_t indexCount = half ? 3 : 6;
  sMesh mesh = MakeMesh(s.String(name), buffer, {0, 4}, buffer, {0, indexCount});
  // The corners are taken as given. A caller that passes y0 above y1 to flip the quad gets a box
  // with minimum and maximum swapped in y and has to set it again, as AddClipSquare does.
  const float lo[3] = {x0, y0, 0}, hi[3] = {x1, y1, 0};
  std::memcpy(mesh.boxMin, lo, sizeof lo);
  std::memcpy(mesh.boxMax, hi, sizeof hi);
  const auto subset = static_cast<uint32_t>(s.subsets.size());
  const auto firstName = static_cast<uint32_t>(s.textureNames.size());
  // Without a texture nothing is added, and the range built on the next line comes out empty.
  if (*texture) s.textureNames.push_back(s.String(texture));
  s.subsets.push_back(sSubset{0, indexCount / 3, {0, 0}, {firstName, static_cast<uint32_t>(s.textureNames.size())}});
  mesh.subsets = {subset, subset + 1};
  s.meshes.push_back(mesh);
  sVertexBufferSource vb;
  vb.fvf = 0x102;
  vb.vertexCount = 4;
  const auto [u, v] = uvMax;
  AppendVertexXyzUv(vb.data, x0, y0, 0, 0, 0);
  AppendVertexXyzUv(vb.data, x1, y0, 0, u, 0);
  AppendVertexXyzUv(vb.data, x1, y1, 0, u, v);
  AppendVertexXyzUv(vb.data, x0, y1, 0, 0, v);
  s.vertexBuffers.push_back(vb);
  // All four vertices are stored either way; the half quad uses 0, 1 and 3. For "button_half" that
  // is (0, 0), (100, 0) and (0, 50).
  if (half)
    s.indexBuffers.push_back({0, 1, 3});
  else
    s.indexBuffers.push_back({0, 1, 2, 0, 2, 3});
}

// A centred square of side 2 x half with one texture, wound for y up (scenes
// in centred units draw it unmirrored); with a clip name, a two-frame atlas
// (halves side by side) plays that clip once over `length`.
void AddClipSquare(sSceneDescription& s, const char* name, float half, const char* texture, const char* clip = "",
                   float length = 0.0f) {
  AddControlQuad(s, name, -half, half, half, -half, texture);
  // The reference stays valid because the lines below append to other vectors; adding a mesh here
  // could invalidate it.
  sMesh& mesh = s.meshes.back();
  SetBox(mesh.boxMin, mesh.boxMax, {-half, -half, 0}, {half, half, 0});
  if (!*clip) return;
  mesh.controllerKind = ckTextureFrames;
  mesh.controllerIndex = uint32_t(s.atlases.size());
  // Two cells, each half the texture wide and the full height, both in one row; the clip then runs
  // over frames 0 and 1.
  s.atlases.push_back(sAtlas{0.5f, 1.0f, 2, 2});
  mesh.clips = {uint32_t(s.clips.size()), uint32_t(s.clips.size() + 1)};
  s.clips.push_back(sClip{s.String(clip), 0, 1, length, 0});
}

}  // namespace

sSceneDescription MakeGameTypesScene() {
  sSceneDescription s;
  AddClipSquare(s, "glow", 16, "glow", "light", 0.5f);
  // This square and the next name the same clip, so they share the string "idle" but have an atlas
  // and a clip record each.
  AddClipSquare(s, "figure", 32, "figure", "idle", 0.5f);
  AddClipSquare(s, "lonely", 32, "lonely", "idle", 0.5f);
  AddClipSquare(s, "red", 50, "red");
  AddClipSquare(s, "green", 50, "green");
  s.collisionShapes.push_back(
      Shape(s, "lamp", 0, {0, 0, -1}, {100, 100, 1},
            {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}, {100, 100, 0}, {0, 100, 0}}));
  return s;
}

sSceneDescription MakeControlScene() {
  sSceneDescription s;
  AddControlQuad(s, "button", 0, 0, 100, 50, "atlas_2x2", {0.5f, 0.5f});
  AddControlQuad(s, "button_half", 0, 0, 100, 50, "atlas_2x2", {0.5f, 0.5f}, true);
  AddControlQuad(s, "check", 0, 0, 50, 50, "atlas_4x2", {0.25f, 0.5f});
  AddControlQuad(s, "slider", 0, 0, 300, 20);
  AddControlQuad(s, "tracker", 0, 0, 200, 20);
  AddControlQuad(s, "tracker_short", 0, 0, 10, 20);
  AddControlQuad(s, "tracker_tall", 0, 0, 20, 200);
  AddControlQuad(s, "knob", 0, 0, 20, 20);
  AddControlQuad(s, "selection", 0, 0, 100, 50);
  AddControlQuad(s, "clip", -1, -1, 0, 1);
  AddControlQuad(s, "promo", -200, -150, 200, 150);
  // Zero-initialising leaves the kind at 0, so the six points below form two triangles that cover
  // the rectangle. The index range is set empty at the end of the table, as in Shape().
  sCollisionShape label{};
  label.name = s.String("label");
  const float lo[3] = {0, 0, 0}, hi[3] = {100, 50, 0};
  std::memcpy(label.boxMin, lo, sizeof lo);
  std::memcpy(label.boxMax, hi, sizeof hi);
  label.points = s.AddVector3({{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {0, 0, 0}, {100, 50, 0}, {0, 50, 0}});
  const auto end = static_cast<uint32_t>(s.collisionIndices.size());
  label.indices = {end, end};
  s.collisionShapes.push_back(label);
  return s;
}

sSceneDescription MakeFormsScene() {
  sSceneDescription s;
  AddControlQuad(s, "quad", 0, 0, 100, 100, "forms_white");
  return s;
}

// Each keyed property needs five entries, one per key time. Rotations and colours share the
// quaternion table: rotations take 0 to 4 and colours 5 to 9.
sSceneDescription MakeWindowScene() {
  sSceneDescription s = MakeBoxScene();
  const sRange times = s.AddKeyTimes({0, 1, 2, 3, 4});
  const std::vector<cVector3> zeros(5, cVector3(0, 0, 0));
  const sRange pos = s.AddVector3(zeros);
  const sRange scl = s.AddVector3(zeros);
  const auto rotFirst = static_cast<uint32_t>(s.quaternions.size());
  for (int k = 0; k < 5; ++k) s.quaternions.push_back({0, 0, 0, 1});
  const auto colFirst = static_cast<uint32_t>(s.quaternions.size());
  for (int k = 0; k < 5; ++k) s.quaternions.push_back({1, 1, 1, 1});
  s.nodeAnimations.push_back({0, s.String("still"), times, pos, {rotFirst, rotFirst + 5}, scl, {colFirst, colFirst + 5}});
  return s;
}

sSceneDescription MakeExtrasItemsScene() {
  sSceneDescription s;
  AddControlQuad(s, "key", 0, 0, 10, 6, "forms_white");
  AddControlQuad(s, "rope", 0, 0, 20, 4, "forms_white");
  return s;
}

sSceneDescription MakeSpiritsItemsScene() {
  sSceneDescription s;
  for (const char* name : {"spirit_a", "spirit_b", "spirit_c", "spirit_a_sh", "spirit_b_sh", "spirit_c_sh"})
    AddControlQuad(s, name, 0, 0, 8, 8, "spirits_white");
  return s;
}

sSceneDescription MakeScreenFadeScene() {
  sSceneDescription s = MakeBoxScene();
  // Only the name, key times and colours are filled in; the other ranges stay {0, 0}, which is
  // empty.
  sNodeAnimation fade{};
  fade.name = s.String("fade_out");
  fade.keyTimes = s.AddKeyTimes({0, 1});
  const auto first = static_cast<uint32_t>(s.quaternions.size());
  s.quaternions.push_back({1, 1, 1, 1});
  s.quaternions.push_back({1, 1, 1, 0});
  // Colours live in the quaternion table, one per key time; the fourth component falls from 1 to
  // 0.
  fade.colors = {first, first + 2};
  s.nodeAnimations.push_back(fade);
  return s;
}

sSceneDescription MakeGalleryScene() {
  sSceneDescription s;
  for (const char* name : {"pic1", "pic2", "pic10"}) {
    // Passing y from 150 down to -150 puts v = 0 at the top when y points up. The box made from
    // those corners would be upside down, so the next line replaces it.
    AddControlQuad(s, name, -200, 150, 200, -150, name);
    SetBox(s.meshes.back().boxMin, s.meshes.back().boxMax, {-200, -150, 0}, {200, 150, 0});
  }
  AddControlQuad(s, "thumb", -50, 37.5f, 50, -37.5f, "forms_white");
  SetBox(s.meshes.back().boxMin, s.meshes.back().boxMax, {-50, -37.5f, 0}, {50, 37.5f, 0});
  s.collisionShapes.push_back(
      Shape(s, "thumb", 0, {-50, -37.5f, -1}, {50, 37.5f, 1},
            {{-50, -37.5f, 0}, {50, -37.5f, 0}, {50, 37.5f, 0}, {-50, -37.5f, 0}, {50, 37.5f, 0}, {-50, 37.5f, 0}}));
  return s;
}

sSceneDescription MakeIspyBoxScene() {
  sSceneDescription s;
  AddClipSquare(s, "item", 40, "forms_white");
  AddControlQuad(s, "cloth", -250, 50, 250, -50, "forms_white");
  SetBox(s.meshes.back().boxMin, s.meshes.back().boxMax, {-250, -50, 0}, {250, 50, 0});
  AddControlQuad(s, "box", -200, 150, 200, -150, "forms_white");
  SetBox(s.meshes.back().boxMin, s.meshes.back().boxMax, {-200, -150, 0}, {200, 150, 0});
  s.collisionShapes.push_back(
      Shape(s, "item", 0, {-40, -40, -1}, {40, 40, 1},
            {{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, -40, 0}, {40, 40, 0}, {-40, 40, 0}}));
  return s;
}

// Rotates each cell centre about the origin in kKeys equal steps. The list of key times must have
// kKeys entries, since a position belongs to the time at the same place. Each track appends its
// own five times and five positions.
void AddQuarterTurnTracks(sSceneDescription& s, const std::string& prefix, float half) {
  constexpr int kKeys = 5;
  const float quarter = 1.57079632679f;
  const float corners[2][2][2] = {{{-half, half}, {half, half}}, {{-half, -half}, {half, -half}}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 2; ++column) {
      sNodeAnimation turn{};
      turn.name = s.String(prefix + std::to_string(row) + "_" + std::to_string(column));
      turn.keyTimes = s.AddKeyTimes({0, 1, 2, 3, 4});
      std::vector<cVector3> positions;
      for (int k = 0; k < kKeys; ++k) {
        const float angle = quarter * float(k) / float(kKeys - 1);
        const float x = corners[row][column][0], y = corners[row][column][1];
        // Plain rotation by the key's angle: 0, 22.5, 45, 67.5 and 90 degrees. With half 50, (-50,
        // 50) passes about (-70.7, 0) at key 2 and ends near (-50, -50), keeping its distance from
        // the origin.
        positions.push_back({x * std::cos(angle) - y * std::sin(angle), x * std::sin(angle) + y * std::cos(angle), 0});
      }
      turn.positions = s.AddVector3(positions);
      s.nodeAnimations.push_back(turn);
    }
}

sSceneDescription MakeAnimalTurnScene() {
  sSceneDescription s = MakeBoxScene();
  AddQuarterTurnTracks(s, "turn_", 50);
  return s;
}

}  // namespace gscene
