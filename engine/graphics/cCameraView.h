#pragma once
// The engine's camera state: view, projection, culling frustum, an optional
// own viewport, an optional scissor region and an optional depth-test
// override. Owners apply it to the device before drawing; it also turns a
// screen point into a picking ray. Main thread only.

#include <cstdint>

#include "foundation/cBox3.h"
#include "foundation/cFrustum.h"
#include "foundation/cMatrix4.h"
#include "foundation/cRay.h"
#include "platform/RenderDevice.h"

class cCameraView {
 public:
  cCameraView();
  cCameraView(const cCameraView&) = default;
  cCameraView& operator=(const cCameraView&) = default;
  // A destroyed view stops being the device's current one.
  ~cCameraView();

  void SetCameraMatrix(const cMatrix4& transform);
  void SetPerspective(float fovDegrees, float xFactor, float zNear, float zFar);
  void SetOrtho(float x, float y, float width, float height, float zNear, float zFar);
  void SetProjectionMatrix(const cMatrix4& m) { m_projection = m; }
  void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float minZ, float maxZ);
  // A flat screen view: orthographic over left..right by bottom..top, seen
  // from (0, 0, 200 - far) towards the origin, through its own viewport.
  void SetScreenView(float left, float right, float bottom, float top, float zNear, float zFar,
                     const platform::sRdViewport& viewport);
  void ResetViewport() { m_useOwnViewport = false; }
  void SetScissorRect(bool on, const platform::sRdRect& rect);
  void SetScissorBox(bool on, const cBox3& box);
  void SetDepthOverride(bool value, bool override) {
    m_depthValue = value;
    m_depthOverride = override;
  }

  const cFrustum& GetFrustum();
  void Apply();
  // The ray through frame pixel (x, y), the mouse's position: through the
  // game point the screen map puts there.
  cRay GetPickRay(float x, float y, const cMatrix4& world) const;
  // The whole view, by value.
  void Assign(const cCameraView& other) { *this = other; }
  // Every field of the state, the frustum and the unused ones included.
  bool operator==(const cCameraView& o) const;

  const cMatrix4& GetViewMatrix() const { return m_view; }
  void SetViewMatrix(const cMatrix4& m) { m_view = m; }
  const cMatrix4& GetProjection() const { return m_projection; }
  float GetNear() const { return m_near; }
  float GetFar() const { return m_far; }
  const platform::sRdViewport& GetOwnViewport() const { return m_viewport; }
  bool UsesOwnViewport() const { return m_useOwnViewport; }
  const platform::sRdRect& GetScissorRect() const { return m_scissorRect; }
  bool IsScissorOn() const { return m_scissorOn; }

  // The camera view last applied; forgotten at every frame start.
  static cCameraView* GetCurrent() { return s_current; }
  static void ForgetCurrent() { s_current = nullptr; }

 private:
  void UpdateFrustum(bool force);
  cMatrix4 OrientedViewProjection() const;
  void ScissorFromBox();

  static inline cCameraView* s_current = nullptr;

  cMatrix4 m_view;
  cFrustum m_frustum;
  int m_frustumOrientation = -1;
  bool m_frustumRenderTarget = false;
  cBox3 m_scissorBox;
  platform::sRdRect m_scissorRect;
  bool m_scissorOn = false;
  bool m_scissorFromBox = false;
  bool m_depthValue = true;
  bool m_depthOverride = false;
  float m_near = 0.0f;
  float m_far = 0.0f;
  platform::sRdViewport m_viewport;
  bool m_useOwnViewport = false;
  cMatrix4 m_projection;
};
