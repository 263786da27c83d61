/*
 * Loads the source once to validate it and obtain its layout, then reverses a copy of the bytes in
 * place: header, tables, vertices, indices. The steps take their offsets and counts from the
 * layout, which stays in native order, because those in the copy are unreadable once reversed.
 * Each value must be reversed exactly once, as a second pass would restore it.
 */
#include "graphics/ConvertGScene.h"

#include <cstring>
#include <vector>

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "graphics/cGSceneData.h"

using namespace gscene;

namespace {

void Swap32(uint8_t* p) {
  std::swap(p[0], p[3]);
  std::swap(p[1], p[2]);
}
void Swap16(uint8_t* p) { std::swap(p[0], p[1]); }

// Reverses the 4-byte words of `count` records, leaving `keep` leading bytes
// of each record as stored.
void SwapRecords(uint8_t* p, uint32_t count, uint32_t recordSize, uint32_t keep) {
  // With recordSize 12 and keep 4 the words at 4 and 8 are reversed. A tail shorter than 4 bytes
  // stays as stored.
  for (uint32_t r = 0; r < count; ++r, p += recordSize)
    for (uint32_t w = keep; w + 4 <= recordSize; w += 4) Swap32(p + w);
}

void SwapTables(uint8_t* bytes, const cGSceneData::sLayout& layout) {
  // Table numbers start at 1, the directory array at 0.
  for (uint32_t t = 1; t <= kTableCount; ++t) {
    const sDirEntry& e = layout.header.tables[t - 1];
    uint8_t* p = bytes + kHeaderSize + e.offset;
    if (e.count == 0 || t == tStringPool) continue;
    // These are 16-bit values: reversing them as 4-byte words would also exchange neighbouring
    // indices.
    if (t == tCollisionIndices) {
      for (uint32_t i = 0; i < e.count; ++i) Swap16(p + 2 * i);
      continue;
    }
    // The kept bytes lead each record of these tables. Everything after them is reversed as 4-byte
    // words, so a smaller field placed there would be scrambled.
    uint32_t keep = (t == tMeshes || t == tNodeAnimations) ? 4 : t == tCollisionShapes ? 8 : 0;
    SwapRecords(p, e.count, RecordSize(t), keep);
  }
  for (uint32_t b = 0; b < kBufferTableCount; ++b) {
    const sDirEntry& e = layout.header.buffers[b];
    // Buffer offsets count from bufferBase, not from the end of the header as table offsets do.
    uint8_t* p = bytes + layout.bufferBase + e.offset;
    if (b != bElements) {
      SwapRecords(p, e.count, BufferRecordSize(b), 0);
      continue;
    }
    // An element is 8 bytes: two 16-bit values, then four single bytes that have no byte order.
    for (uint32_t i = 0; i < e.count; ++i) {
      Swap16(p + 8 * i);
      Swap16(p + 8 * i + 2);
    }
  }
}

// The elements whose float components are reversed: the file's own list, or
// one built from the FVF code.
std::vector<sVertexElement> ConversionElements(const cGSceneData::sLayout& layout, const sVertexBufferDesc& d) {
  std::vector<sVertexElement> list;
  // The last entry of the range is left out, so it takes two entries to yield one element; a
  // shorter range falls back to the FVF code.
  if (d.elements.Count() >= 2) {
    for (uint32_t i = d.elements.first; i + 1 < d.elements.end; ++i) list.push_back(layout.elements[i]);
    return list;
  }
  // Offsets accumulate in the order of the add calls. For fvf 0x112 they are position 0, normal 12
  // and one texture coordinate 24, 32 bytes in all.
  uint16_t offset = 0;
  auto add = [&](uint8_t type, uint8_t usage, uint8_t index, uint16_t size) {
    list.push_back(sVertexElement{0, offset, type, 0, usage, index});
    offset = uint16_t(offset + size);
  };
  if (d.fvf & 0x2) add(cVertexDeclaration::dtFloat3, cVertexDeclaration::duPosition, 0, 12);
  if (d.fvf & 0x10) add(cVertexDeclaration::dtFloat3, cVertexDeclaration::duNormal, 0, 12);
  // SwapVertices leaves the colour's single bytes alone; it is listed so that the texture
  // coordinates after it get the right offset.
  if (d.fvf & 0x40) add(cVertexDeclaration::dtUByte4, cVertexDeclaration::duColor, 0, 4);
  for (uint8_t k = 0; k < ((d.fvf >> 8) & 15); ++k) add(cVertexDeclaration::dtFloat2, cVertexDeclaration::duTexCoord, k, 8);
  return list;
}

void SwapVertices(uint8_t* bytes, const cGSceneData::sLayout& layout) {
  for (uint32_t i = 0; i < layout.vertexBuffers.size(); ++i) {
    const sVertexBufferDesc& d = layout.vertexBuffers[i];
    const uint32_t stride = layout.strides[i];
    const auto elements = ConversionElements(layout, d);
    uint8_t* vertex = bytes + layout.vertexStarts[i];
    for (uint32_t v = 0; v < d.vertexCount; ++v, vertex += stride) {
      for (const sVertexElement& e : elements) {
        if (e.type > cVertexDeclaration::dtFloat4 || e.type == cVertexDeclaration::dtFloat1) continue;
        // The float type codes run from 0, so the code plus one is the number of components:
        // dtFloat3 gives 3.
        uint32_t floats = e.type + 1u;
        // Vertices are stepped by the loader's stride; a component past it is not ours.
        for (uint32_t k = 0; k < floats && e.offset + 4 * (k + 1) <= stride; ++k) Swap32(vertex + e.offset + 4 * k);
      }
    }
  }
  for (uint32_t i = 0; i < layout.indexCounts.size(); ++i)
    for (uint32_t k = 0; k < layout.indexCounts[i]; ++k) Swap16(bytes + layout.indexStarts[i] + 2 * size_t(k));
}

}  // namespace

bool ConvertGScene(cStream& source, cStream& target) {
  cMemoryStream input(source);
  cGSceneData check;
  cGSceneData::sLayout layout;
  std::string error;
  // On failure nothing has been written to the target.
  if (!check.Load(input.GetData(), input.GetSize(), false, error, &layout)) {
    DK_ERROR("ConvertGScene: %s", error.c_str());
    return false;
  }
  std::vector<uint8_t> bytes(input.GetData(), input.GetData() + input.GetSize());
  for (uint32_t w = 0; w < kHeaderSize; w += 4) Swap32(bytes.data() + w);
  SwapTables(bytes.data(), layout);
  SwapVertices(bytes.data(), layout);
  target.Write(bytes.data(), uint32_t(bytes.size()));
  return true;
}
