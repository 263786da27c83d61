#pragma once
// A laid-out text: the font, the glyph quads (four vertices each, grouped in
// one region per font texture), the batches to draw, the text's box, its line
// height, its layout flags and the text that did not fit.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/cBox3.h"
#include "graphics/cDirectXVertexBuffer.h"

class cResource;
class cResourceFont;

// x, y, z, u, v: the vertex format XYZ with one texture coordinate set.
struct sTextVertex {
  float x, y, z, u, v;
};
constexpr int32_t kTextVertexFvf = 258;

struct sTextRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct sTextBatch {
  int32_t firstIndex = 0;   // into a quad index list laid over the whole buffer
  int32_t triangles = 0;
  cResource* texture = nullptr;  // the font's; no reference of its own
  int32_t firstVertex = 0;
};

class cTextVertexBuffer {
 public:
  // Layout flags.
  enum eFlags {
    kAlignRight = 0x1, kAlignCenter = 0x2, kAlignHorizontal = 0x3,
    kAlignTop = 0x4, kAlignVCenter = 0xC, kAlignVertical = 0xC,
    kReplaceMissing = 0xC0, kOverflow = 0x100, kUprightLetters = 0x200,
  };

  explicit cTextVertexBuffer(bool dynamic = false);
  ~cTextVertexBuffer();
  cTextVertexBuffer(const cTextVertexBuffer&) = delete;
  cTextVertexBuffer& operator=(const cTextVertexBuffer&) = delete;

  // Holds one reference to the font (null clears); the previous one goes.
  void SetFont(cResourceFont* font);
  // Takes over a reference the caller already holds.
  void AdoptFont(cResourceFont* font);
  cResourceFont* GetFont() const { return m_font; }

  cDirectXVertexBuffer& GetVertexBuffer() { return m_vertices; }
  uint32_t GetVertexCount() const { return m_vertices.GetCount(); }
  const sTextVertex* GetVertices() const { return reinterpret_cast<const sTextVertex*>(m_vertices.GetData()); }
  bool IsContentLost() const { return m_vertices.IsContentLost(); }
  // Four vertices per character per font texture of the last layout: the
  // buffer holds three quads more per texture, for "...".
  uint32_t GetSlotVertexCount() const { return m_slotVertices; }
  void SetSlotVertexCount(uint32_t count) { m_slotVertices = count; }

  std::vector<sTextBatch>& GetBatches() { return m_batches; }
  const std::vector<sTextBatch>& GetBatches() const { return m_batches; }
  // Quads actually laid out, over all batches.
  int32_t GetQuadCount() const;

  cBox3& GetBounds() { return m_bounds; }
  const cBox3& GetBounds() const { return m_bounds; }
  float GetLineHeight() const { return m_lineHeight; }
  void SetLineHeight(float height) { m_lineHeight = height; }
  int32_t GetFlags() const { return m_flags; }
  void SetFlags(int32_t flags) { m_flags = flags; }
  const std::u16string& GetOverflowText() const { return m_overflow; }
  std::u16string& GetOverflowText() { return m_overflow; }

 private:
  cResourceFont* m_font = nullptr;
  cDirectXVertexBuffer m_vertices;
  std::vector<sTextBatch> m_batches;
  cBox3 m_bounds;
  float m_lineHeight = 0;
  int32_t m_flags = 0;
  std::u16string m_overflow;
  uint32_t m_slotVertices = 0;
};
