/*
 * Turns the bytes of a scene file into record tables, device buffers and name maps. Load runs the
 * stages in a fixed order: ReadTables copies the records and works out where vertex and index data
 * lie, Validate checks the references between tables, and then BuildBuffers and BuildMaps use the
 * result without checking again. The sLayout filled by ReadTables carries offsets and strides to
 * the later stages. Checks report through cChecker, which keeps one message, and a failure at any
 * check ends the load with false.
 */
#include "graphics/cGSceneData.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/cDirectXIndexBuffer.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "platform/RenderDevice.h"

using namespace gscene;

namespace {

// Copies `count` records of `recordSize` bytes at `start` when they lie inside
// the file; `end` receives the position after them.
template <class T>
bool CopyRecords(const uint8_t* data, size_t size, uint64_t start, uint32_t count, uint32_t recordSize,
                 std::vector<T>& out, uint64_t& end) {
  // The bytes are copied straight into the vector, so T must be plain data and recordSize must
  // equal the size of T.
  static_assert(std::is_trivially_copyable_v<T>);
  uint64_t bytes = uint64_t(count) * recordSize;
  // Testing start first keeps size - start from wrapping, and the 64-bit product cannot overflow
  // for two 32-bit factors.
  if (start > size || bytes > size - start) return false;
  out.resize(count);
  if (bytes) std::memcpy(out.data(), data + start, size_t(bytes));
  end = start + bytes;
  return true;
}

// The format may use up to two unsigned values; a longer text is cut to fit the 160-byte buffer.
std::string Format(const char* format, uint32_t a, uint32_t b = 0) {
  char text[160];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Collects the first reason a file is refused.
class cChecker {
 public:
  cChecker(const cGSceneData& d, std::string& error) : m_d(d), m_error(error) {}

  // Returns false so that a check can report and fail in one return statement.
  bool Fail(const std::string& reason) {
    if (m_error.empty()) m_error = reason;
    return false;
  }
  bool Range(const sRange& r, size_t count, const char* what, uint32_t record) {
    // Ranges are half-open, so an empty range with first and end both equal to count passes.
    if (r.first <= r.end && r.end <= count) return true;
    return Fail(std::string(what) + Format(" range of record %u outside its table", record));
  }
  bool Index(uint32_t i, size_t count, const char* what, uint32_t record) {
    if (i < count) return true;
    return Fail(std::string(what) + Format(" index of record %u out of bounds", record));
  }
  bool String(uint32_t index, const char* what, uint32_t record) {
    if (index >= m_d.m_stringOffsets.size())
      return Fail(std::string(what) + Format(" name of record %u: string index %u out of bounds", record, index));
    uint32_t offset = m_d.m_stringOffsets[index];
    const auto& pool = m_d.m_strings;
    // A terminator must exist between the offset and the end of the pool, because GetString hands
    // out a raw pointer that callers read as a C string.
    if (offset >= pool.size() || std::memchr(pool.data() + offset, 0, pool.size() - offset) == nullptr)
      return Fail(Format("string %u outside the pool or unterminated", index));
    return true;
  }

 private:
  const cGSceneData& m_d;
  std::string& m_error;
};

}  // namespace

cGSceneData::cGSceneData() = default;
cGSceneData::~cGSceneData() = default;

bool cGSceneData::Load(const uint8_t* data, size_t size, bool buildBuffers, std::string& error, sLayout* layoutOut) {
  // The maps point into the table vectors, so they are emptied before ReadTables can resize those
  // vectors.
  Clear();
  error.clear();
  sLayout layout;
  // Validate reads index data through the offsets in layout, so it may run only after ReadTables
  // has succeeded.
  if (!ReadTables(data, size, layout, error) || !Validate(data, layout, error)) {
    Clear();
    return false;
  }
  m_strides = layout.strides;
  if (buildBuffers) BuildBuffers(data, layout);
  // The name maps need the tables in their final place, with string indices already checked.
  BuildMaps();
  // Moved out last, since BuildBuffers still reads the layout.
  if (layoutOut) *layoutOut = std::move(layout);
  return true;
}

void cGSceneData::Clear() {
  m_meshMap.clear();
  m_animationMap.clear();
  m_shapeMap.clear();
  m_vertexBuffers.clear();
  m_indexBuffers.clear();
  m_strides.clear();
}

bool cGSceneData::ReadTables(const uint8_t* data, size_t size, sLayout& layout, std::string& error) {
  if (size < kHeaderSize) {
    error = "header cut short";
    return false;
  }
  std::memcpy(&layout.header, data, kHeaderSize);
  // pos follows the end of the last non-empty table read. It never exceeds size, which is what
  // keeps the later size - pos subtractions from wrapping.
  uint64_t pos = kHeaderSize;
  bool ok = true;
  // Table numbers start at 1, hence t - 1, and stored offsets count from the end of the header. An
  // empty table leaves pos alone. After a failure the remaining calls do nothing, so the first
  // error text survives.
  auto table = [&](uint32_t t, auto& out) {
    const sDirEntry& e = layout.header.tables[t - 1];
    if (!ok || e.count == 0) return;
    ok = CopyRecords(data, size, uint64_t(kHeaderSize) + e.offset, e.count, RecordSize(t), out, pos);
    if (!ok) error = Format("table %u outside the file", t);
  };
  table(tStringPool, m_strings);
  table(tStringOffsets, m_stringOffsets);
  table(tTextureNames, m_textureNames);
  table(tMeshes, m_meshes);
  table(tNodeAnimations, m_nodeAnimations);
  table(tCollisionShapes, m_collisionShapes);
  table(tCollisionIndices, m_collisionIndices);
  table(tKeyTimes, m_keyTimes);
  table(tSubsets, m_subsets);
  table(tAddressModes, m_addressModes);
  table(tVector2, m_vector2);
  table(tVector3, m_vector3);
  table(tQuaternions, m_quaternions);
  table(tClips, m_clips);
  table(tAtlases, m_atlases);
  table(tMorphSets, m_morphSets);
  table(tSkeletons, m_skeletons);
  table(tMorphKeys, m_morphKeys);
  table(tMorphChannels, m_morphChannels);
  table(tBoneTracks, m_boneTracks);
  table(tJoints, m_joints);
  table(tBones, m_bones);
  table(tBoneWeights, m_boneWeights);
  if (!ok) return false;

  // The buffer tables follow the last table read.
  layout.bufferBase = uint32_t(pos);
  // Same scheme as the table lambda, but numbered from 0 and with offsets counted from bufferBase.
  auto buffer = [&](uint32_t b, auto& out) {
    const sDirEntry& e = layout.header.buffers[b];
    if (!ok || e.count == 0) return;
    ok = CopyRecords(data, size, uint64_t(layout.bufferBase) + e.offset, e.count, BufferRecordSize(b), out, pos);
    if (!ok) error = Format("buffer table %u outside the file", b);
  };
  buffer(bVertexBuffers, layout.vertexBuffers);
  buffer(bIndexBuffers, layout.indexCounts);
  buffer(bElements, layout.elements);
  if (!ok) return false;

  // The vertex data starts where the last non-empty buffer table ended, followed directly by the
  // index data.
  layout.dataStart = uint32_t(pos);
  for (uint32_t i = 0; i < layout.vertexBuffers.size(); ++i) {
    const sVertexBufferDesc& d = layout.vertexBuffers[i];
    uint32_t stride = 0;
    if (d.fvf == kElementFvf) {
      // Checked here and not in Validate, because the declaration on the next step reads these
      // elements to get the stride.
      if (d.elements.first > d.elements.end || d.elements.end > layout.elements.size()) {
        error = Format("vertex buffer %u: element range outside its table", i);
        return false;
      }
      stride = cVertexDeclaration(layout.elements.data() + d.elements.first, d.elements.Count()).GetStride();
    } else {
      stride = uint32_t(platform::DecodeFvf(d.fvf).stride);
    }
    // Without this, a stride of 0 would make the byte count 0 and let any vertex count pass the
    // size test below.
    if (stride == 0 && d.vertexCount != 0) {
      error = Format("vertex buffer %u has no vertex size", i);
      return false;
    }
    uint64_t bytes = uint64_t(d.vertexCount) * stride;
    if (bytes > size - pos) {
      error = Format("vertex data of buffer %u cut short", i);
      return false;
    }
    // Buffers are packed without padding: 10 vertices of 20 bytes at position 1000 put the next
    // buffer at 1200.
    layout.vertexStarts.push_back(uint32_t(pos));
    pos += bytes;
    layout.strides.push_back(stride);
  }
  for (uint32_t i = 0; i < layout.indexCounts.size(); ++i) {
    // Indices are 16-bit, two bytes each.
    uint64_t bytes = uint64_t(layout.indexCounts[i]) * 2;
    if (bytes > size - pos) {
      error = Format("index data of buffer %u cut short", i);
      return false;
    }
    layout.indexStarts.push_back(uint32_t(pos));
    pos += bytes;
  }
  return true;
}

namespace {

// Relies on earlier checks: ValidateMesh has tested controllerIndex, and Validate has already
// passed the channel and key ranges of the morph tables.
bool ValidateMorph(const cGSceneData& d, const sMesh& m, uint32_t i, cChecker& c) {
  const sMorphSet& set = d.m_morphSets[m.controllerIndex];
  for (uint32_t ch = set.channels.first; ch < set.channels.end; ++ch) {
    const sMorphChannel& channel = d.m_morphChannels[ch];
    // The controller picks a channel's key by the object's key-time index.
    if (channel.keys.Count() < m.keyTimes.Count()) return c.Fail(Format("mesh %u: morph channel %u lacks keys", i, ch));
    // The channel kind selects the table its key values index: 0 and 1 use the 3D vectors, 3 and
    // above the 2D vectors. Kind 2 gets SIZE_MAX, which skips the table check but not the length
    // check below.
    size_t values = channel.kind <= 1 ? d.m_vector3.size() : channel.kind >= 3 ? d.m_vector2.size() : SIZE_MAX;
    for (uint32_t k = 0; k < m.keyTimes.Count(); ++k) {
      const sRange& r = d.m_morphKeys[channel.keys.first + k].values;
      if (values != SIZE_MAX && !c.Range(r, values, "morph-key value", channel.keys.first + k)) return false;
      // Key values are written over the object's own copy of its vertices.
      if (r.Count() > m.vertices.Count()) return c.Fail(Format("mesh %u: morph key longer than its vertices", i));
    }
  }
  return true;
}

bool ValidateMesh(const cGSceneData& d, const uint8_t* data, const cGSceneData::sLayout& layout, const sMesh& m,
                  uint32_t i, cChecker& c) {
  // The order matters: the vertex-buffer index is tested before the last condition uses it as a
  // subscript, and the index-buffer index before the lines below do.
  if (!c.String(m.name, "mesh", i) || !c.Range(m.subsets, d.m_subsets.size(), "mesh subset", i) ||
      !c.Range(m.clips, d.m_clips.size(), "mesh clip", i) ||
      !c.Range(m.keyTimes, d.m_keyTimes.size(), "mesh key-time", i) ||
      !c.Index(m.vertexBuffer, layout.vertexBuffers.size(), "mesh vertex-buffer", i) ||
      !c.Index(m.indexBuffer, layout.indexCounts.size(), "mesh index-buffer", i) ||
      !c.Range(m.vertices, layout.vertexBuffers[m.vertexBuffer].vertexCount, "mesh vertex", i))
    return false;
  const uint32_t indexCount = layout.indexCounts[m.indexBuffer];
  if (!c.Range(m.indices, indexCount, "mesh index", i)) return false;
  const uint8_t* indices = data + layout.indexStarts[m.indexBuffer];
  for (uint32_t k = m.indices.first; k < m.indices.end; ++k) {
    uint16_t index;
    // Copied bytewise because index data follows packed vertex data and may start at an odd
    // address.
    std::memcpy(&index, indices + 2 * size_t(k), 2);
    // Indices count from the mesh's first vertex, not from the start of the buffer: a mesh with
    // vertices 100 to 150 may use 0 to 49.
    if (index >= m.vertices.Count()) return c.Fail(Format("mesh %u: index past its vertices", i));
  }
  for (uint32_t s = m.subsets.first; s < m.subsets.end; ++s) {
    const sSubset& subset = d.m_subsets[s];
    // Three indices per primitive, summed in 64 bits so that large values cannot wrap. A subset
    // starting at 30 with 10 primitives needs at least 60 indices. The limit is the whole index
    // buffer, not the mesh's own index range.
    if (uint64_t(subset.firstIndex) + uint64_t(subset.primitiveCount) * 3 > indexCount)
      return c.Fail(Format("mesh %u: subset %u past its index buffer", i, s));
  }
  // The kind decides which table controllerIndex refers to; for other kinds the index is not
  // checked.
  switch (m.controllerKind) {
    case ckMorph:
      return c.Index(m.controllerIndex, d.m_morphSets.size(), "mesh morph-set", i) && ValidateMorph(d, m, i, c);
    case ckTextureFrames: return c.Index(m.controllerIndex, d.m_atlases.size(), "mesh atlas", i);
    case ckSkeleton: return c.Index(m.controllerIndex, d.m_skeletons.size(), "mesh skeleton", i);
    default: return true;
  }
}

}  // namespace

bool cGSceneData::Validate(const uint8_t* data, const sLayout& layout, std::string& error) const {
  cChecker c(*this, error);
  bool ok = true;
  // Runs one check over a table and stops at the first failure; once ok is false, later tables are
  // skipped as well.
  auto all = [&](const auto& table, auto check) {
    for (uint32_t i = 0; ok && i < table.size(); ++i) ok = check(table[i], i);
  };
  all(m_textureNames, [&](uint32_t name, uint32_t i) { return c.String(name, "texture", i); });
  all(m_subsets, [&](const sSubset& s, uint32_t i) {
    return c.Range(s.addressModes, m_addressModes.size(), "subset address-mode", i) &&
           c.Range(s.textureNames, m_textureNames.size(), "subset texture-name", i);
  });
  all(m_clips, [&](const sClip& clip, uint32_t i) { return c.String(clip.name, "clip", i); });
  all(m_atlases, [&](const sAtlas& a, uint32_t i) {
    return a.perRow > 0 || c.Fail(Format("texture atlas %u has 0 frames per row", i));
  });
  // Sets and channels are checked before the meshes at the end, because ValidateMorph follows them
  // without testing their ranges.
  all(m_morphSets, [&](const sMorphSet& s, uint32_t i) {
    return c.Range(s.channels, m_morphChannels.size(), "morph-set channel", i);
  });
  all(m_morphChannels, [&](const sMorphChannel& ch, uint32_t i) {
    return c.Range(ch.keys, m_morphKeys.size(), "morph-channel key", i);
  });
  all(m_skeletons, [&](const sSkeleton& s, uint32_t i) {
    return c.Range(s.bones, m_bones.size(), "skeleton bone", i) &&
           c.Range(s.roots, m_joints.size(), "skeleton root", i) &&
           c.Range(s.tracks, m_boneTracks.size(), "skeleton track", i);
  });
  all(m_boneTracks, [&](const sBoneTrack& t, uint32_t i) {
    return c.Range(t.scales, m_vector3.size(), "bone-track scale", i) &&
           c.Range(t.rotations, m_quaternions.size(), "bone-track rotation", i) &&
           c.Range(t.translations, m_vector3.size(), "bone-track translation", i);
  });
  all(m_joints, [&](const sJoint& j, uint32_t i) { return c.Range(j.children, m_joints.size(), "joint child", i); });
  all(m_bones, [&](const sBone& b, uint32_t i) {
    return c.String(b.name, "bone", i) && c.Range(b.weights, m_boneWeights.size(), "bone weight", i);
  });
  // Colours are ranges in the quaternion table, shared with the rotations.
  all(m_nodeAnimations, [&](const sNodeAnimation& a, uint32_t i) {
    return c.String(a.name, "node animation", i) && c.Range(a.keyTimes, m_keyTimes.size(), "animation key-time", i) &&
           c.Range(a.positions, m_vector3.size(), "animation position", i) &&
           c.Range(a.rotations, m_quaternions.size(), "animation rotation", i) &&
           c.Range(a.scales, m_vector3.size(), "animation scale", i) &&
           c.Range(a.colors, m_quaternions.size(), "animation colour", i);
  });
  all(m_collisionShapes, [&](const sCollisionShape& s, uint32_t i) {
    if (!c.String(s.name, "collision shape", i) || !c.Range(s.points, m_vector3.size(), "collision point", i) ||
        !c.Range(s.indices, m_collisionIndices.size(), "collision index", i))
      return false;
    // As with meshes, collision indices count from the shape's own first point.
    for (uint32_t k = s.indices.first; k < s.indices.end; ++k)
      if (m_collisionIndices[k] >= s.points.Count()) return c.Fail(Format("collision shape %u: index past its points", i));
    return true;
  });
  all(m_meshes, [&](const sMesh& m, uint32_t i) { return ValidateMesh(*this, data, layout, m, i, c); });
  return ok;
}

// Needs a layout that passed ReadTables, since the offsets, strides and element ranges are used
// unchecked.
void cGSceneData::BuildBuffers(const uint8_t* data, const sLayout& layout) {
  for (uint32_t i = 0; i < layout.vertexBuffers.size(); ++i) {
    const sVertexBufferDesc& d = layout.vertexBuffers[i];
    auto vb = std::make_unique<cDirectXVertexBuffer>();
    if (d.fvf == kElementFvf)
      vb->SetFormat(-1, layout.elements.data() + d.elements.first, d.elements.Count());
    else
      vb->SetFormat(int32_t(d.fvf));
    vb->SetCapacity(d.vertexCount);
    vb->Resize(d.vertexCount);
    if (d.vertexCount != 0) {
      if (void* p = vb->Lock(0, d.vertexCount, 0)) {
        std::memcpy(p, data + layout.vertexStarts[i], size_t(d.vertexCount) * layout.strides[i]);
        vb->Unlock();
      }
    }
    // Empty buffers are appended too, so that position i stays the buffer number that meshes refer
    // to.
    m_vertexBuffers.push_back(std::move(vb));
  }
  for (uint32_t i = 0; i < layout.indexCounts.size(); ++i) {
    // Goes through a vector to give Assign properly aligned 16-bit values.
    std::vector<uint16_t> indices(layout.indexCounts[i]);
    if (!indices.empty()) std::memcpy(indices.data(), data + layout.indexStarts[i], indices.size() * 2);
    auto ib = std::make_unique<cDirectXIndexBuffer>();
    ib->Assign(indices.data(), uint32_t(indices.size()));
    m_indexBuffers.push_back(std::move(ib));
  }
}

// Stores addresses of table elements, so the mesh, animation and shape vectors must not be resized
// while the maps are in use.
void cGSceneData::BuildMaps() {
  for (const sMesh& m : m_meshes) m_meshMap[GetString(m.name)] = &m;
  for (const sNodeAnimation& a : m_nodeAnimations) m_animationMap[GetString(a.name)] = &a;
  for (const sCollisionShape& s : m_collisionShapes) m_shapeMap[GetString(s.name)] = &s;
}

namespace {

template <class T>
const T* Lookup(const std::map<std::string, const T*>& map, const std::string& name) {
  auto it = map.find(name);
  return it == map.end() ? nullptr : it->second;
}

}  // namespace

const sMesh* cGSceneData::FindMesh(const std::string& name) const { return Lookup(m_meshMap, name); }
const sCollisionShape* cGSceneData::FindCollisionShape(const std::string& name) const {
  return Lookup(m_shapeMap, name);
}
const sNodeAnimation* cGSceneData::FindAnimation(const std::string& name) const {
  return Lookup(m_animationMap, name);
}

// Repeats the checks of cChecker::String, so an unchecked index is fine here. The pointer refers
// into m_strings and holds only as long as that vector is unchanged.
const char* cGSceneData::GetString(uint32_t index) const {
  if (index >= m_stringOffsets.size()) return "";
  uint32_t offset = m_stringOffsets[index];
  if (offset >= m_strings.size() || !std::memchr(m_strings.data() + offset, 0, m_strings.size() - offset)) return "";
  return m_strings.data() + offset;
}

// The buffer stays owned by this object. Null is also the answer for a file loaded without
// buildBuffers.
cDirectXVertexBuffer* cGSceneData::GetVertexBuffer(uint32_t n) const {
  return n < m_vertexBuffers.size() ? m_vertexBuffers[n].get() : nullptr;
}

cDirectXIndexBuffer* cGSceneData::GetIndexBuffer(uint32_t n) const {
  return n < m_indexBuffers.size() ? m_indexBuffers[n].get() : nullptr;
}

// Strides come from the layout, so they are known even when no device buffers were made.
uint32_t cGSceneData::GetStride(uint32_t n) const { return n < m_strides.size() ? m_strides[n] : 0; }
