/*
 * Holds the world, view and projection matrices, hands them to the device when they are set, and
 * multiplies them on demand. Setters raise changed flags, and the two product getters clear them,
 * so a product is recomputed at most once per change. The projection passes through
 * SendProjection, which adds the screen orientation and, for the device alone, the pixel shift.
 * Viewport and scissor rectangles come in game coordinates and are moved by the letterbox offset
 * when no render target is bound.
 */
#include "graphics/cGraphicsTransforms.h"

#include <algorithm>

#include "graphics/cDirectXTexture.h"
#include "graphics/cGraphics.h"

using namespace platform;

namespace {

cRenderDevice* Device() { return cGraphics::Device(); }

void Letterbox(int32_t& x, int32_t& y) {
  cGraphics* g = cGraphics::Current();
  x = g ? g->GetLetterboxX() : 0;
  y = g ? g->GetLetterboxY() : 0;
}

// False means the back buffer is being drawn to, and then w and h are left unset for the caller to
// fill.
bool RenderTargetSize(uint32_t& w, uint32_t& h) {
  cGraphics* g = cGraphics::Current();
  if (g == nullptr || g->GetRenderTarget() == nullptr) return false;
  w = g->GetRenderTarget()->GetWidth();
  h = g->GetRenderTarget()->GetHeight();
  return true;
}

void BackBufferSize(uint32_t& w, uint32_t& h) {
  w = Device() ? Device()->BackBufferWidth() : 0;
  h = Device() ? Device()->BackBufferHeight() : 0;
}

// The translation that moves pixel centres onto texel centres; zero for an
// unsized viewport.
void PixelShift(float& dx, float& dy) {
  sRdViewport v = cGraphics::CurrentGameViewport();
  // Clip space is 2 wide, so this is half a pixel: -0.00125 for a viewport 800 wide.
  dx = v.width ? -1.0f / float(v.width) : 0.0f;
  dy = v.height ? 1.0f / float(v.height) : 0.0f;
}

}  // namespace

void cScreenOrientation::Set(int orientation, bool renderTarget) {
  if (orientation == m_orientation && renderTarget == m_renderTarget) return;
  m_orientation = orientation;
  m_renderTarget = renderTarget;
  m_backBuffer.SetIdentity();
  m_renderTexture.SetIdentity();
  m_third.SetIdentity();
}

cGraphicsTransforms* GetGraphicsTransforms() { return cGraphicsTransforms::Current(); }

cGraphicsTransforms::cGraphicsTransforms() { s_current = this; }

cGraphicsTransforms::~cGraphicsTransforms() {
  // A newer object may have taken over s_current; destroying an older one must not clear it.
  if (s_current == this) s_current = nullptr;
}

void cGraphicsTransforms::SetWorldMatrix(const cMatrix4& m) {
  m_world = m;
  m_worldChanged = true;
  if (Device()) Device()->SetTransform(tsWorld, m.Data());
}

void cGraphicsTransforms::SetViewMatrix(const cMatrix4& m) {
  m_view = m;
  m_viewProjectionChanged = true;
  if (Device()) Device()->SetTransform(tsView, m.Data());
}

void cGraphicsTransforms::SetProjectionMatrix(const cMatrix4& m) {
  m_projection = m;
  m_viewProjectionChanged = true;
  SendProjection();
}

// m_orientedProjection is built in SendProjection, so a change to the orientation or the viewport
// size reaches the device through a call like this.
void cGraphicsTransforms::ResendProjection() {
  m_viewProjectionChanged = true;
  SendProjection();
}

void cGraphicsTransforms::SendProjection() {
  m_orientedProjection = m_projection * m_orientation.GetProjectionMatrix();
  // The shift goes into a copy. m_orientedProjection stays without it, and so do the products
  // built from it.
  cMatrix4 sent = m_orientedProjection;
  if (m_pixelOffset) {
    float dx, dy;
    PixelShift(dx, dy);
    sent.m[3][0] += dx;
    sent.m[3][1] += dy;
  }
  if (Device()) Device()->SetTransform(tsProjection, sent.Data());
}

const cMatrix4& cGraphicsTransforms::GetViewProjection() {
  if (m_viewProjectionChanged) {
    m_viewProjection = m_view * m_orientedProjection;
    m_viewProjectionChanged = false;
    m_worldChanged = true;  // the product below depends on it
  }
  return m_viewProjection;
}

const cMatrix4& cGraphicsTransforms::GetWorldViewProjection() {
  // Both flags are tested before GetViewProjection, which clears one and raises the other. Setting
  // the world matrix twice and then asking costs one multiplication.
  if (!m_viewProjectionChanged && !m_worldChanged) return m_wvp;
  GetViewProjection();
  m_wvp = m_world * m_viewProjection;
  m_worldChanged = false;
  ++m_wvpComputes;
  return m_wvp;
}

void cGraphicsTransforms::SetPixelOffset(bool on) {
  // Needed for more than speed: the shift is added to what the device already holds, so a repeated
  // call would apply it twice.
  if (on == m_pixelOffset) return;
  m_pixelOffset = on;
  // Without a device the flag is still kept, and the next SendProjection applies it.
  if (!Device()) return;
  float dx, dy;
  PixelShift(dx, dy);
  float sign = on ? 1.0f : -1.0f;
  cMatrix4 p;
  Device()->GetTransform(tsProjection, p.Data());
  p.m[3][0] += sign * dx;
  p.m[3][1] += sign * dy;
  Device()->SetTransform(tsProjection, p.Data());
}

void cGraphicsTransforms::SetViewport(const sRdViewport& viewport) {
  // Stored as given, before any letterbox offset.
  m_lastViewport = viewport;
  sRdViewport v = viewport;
  uint32_t rw, rh;
  if (!RenderTargetSize(rw, rh)) {
    int32_t lx, ly;
    Letterbox(lx, ly);
    uint32_t sw, sh;
    BackBufferSize(sw, sh);
    // An offset that would push the viewport off the screen is left out.
    if (sw >= v.width + uint32_t(lx) + v.x) v.x += uint32_t(lx);
    if (sh >= v.height + uint32_t(ly) + v.y) v.y += uint32_t(ly);
  }
  if (Device()) Device()->SetViewport(v);
}

sRdViewport cGraphicsTransforms::GetScreenViewport() const {
  sRdViewport v = cGraphics::CurrentGameViewport();
  int32_t lx, ly;
  Letterbox(lx, ly);
  v.x += uint32_t(lx);
  v.y += uint32_t(ly);
  return v;
}

cBox3 cGraphicsTransforms::GetViewportBox() const {
  // This is the device's viewport, so a letterbox offset applied by SetViewport is already in it.
  sRdViewport v = Device() ? Device()->GetViewport() : sRdViewport{};
  return cBox3(cVector3(float(v.x), float(v.y), v.minZ),
               cVector3(float(v.x + v.width), float(v.y + v.height), v.maxZ));
}

void cGraphicsTransforms::SetScissorRect(const sRdRect& rect) {
  cGraphics* g = cGraphics::Current();
  if (g == nullptr || !g->GetScissorTest()) return;
  // Kept unclamped and without offset; with the scissor test off the call returns earlier and the
  // old value stays.
  m_scissor = rect;
  uint32_t w, h;
  bool toTexture = RenderTargetSize(w, h);
  if (!toTexture) BackBufferSize(w, h);
  sRdRect r;
  // Clamping comes before the letterbox offset, while the values are still relative to the game
  // area. A rectangle wholly outside collapses to no area: 2000 to 2100 on a width of 1920 gives
  // 1920 for both sides.
  r.left = std::clamp<int32_t>(rect.left, 0, int32_t(w));
  r.right = std::clamp<int32_t>(rect.right, 0, int32_t(w));
  r.top = std::clamp<int32_t>(rect.top, 0, int32_t(h));
  r.bottom = std::clamp<int32_t>(rect.bottom, 0, int32_t(h));
  if (!toTexture) {
    int32_t lx, ly;
    Letterbox(lx, ly);
    r.left += lx;
    r.right += lx;
    r.top += ly;
    r.bottom += ly;
  }
  if (Device()) Device()->SetScissorRect(r);
}
