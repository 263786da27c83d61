#pragma once
// A one-line hover text: the name of the item or object under the cursor
// beside the mouse point, or a label centred above an anchor object. The
// text is laid out once per change; every frame only the stored geometry is
// drawn, placed so that it stays on the screen. Points are in the scene's
// centred screen units (x right, y up, 1024 x 768 around the origin).
// Main thread only.

#include <string>

#include "foundation/cVector3.h"
#include "graphics/cTextVertexBuffer.h"

class cGameObject;

class cTooltipLabel {
 public:
  // The tooltip font of the text renderer.
  static constexpr int kFontId = 6;

  cTooltipLabel();
  cTooltipLabel(const cTooltipLabel&) = delete;
  cTooltipLabel& operator=(const cTooltipLabel&) = delete;

  // The anchor is replaced in every case; the text is laid out again only
  // when it changed.
  void SetText(const std::u16string& text, cGameObject* anchor);
  bool IsEmpty() const { return m_text.empty(); }
  const std::u16string& GetText() const { return m_text; }
  cGameObject* GetAnchor() const { return m_anchor; }
  // The laid-out text; its box gives the width the placement uses.
  const cTextVertexBuffer& GetGeometry() const { return m_geometry; }

  // Near the top the label goes right of and below the point, elsewhere just
  // above it; it never reaches past the right edge. Nothing for an empty text.
  void Draw(const cVector3& point);
  // Centred above the anchor; nothing without an anchor or a text.
  void PlaceAboveAnchor();

 private:
  std::u16string m_text;
  cTextVertexBuffer m_geometry;
  cGameObject* m_anchor = nullptr;
};
