#pragma once
// Vertex formats: a fixed-function FVF code, or a declaration of vertex
// elements as models bring them from their files (8 bytes per element, the
// list ending with the end element).

#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct sVertexElement {
  uint16_t stream;
  uint16_t offset;
  uint8_t type;
  uint8_t method;
  uint8_t usage;
  uint8_t usageIndex;
};
#pragma pack(pop)
static_assert(sizeof(sVertexElement) == 8, "vertex elements are 8 bytes in files");

class cVertexDeclaration {
 public:
  enum eType : uint8_t {
    dtFloat1 = 0, dtFloat2, dtFloat3, dtFloat4, dtColor, dtUByte4, dtShort2, dtShort4, dtUByte4N, dtShort2N,
    dtShort4N, dtUShort2N, dtUShort4N, dtUDec3, dtDec3N, dtFloat16x2, dtFloat16x4, dtUnused
  };
  enum eUsage : uint8_t {
    duPosition = 0, duBlendWeight, duBlendIndices, duNormal, duPSize, duTexCoord, duTangent, duBinormal,
    duTessFactor, duPositionT, duColor, duFog, duDepth, duSample
  };
  // The parts of a vertex by their FVF bit; texture-coordinate set k is k x 256.
  enum eElement : uint32_t { elPosition = 2, elNormal = 16, elDiffuse = 64, elTexCoord1 = 256 };

  cVertexDeclaration() = default;
  // A declaration: the elements up to (not including) the end element.
  cVertexDeclaration(const sVertexElement* elements, uint32_t count);
  // An FVF format.
  explicit cVertexDeclaration(uint32_t fvf) : m_fvf(int32_t(fvf)) {}

  static uint32_t TypeSize(uint8_t type);
  static bool IsEnd(const sVertexElement& e) { return e.stream == 0xff; }

  bool IsDeclaration() const { return m_fvf == -1; }
  int32_t GetFvf() const { return m_fvf; }
  const std::vector<sVertexElement>& GetElements() const { return m_elements; }
  uint32_t GetStride() const;
  // Byte offset of a part within one vertex (see the element codes above).
  uint32_t GetElementOffset(uint32_t element) const;
  // The FVF code that describes the same layout for the fixed-function
  // path; 0 when the declaration has parts no FVF can express.
  uint32_t ToFvf() const;

 private:
  int32_t m_fvf = -1;
  std::vector<sVertexElement> m_elements;
};
