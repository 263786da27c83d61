/*
 * Answers size and offset questions about a vertex layout held either as an FVF code or as an
 * element list. An m_fvf of -1 marks the list form, and the methods branch on it first. ToFvf
 * translates a list into a code where the layout allows it.
 */
#include "graphics/cVertexDeclaration.h"

#include "platform/RenderDevice.h"

cVertexDeclaration::cVertexDeclaration(const sVertexElement* elements, uint32_t count) : m_fvf(-1) {
  // A null pointer gives an empty list, which still counts as a declaration.
  for (uint32_t i = 0; elements != nullptr && i < count && !IsEnd(elements[i]); ++i) m_elements.push_back(elements[i]);
}

uint32_t cVertexDeclaration::TypeSize(uint8_t type) {
  // Indexed by eType, so the order must match the enum; dtUnused and unknown types have size 0.
  static const uint8_t kSizes[] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8, 0};
  return type < sizeof kSizes ? kSizes[type] : 0;
}

uint32_t cVertexDeclaration::GetStride() const {
  if (!IsDeclaration()) return uint32_t(platform::DecodeFvf(uint32_t(m_fvf)).stride);
  uint32_t sum = 0;
  for (const auto& e : m_elements) sum += TypeSize(e.type);
  return sum;
}

uint32_t cVertexDeclaration::GetElementOffset(uint32_t element) const {
  if (IsDeclaration()) {
    uint32_t sum = 0;
    for (const auto& e : m_elements) {
      // Texture codes count from 1 and usage indices from 0: code 512 divided by 256 is 2, which
      // matches usageIndex 1.
      bool match = (element == elPosition && e.usage == duPosition) || (element == elNormal && e.usage == duNormal) ||
                   (element >= elTexCoord1 && e.usage == duTexCoord && e.usageIndex + 1u == element / 256);
      if (match) return sum;
      sum += TypeSize(e.type);
    }
    return sum;
  }
  // The engine's own FVF walk: 12-byte position, normal, colour, then
  // two-float texture sets.
  uint32_t fvf = uint32_t(m_fvf), offset = 0;
  if (fvf & platform::fvfXYZ) {
    if (element == elPosition) return 0;
    offset += 12;
  }
  if (fvf & platform::fvfNormal) {
    if (element == elNormal) return offset;
    offset += 12;
  }
  if (fvf & platform::fvfDiffuse) {
    if (element == elDiffuse) return offset;
    offset += 4;
  }
  uint32_t sets = (fvf >> platform::fvfTexCountShift) & 0xf;
  // With position, normal and two texture sets, offset is 24 here, so code 256 gives 24 and code
  // 512 gives 32.
  if (element >= elTexCoord1 && element / 256 <= sets) return offset + (element / 256 - 1) * 8;
  return offset + sets * 8;
}

uint32_t cVertexDeclaration::ToFvf() const {
  if (!IsDeclaration()) return uint32_t(m_fvf);
  uint32_t fvf = 0, offset = 0, texSets = 0;
  int stage = 0;  // 0 position, 1 normal, 2 diffuse, 3 specular, 4 texture sets
  for (const auto& e : m_elements) {
    // A gap, a reordering or a second stream cannot be expressed, so each element must start where
    // the previous one ended.
    if (e.stream != 0 || e.offset != offset) return 0;
    // The stage only rises, which enforces the FVF order, and a nonzero fvf proves that the
    // position came first. Position, normal and one two-float set at offsets 0, 12 and 24 give 2 +
    // 16 + 256 = 274.
    if (e.usage == duPosition && e.type == dtFloat3 && stage == 0) { fvf |= platform::fvfXYZ; stage = 1; }
    else if (e.usage == duNormal && e.type == dtFloat3 && stage <= 1 && fvf) { fvf |= platform::fvfNormal; stage = 2; }
    else if (e.usage == duColor && e.type == dtColor && e.usageIndex == 0 && stage <= 2 && fvf) {
      fvf |= platform::fvfDiffuse;
      stage = 3;
    } else if (e.usage == duColor && e.type == dtColor && e.usageIndex == 1 && stage <= 3 && fvf) {
      fvf |= platform::fvfSpecular;
      stage = 4;
    } else if (e.usage == duTexCoord && e.type == dtFloat2 && e.usageIndex == texSets && fvf && texSets < 8) {
      ++texSets;
      stage = 4;
    } else {
      return 0;
    }
    offset += TypeSize(e.type);
  }
  return fvf | (texSets << platform::fvfTexCountShift);
}
