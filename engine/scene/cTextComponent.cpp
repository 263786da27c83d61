/*
 * Lays out a string inside a box and draws it with its owner's transform and colour. Setters only
 * store their value and mark the layout stale through SetText; the next RebuildIfNeeded, called by
 * Draw, does the work in Rebuild. The geometry is laid out from a zero origin, and m_textMatrix
 * moves it to the area's minimum corner. A separate countdown in Update advances the reveal state,
 * which Rebuild and RestartAnimation can set back.
 */
#include "scene/cTextComponent.h"

#include <algorithm>
#include <cmath>

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceFont.h"
#include "graphics/cTextRenderer.h"
#include "resources/cTextManager.h"
#include "scene/cGameObject.h"

namespace {

constexpr float kRevealStep = 0.05f;

}  // namespace

// Until a model gives the area, the text fills the game's screen space (the
// game rectangle), which scenes are made for: not the device's viewport,
// which is in pixels of whatever the window is and, read on a loading thread,
// may be a render target's.
cTextComponent::cTextComponent() {
  const cDirectXGraphics* graphics = cDirectXGraphics::Existing();
  const int32_t* rect = graphics ? graphics->GetGameRect() : nullptr;
  if (rect && rect[2] > rect[0] && rect[3] > rect[1]) {
    // Only the size is taken, not the origin: a rectangle of 100, 50, 1124, 818 gives an area of
    // 1024 by 768 starting at 0.
    m_area = cBox3(cVector3(0, 0, 0), cVector3(float(rect[2] - rect[0]), float(rect[3] - rect[1]), 1.0f));
  } else if (platform::cRenderDevice* device = cGraphics::Device()) {
    const platform::sRdViewport v = device->GetViewport();
    m_area = cBox3(cVector3(float(v.x), float(v.y), v.minZ),
                   cVector3(float(v.x + v.width), float(v.y + v.height), v.maxZ));
  } else {
    m_area = cBox3(cVector3(0, 0, 0), cVector3(0, 0, 0));
  }
  m_textMatrix.SetTranslation(m_area.min);
}

cTextComponent::~cTextComponent() = default;

const std::string& cTextComponent::GetCurrentName() {
  static const std::string none;
  return none;
}

void cTextComponent::SetOwner(cGameObject* owner) {
  cGameComponent::SetOwner(owner);
  if (!owner) return;
  cBindingTable& bindings = owner->GetProperties().GetBindings();
  // These two are bound to the flags themselves, so a property write changes them without a call
  // here; the next two names go through methods.
  BindBoolProperty(bindings, "appear_text", m_appear);
  BindBoolProperty(bindings, "anim_text", m_animate);
  BindPropertyMethods(bindings, "anim_restart", this, nullptr, &cTextComponent::RestartAnimation);
  BindPropertyMethods(bindings, "short_text", this, nullptr, &cTextComponent::SetShortText);
}

void cTextComponent::SetText(const std::u16string& text) {
  m_text = text;
  // Without a font there is nothing to lay out yet. SetFont calls SetText again for stored text,
  // so the order of setting text and font does not matter.
  if (m_fontId >= 0) m_dirty = true;
}

void cTextComponent::SetTextId(const std::string& path) {
  const std::u16string text = GetTextManager()->GetText(path);
  m_textId = path;
  SetText(text);
}

void cTextComponent::SetFont(int id) {
  cGraphicsTextBase* renderer = GetTextRenderer();
  cResourceFont* font = renderer->GetFont(id);
  if (!font) {
    font = renderer->GetFont(0);
    // The fallback id is stored as well, so a later reload asks for font 0 and not for the unknown
    // one.
    id = 0;
  }
  m_geometry.SetFont(font);
  m_fontId = id;
  if (!m_text.empty()) SetText(m_text);
}

void cTextComponent::SetAlignment(const std::string& alignment) {
  int flags = 0;
  // The first letter sets the horizontal bits and the second the vertical ones; other letters give
  // 0. "cc" becomes 2 | 12 = 14 and "rt" becomes 1 | 4 = 5.
  if (!alignment.empty()) flags = alignment[0] == 'c' ? 2 : alignment[0] == 'r' ? 1 : 0;
  if (alignment.size() > 1) flags |= alignment[1] == 'c' ? 12 : alignment[1] == 't' ? 4 : 0;
  m_alignment = flags;
  SetText(m_text);
}

void cTextComponent::SetSpline(const std::string& numbers) {
  std::vector<float> values;
  size_t start = 0;
  while (start <= numbers.size()) {
    size_t end = numbers.find_first_of(" \t", start);
    if (end == std::string::npos) end = numbers.size();
    // Repeated separators produce empty pieces, which are skipped.
    if (end > start) values.push_back(ParseFloat(numbers.substr(start, end - start)));
    start = end + 1;
  }
  m_polyline.clear();
  // Each three values make a point and an incomplete triple is dropped: seven values give two
  // points. x and y are stored relative to the area's corner at this moment, so the area has to be
  // set first.
  for (size_t i = 0; i + 3 <= values.size(); i += 3)
    m_polyline.emplace_back(values[i] - m_area.min.x, values[i + 1] - m_area.min.y, values[i + 2]);
  SetText(m_text);
}

void cTextComponent::SetReplaceMissing(bool on) {
  m_replaceMissing = on;
  SetText(m_text);
}

void cTextComponent::SetExtraFlag(int flag, bool on) {
  m_extraFlags = on ? (m_extraFlags | flag) : (m_extraFlags & ~flag);
  SetText(m_text);
}

void cTextComponent::SetShortText(bool on) {
  if (on == m_shortText) return;
  m_shortText = on;
  SetText(m_text);
}

void cTextComponent::RestartAnimation(bool) {
  m_revealTimer = kRevealStep;
  m_revealed = 0;
  // A step of zero reveals nothing, as the timer has just been refilled; it only lets Update end
  // the reveal when there is nothing to show.
  if (m_appear) Update(0);
}

void cTextComponent::SetTextArea(const cBox3& area) {
  m_area = area;
  m_textMatrix = cMatrix4();
  m_textMatrix.SetTranslation(area.min);
  m_geometry.GetBounds() = area;
  SetOwnerBounds(area);
  SetText(m_text);
}

void cTextComponent::SetOwnerBounds(const cBox3& box) {
  cGameObject* owner = GetOwner();
  if (!owner) return;
  owner->GetTransform().m_localBounds = box;
  owner->GetTransform().m_boundsDirty = true;
}

// The model's box becomes the area, so the text's lower left corner is the
// model's minimum corner; a model that does not load leaves the area.
void cTextComponent::SetModel(const std::string& name) {
  m_model.SetModelWithMaterials(name);
  const gscene::sMesh* mesh = m_model.GetMeshObject();
  if (!mesh) return;
  SetTextArea(cBox3(cVector3(mesh->boxMin[0], mesh->boxMin[1], mesh->boxMin[2]),
                    cVector3(mesh->boxMax[0], mesh->boxMax[1], mesh->boxMax[2])));
}

void cTextComponent::RebuildIfNeeded() {
  if (m_dirty || m_geometry.IsContentLost()) Rebuild();
}

void cTextComponent::Rebuild() {
  m_dirty = false;
  // Only the size matters here, cut to whole units, since m_textMatrix carries the corner.
  const sTextRect rect{0, 0, int(m_area.max.x - m_area.min.x), int(m_area.max.y - m_area.min.y)};
  m_geometry.SetFlags(m_alignment | (m_replaceMissing ? cTextVertexBuffer::kReplaceMissing : 0) | m_extraFlags);
  const int drawFlags = m_shortText ? cGraphicsTextBase::kShortText : 0;
  cGraphicsTextBase* renderer = GetTextRenderer();
  if (m_polyline.empty())
    renderer->DrawText(rect, m_geometry, m_text.c_str(), drawFlags);
  else
    renderer->DrawTextOnSpline(m_polyline, m_geometry, m_text.c_str(), drawFlags);
  cBox3 bounds = m_area;
  // A layout without quads leaves its box empty (or as it was): the area alone.
  if (m_geometry.GetVertexCount() != 0 && !m_geometry.GetBounds().IsEmpty()) {
    const cVector3 half = m_geometry.GetBounds().max * 0.5f;
    bounds.Grow(-half);
    bounds.Grow(half);
  }
  SetOwnerBounds(bounds);
  if (m_overflowCallback && *m_overflowCallback) (*m_overflowCallback)(m_geometry.GetOverflowText());
  // Without animation each new layout puts the reveal back to its start; with it, progress carries
  // over a rebuild.
  if (!m_animate) {
    m_revealed = 0;
    m_revealTimer = kRevealStep;
  }
  if (m_appear) Update(0);
}

void cTextComponent::Draw() {
  // Has to come before the vertex count is tested, as a stale layout may still be empty.
  RebuildIfNeeded();
  cGameObject* owner = GetOwner();
  if (m_geometry.GetVertexCount() == 0 || !owner) return;
  cGraphicsTextBase* renderer = GetTextRenderer();
  cGraphicsTransforms* transforms = GetGraphicsTransforms();
  // The text renderer is shared, so its layout rectangle is put back after drawing.
  const sTextRect previous = renderer->GetLayoutRect();
  if (transforms) transforms->SetWorldMatrix(m_textMatrix * owner->GetTransform().m_world);
  renderer->SetLayoutRect(sTextRect{0, 0, int(m_area.max.x - m_area.min.x), int(m_area.max.y - m_area.min.y)});
  const int flags = m_geometry.GetFlags();
  // The low four bits hold the alignment. Text on a polyline already has its place from the
  // points, so they are masked for this draw and restored below.
  if (!m_polyline.empty()) m_geometry.SetFlags(flags & ~0xF);
  const cColorRGBA& c = owner->GetTransform().m_effectiveColor;
  const float color[4] = {c.r, c.g, c.b, c.a};
  renderer->Draw(m_geometry, color);
  m_geometry.SetFlags(flags);
  renderer->SetLayoutRect(previous);
}

void cTextComponent::Update(float dt) {
  // When not animating, only the zero-step calls from Rebuild and RestartAnimation get through.
  if (!m_appear || (!m_animate && dt != 0)) return;
  if (m_revealed >= RevealLimit()) return;
  m_revealTimer -= dt;
  // At most one step per call, and the overshoot is not carried over. With dt = 0.02 the timer
  // runs 0.05, 0.03, 0.01, -0.01, so the third call adds 2.
  if (m_revealTimer < 0) {
    m_revealTimer = kRevealStep;
    m_revealed += 2;
  }
  // Finishing clears the flag bound to "appear_text"; it must be set again before another reveal
  // can run.
  if (m_revealed >= RevealLimit()) m_appear = false;
}

bool cTextComponent::IsAnyPlaying() { return m_animate && m_appear && m_revealed < RevealLimit(); }

void cTextComponent::ReloadTextures() {
  cGameComponent::ReloadTextures();
  if (!m_textId.empty())
    SetTextId(m_textId);
  else
    SetText(std::u16string());
  if (m_fontId < 0) return;  // never given a font: nothing to fetch
  m_geometry.SetFont(GetTextRenderer()->GetFont(m_fontId));
  m_dirty = true;
}

bool cTextComponent::HitTest(const cRay& ray) const {
  cGameObject* owner = GetOwner();
  // The box is in the owner's local space, so the ray has to be given in that space too.
  return owner && owner->GetTransform().m_localBounds.IntersectRay(ray);
}

bool cTextComponent::IntersectRay(const cRay& ray, cVector3& offset) const {
  cGameObject* owner = GetOwner();
  float t = 0;
  if (!owner || !owner->GetTransform().m_localBounds.RayDistance(ray, t)) return false;
  const cVector3& d = ray.direction;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (length <= 0) return false;
  // The result is the way from the ray's origin to the hit, not the hit point. Direction (0, 0, 2)
  // with t = 5 gives (0, 0, 5); the length test above prevents a division by zero.
  offset = d * (1.0f / length) * t;
  return true;
}

// Binds the names to the setters rather than to fields, so a property write marks the layout stale
// just as a direct call does.
void BindTextLayoutProperties(cBindingTable& bindings, cTextComponent* text) {
  BindStringPropertyMethods(bindings, "alignment", text, nullptr, &cTextComponent::SetAlignment);
  BindStringPropertyMethods(bindings, "text_id", text, nullptr, &cTextComponent::SetTextId);
  BindIntPropertyMethods(bindings, "font_id", text, nullptr, &cTextComponent::SetFont);
}
