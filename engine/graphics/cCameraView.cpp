/*
 * Keeps a camera's view, projection, frustum, scissor, viewport and depth settings, and hands them
 * to the graphics objects on request. The setters change only this object; Apply sends the state
 * on and makes this view the current one. The frustum also depends on the screen orientation,
 * which can change without a call here, so it is cached with the orientation it was built for and
 * checked again when asked for. GetPickRay runs the same matrices backwards, from a screen point
 * to a ray.
 */
#include "graphics/cCameraView.h"

#include <algorithm>
#include <cmath>

#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"

using namespace platform;

namespace {

cMatrix4 OrientationProjection() {
  cGraphicsTransforms* t = GetGraphicsTransforms();
  return t ? t->GetOrientationState().GetProjectionMatrix() : cMatrix4::Identity();
}

bool SameViewport(const sRdViewport& a, const sRdViewport& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height && a.minZ == b.minZ &&
         a.maxZ == b.maxZ;
}

bool SameFrustum(const cFrustum& a, const cFrustum& b) {
  for (int i = 0; i < cFrustum::PlaneCount; ++i) {
    const cPlane& p = a.planes[i];
    const cPlane& q = b.planes[i];
    if (p.a != q.a || p.b != q.b || p.c != q.c || p.d != q.d) return false;
  }
  return true;
}

}  // namespace

cCameraView::cCameraView() : m_viewport(cGraphics::CurrentGameViewport()) {}

cCameraView::~cCameraView() {
  // Keeps s_current from pointing at a destroyed view.
  if (s_current == this) s_current = nullptr;
}

// Floats are compared exactly. Cached values count too: Apply rewrites m_scissorRect from the box,
// so two views with equal settings can differ when only one has been applied.
bool cCameraView::operator==(const cCameraView& o) const {
  return m_view == o.m_view && SameFrustum(m_frustum, o.m_frustum) && m_frustumOrientation == o.m_frustumOrientation &&
         m_frustumRenderTarget == o.m_frustumRenderTarget && m_scissorBox == o.m_scissorBox &&
         m_scissorRect == o.m_scissorRect && m_scissorOn == o.m_scissorOn &&
         m_scissorFromBox == o.m_scissorFromBox && m_depthValue == o.m_depthValue &&
         m_depthOverride == o.m_depthOverride && m_near == o.m_near && m_far == o.m_far && SameViewport(m_viewport, o.m_viewport) &&
         m_useOwnViewport == o.m_useOwnViewport && m_projection == o.m_projection;
}

// Takes the camera's placement in the world; the view matrix is its inverse. The forced update is
// needed because the frustum's own check sees orientation changes but not matrix changes.
void cCameraView::SetCameraMatrix(const cMatrix4& transform) {
  m_view = transform.Inverted();
  UpdateFrustum(true);
}

void cCameraView::SetPerspective(float fovDegrees, float xFactor, float zNear, float zFar) {
  cMatrix4::PerspectiveFov(m_projection, fovDegrees * float(M_PI) / 180.0f, xFactor, zNear, zFar);
  UpdateFrustum(true);
  m_near = zNear;
  m_far = zFar;
}

// Takes a corner and a size, not edges: x 10 with width 100 covers 10 to 110.
void cCameraView::SetOrtho(float x, float y, float width, float height, float zNear, float zFar) {
  cMatrix4::Orthographic(m_projection, x, x + width, y, y + height, zNear, zFar);
  UpdateFrustum(true);
  m_near = zNear;
  m_far = zFar;
}

void cCameraView::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ) {
  m_viewport = sRdViewport{x, y, width, height, minZ, maxZ};
  m_useOwnViewport = true;
}

void cCameraView::SetScreenView(float left, float right, float bottom, float top, float zNear, float zFar,
                                const sRdViewport& viewport) {
  // Edges become the corner and size that SetOrtho expects, so left 100 and right 900 pass a width
  // of 800.
  SetOrtho(left, bottom, right - left, top - bottom, zNear, zFar);
  cMatrix4 eye = cMatrix4::Identity();
  // The eye's depth follows the far plane: a zFar of 1000 puts it at z = -800, facing the origin.
  eye.SetTranslation(0.0f, 0.0f, 200.0f - zFar);
  eye.LookAt(cVector3(0.0f, 0.0f, 0.0f));
  SetCameraMatrix(eye);
  SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, viewport.minZ, viewport.maxZ);
}

void cCameraView::SetScissorRect(bool on, const sRdRect& rect) {
  m_scissorOn = on;
  m_scissorFromBox = false;
  m_scissorRect = rect;
}

void cCameraView::SetScissorBox(bool on, const cBox3& box) {
  m_scissorOn = on;
  // Box and rectangle share one switch, so the later call wins. The box is only stored here and is
  // projected in each Apply, so it follows camera changes made in between.
  m_scissorFromBox = true;
  m_scissorBox = box;
}

// Matrices apply from left to right: view, projection, then the turn for the screen orientation.
cMatrix4 cCameraView::OrientedViewProjection() const { return m_view * (m_projection * OrientationProjection()); }

void cCameraView::UpdateFrustum(bool force) {
  cGraphicsTransforms* t = GetGraphicsTransforms();
  int orientation = t ? t->GetOrientationState().GetOrientation() : 0;
  bool renderTarget = t ? t->GetOrientationState().IsRenderTarget() : false;
  // Without `force`, the planes are rebuilt only when the orientation or the render-target state
  // differs from the stored pair.
  if (!force && orientation == m_frustumOrientation && renderTarget == m_frustumRenderTarget) return;
  m_frustumOrientation = orientation;
  m_frustumRenderTarget = renderTarget;
  m_frustum.FromMatrix(OrientedViewProjection());
}

const cFrustum& cCameraView::GetFrustum() {
  UpdateFrustum(false);
  return m_frustum;
}

// The box's two corners projected to the screen; a corner behind the camera
// still gives numbers, which the device clamps to the target.
void cCameraView::ScissorFromBox() {
  cMatrix4 m = OrientedViewProjection();
  float sx[2], sy[2];
  const cVector3* corners[2] = {&m_scissorBox.min, &m_scissorBox.max};
  for (int i = 0; i < 2; ++i) {
    float in[4] = {corners[i]->x, corners[i]->y, corners[i]->z, 1.0f}, out[4];
    cMatrix4::TransformVector4(out, in, m);
    // Dividing by w gives screen proportions, so an exact zero is replaced by a tiny value.
    float w = out[3] != 0.0f ? out[3] : 1e-6f;
    // Maps -1..1 to 0..1 and turns y over, because screen rows count downwards: 0.5 gives 0.75
    // across but 0.25 down.
    sx[i] = out[0] / w * 0.5f + 0.5f;
    sy[i] = 0.5f - out[1] / w * 0.5f;
  }
  cGraphicsTransforms* t = GetGraphicsTransforms();
  sRdViewport v = t ? t->GetLastViewport() : sRdViewport{};
  // Converting a float outside the int range is undefined in C++, so such values are clamped
  // first. 2147483520 is the largest float below 2 to the power 31.
  auto toInt = [](float f) {
    if (!(f > -2147483520.0f)) return INT32_MIN;  // also NaN
    return f < 2147483520.0f ? int32_t(f) : INT32_MAX;
  };
  // Projection can swap the order of the corners, so the smaller and larger values are picked anew
  // for each side.
  m_scissorRect.left = toInt(float(v.width) * std::min(sx[0], sx[1]) + float(v.x));
  m_scissorRect.top = toInt(float(v.height) * std::min(sy[0], sy[1]) + float(v.y));
  m_scissorRect.right = toInt(float(v.width) * std::max(sx[0], sx[1]) + float(v.x));
  m_scissorRect.bottom = toInt(float(v.height) * std::max(sy[0], sy[1]) + float(v.y));
}

void cCameraView::Apply() {
  cGraphicsTransforms* t = GetGraphicsTransforms();
  cGraphics* g = cGraphics::Current();
  // With either object absent nothing is sent, and s_current stays as it was.
  if (t == nullptr || g == nullptr) return;
  t->SetViewMatrix(m_view);
  t->SetProjectionMatrix(m_projection);
  g->SetScissorTest(m_scissorOn);
  if (m_scissorOn) {
    if (m_scissorFromBox) ScissorFromBox();
    t->SetScissorRect(m_scissorRect);
  }
  // Without the override, the depth test is left as the device has it.
  if (m_depthOverride) g->SetZEnable(m_depthValue);
  sRdViewport v = m_useOwnViewport ? m_viewport : g->GetGameViewport();
  if (!SameViewport(v, t->GetLastViewport())) t->SetViewport(v);
  s_current = this;
}

cRay cCameraView::GetPickRay(float x, float y, const cMatrix4& world) const {
  // The inverse leads from projected space back to the space `world` starts from, so the ray comes
  // out in the object's own coordinates.
  cMatrix4 m = world * OrientedViewProjection();
  m.Invert();
  // (x, y) is a frame pixel; the ray goes through the game point drawn there.
  const platform::sScreenMap map = cGraphics::CurrentScreenMap();
  platform::FrameToGame(map, x, y);
  const sRdRect& game = map.gameRect;
  // At least 1, so an empty game rectangle cannot cause a division by zero.
  const float w = float(std::max(game.right - game.left, 1)), h = float(std::max(game.bottom - game.top, 1));
  // In a game rectangle of 800 x 600 at the origin, the point (600, 150) gives 0.5 and 0.5.
  float nx = (x - float(game.left)) * 2.0f / w - 1.0f;
  float ny = 1.0f - (y - float(game.top)) * 2.0f / h;
  const sRdViewport v = cGraphics::CurrentGameViewport();
  float range = v.maxZ - v.minZ;
  if (range == 0.0f) range = 1.0f;
  // Undoes the viewport's depth range: 0 to 1 gives 0 and 1, while 0.5 to 1 gives -1 and 1.
  float nearZ = (0.0f - v.minZ) / range, farZ = (1.0f - v.minZ) / range;
  cVector3 p0 = cMatrix4::TransformCoord(cVector3(nx, ny, nearZ), m);
  cVector3 p1 = cMatrix4::TransformCoord(cVector3(nx, ny, farZ), m);
  // The direction passed spans the whole way from near to far point and is not scaled to unit
  // length here.
  return cRay(p0, p1 - p0);
}
