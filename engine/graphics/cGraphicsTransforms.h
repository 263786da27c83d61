#pragma once
// World, view and projection with their cached products, the half-pixel
// offset of the projection, the viewport and scissor rectangle placed inside
// the letterbox, and the screen-orientation state every projection passes
// through. Meant as a base of the graphics device; it reads the game
// viewport, the letterbox and the current render target from cGraphics.
// Main thread only.

#include <cstdint>

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"
#include "platform/RenderDevice.h"

// Orientation of the screen. This platform never rotates the picture, so all
// four matrices stay identity; the state is kept because frustum caches key
// on it.
class cScreenOrientation {
 public:
  void Set(int orientation, bool renderTarget);
  // Switching between the landscape and the portrait orientations is allowed.
  bool CanSwitch(int, int) const { return true; }
  int GetOrientation() const { return m_orientation; }
  bool IsRenderTarget() const { return m_renderTarget; }
  void SetRenderTarget(bool on) { Set(m_orientation, on); }
  const cMatrix4& GetBackBufferMatrix() const { return m_backBuffer; }
  const cMatrix4& GetRenderTextureMatrix() const { return m_renderTexture; }
  const cMatrix4& GetProjectionMatrix() const { return m_projection; }

 private:
  int m_orientation = 0;
  bool m_renderTarget = false;
  cMatrix4 m_backBuffer, m_renderTexture, m_third, m_projection;
};

class cGraphicsTransforms {
 public:
  cGraphicsTransforms();
  virtual ~cGraphicsTransforms();
  cGraphicsTransforms(const cGraphicsTransforms&) = delete;
  cGraphicsTransforms& operator=(const cGraphicsTransforms&) = delete;

  // The transform state in use (the last one constructed), null when none.
  static cGraphicsTransforms* Current() { return s_current; }

  void SetWorldMatrix(const cMatrix4& m);
  void SetViewMatrix(const cMatrix4& m);
  void SetProjectionMatrix(const cMatrix4& m);
  const cMatrix4& GetWorldMatrix() const { return m_world; }
  const cMatrix4& GetViewMatrix() const { return m_view; }
  const cMatrix4& GetProjectionMatrix() const { return m_projection; }
  // The projection times the orientation projection, as sent.
  const cMatrix4& GetOrientedProjection() const { return m_orientedProjection; }
  const cMatrix4& GetViewProjection();
  const cMatrix4& GetWorldViewProjection();
  // How often the world-view-projection was recomputed (cache checks).
  int GetWvpComputeCount() const { return m_wvpComputes; }

  void SetPixelOffset(bool on);
  bool GetPixelOffset() const { return m_pixelOffset; }

  void SetViewport(const platform::sRdViewport& v);
  const platform::sRdViewport& GetLastViewport() const { return m_lastViewport; }
  platform::sRdViewport GetScreenViewport() const;
  cBox3 GetViewportBox() const;
  void SetScissorRect(const platform::sRdRect& r);
  const platform::sRdRect& GetScissorRect() const { return m_scissor; }

  cScreenOrientation& GetOrientationState() { return m_orientation; }
  // A render target was selected: the projection goes out again through the
  // orientation matrix.
  void ResendProjection();

 private:
  void SendProjection();

  static inline cGraphicsTransforms* s_current = nullptr;

  cMatrix4 m_view, m_projection, m_orientedProjection, m_world, m_viewProjection, m_wvp;
  bool m_viewProjectionChanged = false;
  bool m_worldChanged = false;
  bool m_pixelOffset = false;
  int m_wvpComputes = 0;
  platform::sRdViewport m_lastViewport;
  platform::sRdRect m_scissor;
  cScreenOrientation m_orientation;
};

// The transform state of the graphics device.
cGraphicsTransforms* GetGraphicsTransforms();
