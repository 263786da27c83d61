#pragma once
// Record layouts of the "gscene" model file. Every table is an array of
// fixed-size little-endian records; the structs below mirror them byte for
// byte so that records are copied in whole with memcpy (never read by
// casting into the file buffer, which may be misaligned).

#include <bit>
#include <cstdint>

#include "foundation/cVector3.h"
#include "graphics/cVertexDeclaration.h"

static_assert(std::endian::native == std::endian::little, "gscene records are copied as stored");

namespace gscene {

constexpr uint32_t kTableCount = 23;
constexpr uint32_t kBufferTableCount = 3;
constexpr uint32_t kHeaderSize = 220;
constexpr uint32_t kElementFvf = 0xFFFFFFFFu;  // buffer described by vertex elements

// Table numbers (1-based, as in the directory).
enum eTable : uint32_t {
  tStringPool = 1, tStringOffsets, tTextureNames, tMeshes, tNodeAnimations, tCollisionShapes, tCollisionIndices,
  tKeyTimes, tSubsets, tAddressModes, tVector2, tVector3, tQuaternions, tClips, tAtlases, tMorphSets, tSkeletons,
  tMorphKeys, tMorphChannels, tBoneTracks, tJoints, tBones, tBoneWeights
};
enum eBufferTable : uint32_t { bVertexBuffers = 0, bIndexBuffers, bElements };
enum eControllerKind : uint32_t { ckNone = 0, ckMorph = 1, ckTextureFrames = 2, ckSkeleton = 3 };

struct sRange {
  uint32_t first = 0;
  uint32_t end = 0;  // exclusive
  uint32_t Count() const { return end > first ? end - first : 0; }
};
static_assert(sizeof(sRange) == 8);

struct sDirEntry {
  uint32_t offset = 0;
  uint32_t count = 0;
};

struct sHeader {
  uint32_t word0 = 0;
  sDirEntry tables[kTableCount];
  sDirEntry buffers[kBufferTableCount];
  uint32_t word1 = 0;
  uint32_t word2 = 0;
};
static_assert(sizeof(sHeader) == kHeaderSize);

struct sVec2 {
  float x = 0, y = 0;
};
static_assert(sizeof(sVec2) == 8);
static_assert(sizeof(cVector3) == 12);

struct sQuat {
  float x = 0, y = 0, z = 0, w = 1;
};
static_assert(sizeof(sQuat) == 16);

struct sMesh {
  uint32_t reserved;
  uint32_t name;
  float boxMin[3];
  float boxMax[3];
  sRange subsets;
  uint32_t controllerKind;
  uint32_t controllerIndex;
  sRange clips;
  sRange keyTimes;
  uint32_t vertexBuffer;
  sRange vertices;
  uint32_t indexBuffer;
  sRange indices;
};
static_assert(sizeof(sMesh) == 88);

struct sNodeAnimation {
  uint32_t reserved;
  uint32_t name;
  sRange keyTimes, positions, rotations, scales, colors;
};
static_assert(sizeof(sNodeAnimation) == 48);

struct sCollisionShape {
  uint32_t reserved[2];
  uint32_t name;
  uint32_t kind;  // 3: one flat polygon
  float boxMin[3];
  float boxMax[3];
  sRange points;   // table 12
  sRange indices;  // table 7; empty: points three by three
};
static_assert(sizeof(sCollisionShape) == 56);

struct sSubset {
  uint32_t firstIndex;
  uint32_t primitiveCount;
  sRange addressModes;
  sRange textureNames;
};
static_assert(sizeof(sSubset) == 24);

struct sAddressMode {
  uint32_t u = 1, v = 1;
};
static_assert(sizeof(sAddressMode) == 8);

struct sClip {
  uint32_t name;
  float first;
  float last;
  float length;
  uint32_t flags;  // bit 0 loop, bit 1 step
};
static_assert(sizeof(sClip) == 20);
constexpr uint32_t kClipLoop = 1, kClipStep = 2;

struct sAtlas {
  float cellWidth;
  float cellHeight;
  uint32_t frameCount;
  uint32_t perRow;
};
static_assert(sizeof(sAtlas) == 16);

struct sMorphSet {
  sRange channels;
};
static_assert(sizeof(sMorphSet) == 8);

struct sSkeleton {
  sRange unused;
  sRange bones, roots, tracks;
};
static_assert(sizeof(sSkeleton) == 32);

struct sMorphKey {
  sRange values;
};
static_assert(sizeof(sMorphKey) == 8);

struct sMorphChannel {
  uint32_t kind;  // 0 position, 1 normal, 2 colour, 3..10 texture set kind - 3
  sRange keys;
};
static_assert(sizeof(sMorphChannel) == 12);

struct sBoneTrack {
  uint32_t joint;
  sRange scales, rotations, translations;
};
static_assert(sizeof(sBoneTrack) == 28);

struct sJoint {
  uint32_t id;
  uint32_t bone;
  float scale[3];
  float translation[3];
  float rotation[4];
  sRange children;
};
static_assert(sizeof(sJoint) == 56);

struct sBone {
  uint32_t name;
  sRange weights;
  float offset[16];
};
static_assert(sizeof(sBone) == 76);

struct sBoneWeight {
  uint32_t vertex;
  float weight;
};
static_assert(sizeof(sBoneWeight) == 8);

struct sVertexBufferDesc {
  uint32_t fvf;  // kElementFvf: described by the element range
  sRange elements;  // includes the end element
  uint32_t vertexCount;
};
static_assert(sizeof(sVertexBufferDesc) == 16);

// Record size of table t (1..23); 0 for anything else.
constexpr uint32_t RecordSize(uint32_t t) {
  constexpr uint32_t kSizes[kTableCount + 1] = {0,  1,  4,  4,  88, 48, 56, 2,  4,  24, 8,  8,
                                                12, 16, 20, 16, 8,  32, 8,  12, 28, 56, 76, 8};
  return t >= 1 && t <= kTableCount ? kSizes[t] : 0;
}
constexpr uint32_t BufferRecordSize(uint32_t b) {
  return b == bVertexBuffers ? 16 : b == bIndexBuffers ? 4 : b == bElements ? 8 : 0;
}

}  // namespace gscene
