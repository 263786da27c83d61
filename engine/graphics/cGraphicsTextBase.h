#pragma once
// Turns wide text into glyph quads and draws them: the font table by id,
// line layout with word wrap, layout along a polyline, alignment inside a
// layout rectangle, "..." for short text and overflow text for chained boxes.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/cVector3.h"
#include "graphics/cMaterial.h"
#include "graphics/cTextVertexBuffer.h"

class cResourceFont;

class cGraphicsTextBase {
 public:
  // Drawing flag: cut after the first line and end it with "...".
  static constexpr int kShortText = 0x10;
  // Quads per draw call, so that the 16-bit indices never pass 65535.
  static constexpr int32_t kMaxQuadsPerDraw = 16384;

  cGraphicsTextBase();
  virtual ~cGraphicsTextBase();
  cGraphicsTextBase(const cGraphicsTextBase&) = delete;
  cGraphicsTextBase& operator=(const cGraphicsTextBase&) = delete;

  // Draws with the current world matrix, aligned inside the layout rectangle.
  virtual void Draw(cTextVertexBuffer& geometry, const float color[4]);

  // The font of that name under the id; 0 (nothing stored) when unknown.
  int RegisterFont(int id, const std::string& name);
  void SetFontNoFilter(int id, bool noFilter);
  // The font of the id; an unknown id logs and gives the smallest-id font.
  cResourceFont* GetFont(int id);
  bool HasGlyph(int id, int32_t code);
  void SelectFont(int id);

  void DrawText(const sTextRect& rect, cTextVertexBuffer& geometry, const char16_t* text, int drawFlags);
  void DrawTextOnSpline(const std::vector<cVector3>& points, cTextVertexBuffer& geometry,
                        const char16_t* text, int drawFlags);
  // UTF-8 format in the C locale; at most 999 code units are laid out into
  // the own geometry inside the layout rectangle and drawn.
  void PrintF(int drawFlags, const float color[4], const char* format, ...)
      __attribute__((format(printf, 4, 5)));

  const sTextRect& GetLayoutRect() const { return m_layoutRect; }
  void SetLayoutRect(const sTextRect& rect) { m_layoutRect = rect; }
  bool GetInvertHorizontal() const { return m_invertHorizontal; }
  void SetInvertHorizontal(bool on) { m_invertHorizontal = on; }
  bool GetSkipWrap() const { return m_skipWrap; }
  void SetSkipWrap(bool on) { m_skipWrap = on; }
  // Per-character breaking for "ja", "zh" and "zhcn"; nothing turns it on.
  bool GetCharacterBreaking() const { return m_characterBreaking; }
  cTextVertexBuffer& GetOwnGeometry() { return *m_own; }
  // One stage of texture x texture factor (the draw colour), alpha blended;
  // its effect, when one is set and effects are on, draws every batch.
  cMaterial& GetTextMaterial() { return *m_material; }
  // The move that aligns a laid-out geometry inside the layout rectangle.
  cVector3 GetAlignmentShift(const cTextVertexBuffer& geometry) const;

  // The draw calls of one batch: base vertex, vertex count and triangles
  // of each, indices always from 0 of the shared quad buffer.
  struct sDrawRange {
    int32_t baseVertex;
    uint32_t vertexCount;
    uint32_t triangles;
  };
  static std::vector<sDrawRange> SplitBatch(const sTextBatch& batch);

 private:
  struct sLayout;
  bool Prepare(cTextVertexBuffer& geometry, const std::u16string& text, sLayout& layout);
  void LayOutLines(const sTextRect& rect, cTextVertexBuffer& geometry, const std::u16string& text,
                   int drawFlags, sLayout& layout);
  void LayOutSpline(const std::vector<cVector3>& points, cTextVertexBuffer& geometry,
                    const std::u16string& text, sLayout& layout);
  void Finish(cTextVertexBuffer& geometry);
  bool IsRightAligned(int flags) const;
  void DrawBatches(const cTextVertexBuffer& geometry);

  std::map<int, cResourceFont*> m_fonts;
  std::set<char16_t> m_noLineStart;
  sTextRect m_layoutRect;
  bool m_invertHorizontal = false;
  bool m_skipWrap = false;
  bool m_characterBreaking = false;
  std::unique_ptr<cTextVertexBuffer> m_own;
  SharedPtr<cMaterial> m_material;
};
