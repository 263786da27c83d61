#pragma once
// The loaded form of a "gscene" file: its 23 tables as arrays of records in
// their stored layout, the vertex and index buffers, and name maps for mesh
// objects, node animations and collision shapes. A file is checked whole
// before anything is built: every table, range, index and buffer must lie
// inside the file and its tables, so later users index without checks.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "graphics/GSceneFormat.h"

class cDirectXVertexBuffer;
class cDirectXIndexBuffer;

class cGSceneData {
 public:
  // Where the parts of a file lie; the converter rewrites them in place.
  struct sLayout {
    gscene::sHeader header;
    uint32_t bufferBase = 0;  // start of the buffer tables
    uint32_t dataStart = 0;   // first vertex byte
    std::vector<gscene::sVertexBufferDesc> vertexBuffers;
    std::vector<uint32_t> indexCounts;
    std::vector<sVertexElement> elements;
    std::vector<uint32_t> strides;
    std::vector<uint32_t> vertexStarts;  // file offsets of each buffer's data
    std::vector<uint32_t> indexStarts;
  };

  cGSceneData();
  ~cGSceneData();
  cGSceneData(const cGSceneData&) = delete;
  cGSceneData& operator=(const cGSceneData&) = delete;

  // Reads and checks a whole file. False with the reason in `error` when the
  // file is not sound; nothing is built then. Device buffers are made only
  // with `buildBuffers`.
  bool Load(const uint8_t* data, size_t size, bool buildBuffers, std::string& error, sLayout* layout = nullptr);

  // Exact, case-sensitive; null when absent. A name stored twice maps to the later record.
  const gscene::sMesh* FindMesh(const std::string& name) const;
  const gscene::sCollisionShape* FindCollisionShape(const std::string& name) const;
  const gscene::sNodeAnimation* FindAnimation(const std::string& name) const;

  // The pool string of a string index; "" for an index the file lacks.
  const char* GetString(uint32_t index) const;
  cDirectXVertexBuffer* GetVertexBuffer(uint32_t n) const;
  cDirectXIndexBuffer* GetIndexBuffer(uint32_t n) const;
  uint32_t GetVertexBufferCount() const { return uint32_t(m_vertexBuffers.size()); }
  uint32_t GetIndexBufferCount() const { return uint32_t(m_indexBuffers.size()); }
  // Stride of the vertex buffer numbered n (0 when there is none).
  uint32_t GetStride(uint32_t n) const;

  // Tables, read-only after Load; indices and ranges of the file index them.
  std::vector<char> m_strings;             // 1
  std::vector<uint32_t> m_stringOffsets;   // 2
  std::vector<uint32_t> m_textureNames;    // 3
  std::vector<gscene::sMesh> m_meshes;     // 4
  std::vector<gscene::sNodeAnimation> m_nodeAnimations;  // 5
  std::vector<gscene::sCollisionShape> m_collisionShapes;  // 6
  std::vector<uint16_t> m_collisionIndices;  // 7
  std::vector<float> m_keyTimes;           // 8
  std::vector<gscene::sSubset> m_subsets;  // 9
  std::vector<gscene::sAddressMode> m_addressModes;  // 10
  std::vector<gscene::sVec2> m_vector2;    // 11
  std::vector<cVector3> m_vector3;         // 12
  std::vector<gscene::sQuat> m_quaternions;  // 13
  std::vector<gscene::sClip> m_clips;      // 14
  std::vector<gscene::sAtlas> m_atlases;   // 15
  std::vector<gscene::sMorphSet> m_morphSets;  // 16
  std::vector<gscene::sSkeleton> m_skeletons;  // 17
  std::vector<gscene::sMorphKey> m_morphKeys;  // 18
  std::vector<gscene::sMorphChannel> m_morphChannels;  // 19
  std::vector<gscene::sBoneTrack> m_boneTracks;  // 20
  std::vector<gscene::sJoint> m_joints;    // 21
  std::vector<gscene::sBone> m_bones;      // 22
  std::vector<gscene::sBoneWeight> m_boneWeights;  // 23

 private:
  bool ReadTables(const uint8_t* data, size_t size, sLayout& layout, std::string& error);
  bool Validate(const uint8_t* data, const sLayout& layout, std::string& error) const;
  void BuildBuffers(const uint8_t* data, const sLayout& layout);
  void BuildMaps();
  void Clear();

  std::vector<std::unique_ptr<cDirectXVertexBuffer>> m_vertexBuffers;
  std::vector<std::unique_ptr<cDirectXIndexBuffer>> m_indexBuffers;
  std::vector<uint32_t> m_strides;
  std::map<std::string, const gscene::sMesh*> m_meshMap;
  std::map<std::string, const gscene::sNodeAnimation*> m_animationMap;
  std::map<std::string, const gscene::sCollisionShape*> m_shapeMap;
};
