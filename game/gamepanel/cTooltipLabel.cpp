/*
 * Turns a hover text into stored geometry and puts it on the screen. SetText fills m_geometry, and
 * Draw reads the width for its right-edge stop from that box. PlaceAboveAnchor only works out a
 * point and hands it to Draw, so an anchored label obeys the same edge rules.
 */
#include "gamepanel/cTooltipLabel.h"

#include "foundation/cMatrix4.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cTextRenderer.h"
#include "scene/cGameObject.h"

namespace {

// The placement was laid down for a frame with its origin at the screen's
// bottom-left corner (a label above y 730 drops below the cursor, the right
// edge stops at 1000); here the same rule in centred units.
constexpr float kTooltipTopBand = 730.0f - 384.0f;
constexpr float kTooltipRightEdge = 1000.0f - 512.0f;
constexpr float kTooltipTopShiftX = 40.0f, kTooltipTopShiftY = -50.0f;
constexpr float kTooltipLift = 4.0f;
constexpr float kTooltipAnchorLift = 45.0f;

}  // namespace

cTooltipLabel::cTooltipLabel() { m_geometry.SetFont(GetTextRenderer()->GetFont(kFontId)); }

void cTooltipLabel::SetText(const std::u16string& text, cGameObject* anchor) {
  m_anchor = anchor;
  // The anchor is already replaced at this point. An empty text never returns here, so it is laid
  // out again even when unchanged.
  if (text == m_text && !text.empty()) return;
  m_text = text;
  cDirectXGraphics* graphics = GetGraphics();
  GetTextRenderer()->DrawText(sTextRect{0, 0, graphics->GetWidth(), graphics->GetHeight()}, m_geometry,
                              m_text.c_str(), 0);
}

void cTooltipLabel::Draw(const cVector3& point) {
  if (m_text.empty()) return;
  float x = point.x, y = point.y;
  if (y > kTooltipTopBand) {
    x += kTooltipTopShiftX;
    y += kTooltipTopShiftY;
  } else {
    y += kTooltipLift;
  }
  const cBox3& box = m_geometry.GetBounds();
  const float right = x + (box.max.x - box.min.x);
  // With x at 400 and a text 150 wide, the right end is 550, which is 62 past the limit of 488, so
  // x becomes 338.
  if (right > kTooltipRightEdge) x -= right - kTooltipRightEdge;

  cDirectXGraphics* graphics = GetGraphics();
  cMatrix4 world;
  world.SetTranslation(x, y, 0);
  graphics->SetWorldMatrix(world);
  // Without the depth test nothing in the scene can cover the label; the old setting is put back
  // for whatever draws next.
  const bool depthTest = graphics->GetZEnable();
  graphics->SetZEnable(false);
  const float white[4] = {1, 1, 1, 1};
  GetTextRenderer()->Draw(m_geometry, white);
  graphics->SetZEnable(depthTest);
}

void cTooltipLabel::PlaceAboveAnchor() {
  if (!m_anchor || m_text.empty()) return;
  cVector3 point = m_anchor->GetTransform().m_world.GetTranslation();
  point.y += kTooltipAnchorLift;
  point.x -= m_geometry.GetBounds().max.x * 0.5f;
  Draw(point);
}
