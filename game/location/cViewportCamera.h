#pragma once
// The pan and zoom camera of a location: shows a rectangle of the scene (the
// view) in a rectangle of the screen (the bounds), with the position (the
// scene point at the bounds' centre) and the zoom kept so that only the view
// is visible. Moves run linearly over the duration or follow a zoom curve,
// with the position travelling as far as the zoom has. Main thread only.

#include <vector>

#include "foundation/cBox3.h"
#include "foundation/cLinearCurve.h"
#include "foundation/cMatrix4.h"
#include "foundation/cVector3.h"

class cViewportCamera {
 public:
  // The view becomes the rectangle through the matrix (z flattened); position
  // and zoom start over with the view's minimum corner at the bounds' one.
  void Setup(const cBox3& view, const cMatrix4& matrix);
  // The screen rectangle (whole numbers); the zoom follows the width change
  // within the zoom limits and the centre stays on the same scene point.
  void SetBounds(const cBox3& bounds);
  // Jumps there, or moves there over the duration when animated.
  void MoveTo(const cVector3& position, float zoom, bool animated);
  // Moves there with the zoom following the curve (time, zoom); the duration
  // becomes the curve's last time. An empty curve starts nothing.
  void FollowPath(const cVector3& position, const std::vector<cLinearCurve::sPoint>& curve);
  // Advances the move and rebuilds the matrices.
  void Update(float dt);

  const cVector3& GetPosition() const { return m_position; }
  float GetZoom() const { return m_zoom; }
  float GetScale() const { return m_scale; }
  float GetDuration() const { return m_duration; }
  bool IsMoving() const { return m_moving; }
  const cBox3& GetView() const { return m_view; }
  const cBox3& GetBounds() const { return m_bounds; }
  // Scene to screen, and back.
  const cMatrix4& GetViewMatrix() const { return m_viewMatrix; }
  const cMatrix4& GetInverseViewMatrix() const { return m_inverseViewMatrix; }

 private:
  cVector3 ClampedPosition(cVector3 position, float zoom) const;
  void AdvanceMove();

  float m_zoomLimitA = 1.0f;
  float m_zoomLimitB = 2.0f;
  float m_targetZoom = 1.0f;
  float m_startZoom = 1.0f;
  float m_zoom = 1.0f;
  float m_scale = 0.0f;
  cVector3 m_targetPosition{0, 0, 0};
  cVector3 m_startPosition{0, 0, 0};
  cVector3 m_position{0, 0, 0};
  float m_elapsed = 0.0f;
  float m_duration = 1.0f;
  bool m_moving = false;
  cBox3 m_view;
  cBox3 m_bounds{{0, 0, 0}, {0, 0, 0}};
  // The reference screen size for zoom limit B.
  cBox3 m_reference{{0, 0, 0}, {480, 320, 0}};
  cLinearCurve m_zoomCurve;
  cMatrix4 m_viewMatrix = cMatrix4::Identity();
  cMatrix4 m_inverseViewMatrix = cMatrix4::Identity();
};
