/*
 * Shows a part of a flat scene rectangle (m_view) inside a screen rectangle (m_bounds). The
 * product of m_scale and m_zoom is the number of screen units per scene unit, and m_position is
 * the scene point shown at the centre of the bounds. Setup and SetBounds establish these values,
 * MoveTo and FollowPath record the start and end of a move, and Update advances it and then
 * rebuilds the view matrix and its inverse.
 */
#include "location/cViewportCamera.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"

namespace {

// Between the two limits, whichever is smaller being the lower one.
float ClampCameraBetweenLimits(float value, float a, float b) { return std::clamp(value, std::min(a, b), std::max(a, b)); }

cVector3 CameraBoxSize(const cBox3& box) { return box.max - box.min; }

// Below this the zoom did not change over a move, and the position follows time.
constexpr float kCameraZoomEpsilon = 1e-6f;

}  // namespace

// Keeps the visible part inside the view. With bounds 1000 wide, a view from 0 to 2000 and a scale
// of 0.5, zoom 2 shows 1000 units, so x stays within 500 to 1500. At zoom 0.5 the visible part is
// wider than the view and the limits come out swapped as 2000 and 0, which is why the clamp orders
// them itself.
cVector3 cViewportCamera::ClampedPosition(cVector3 position, float zoom) const {
  const float units = m_scale * zoom;
  // No view yet (or a degenerate one): nothing to keep inside.
  if (!(units > 0.0f)) return position;
  const cVector3 size = CameraBoxSize(m_bounds);
  const float halfWidth = size.x / (2.0f * units);
  const float halfHeight = size.y / (2.0f * units);
  position.x = ClampCameraBetweenLimits(position.x, m_view.min.x + halfWidth, m_view.max.x - halfWidth);
  position.y = ClampCameraBetweenLimits(position.y, m_view.min.y + halfHeight, m_view.max.y - halfHeight);
  return position;
}

void cViewportCamera::SetBounds(const cBox3& rectangle) {
  // Read before m_bounds is replaced, since both the zoom and the position are corrected by the
  // change in size.
  const cVector3 oldSize = CameraBoxSize(m_bounds);
  cBox3 bounds = rectangle;
  bounds.min.x = std::floor(bounds.min.x);
  bounds.min.y = std::floor(bounds.min.y);
  bounds.max.x = std::floor(bounds.max.x);
  bounds.max.y = std::floor(bounds.max.y);
  m_bounds = bounds;
  const cVector3 newSize = CameraBoxSize(bounds);
  const float viewWidth = m_view.max.x - m_view.min.x;
  m_scale = m_view.IsEmpty() || !(viewWidth > 0.0f) ? 0.0f : newSize.x / viewWidth;
  if (newSize.x > 0.0f) {
    m_zoomLimitB = m_reference.max.x - m_reference.min.x;
    m_zoomLimitB = m_zoomLimitB * 1.5833334f / newSize.x;
    // Offsets the new scale so that the picture keeps its size: going from 1000 to 2000 wide
    // doubles m_scale and turns zoom 2 into 1. The clamp below may still change the result.
    m_zoom = oldSize.x / newSize.x * m_zoom;
  }
  m_zoom = ClampCameraBetweenLimits(m_zoom, m_zoomLimitA, m_zoomLimitB);
  const float units = m_scale * m_zoom;
  // Moves the centre by half the growth, so the scene point at the minimum corner stays put.
  // Growing from 1000 to 2000 wide at one screen unit per scene unit adds 500 to x.
  if (units > 0.0f) m_position = m_position + (newSize - oldSize) / 2.0f / units;
  m_position = ClampedPosition(m_position, m_zoom);
}

void cViewportCamera::Setup(const cBox3& view, const cMatrix4& matrix) {
  const cVector3 a = matrix.TransformPoint(view.min);
  const cVector3 b = matrix.TransformPoint(view.max);
  // The corners are sorted again because the matrix may mirror them.
  m_view = cBox3({std::min(a.x, b.x), std::min(a.y, b.y), 0.0f}, {std::max(a.x, b.x), std::max(a.y, b.y), 0.0f});
  SetBounds(m_bounds);
  // Set after SetBounds so that its zoom limits do not decide the starting value. At zoom 1 the
  // view's width just fills the bounds, and the position below puts the view's minimum corner at
  // that of the bounds.
  m_zoom = 1.0f;
  if (m_scale > 0.0f) m_position = m_view.min + CameraBoxSize(m_bounds) / (2.0f * m_scale);
}

void cViewportCamera::MoveTo(const cVector3& position, float zoom, bool animated) {
  // An empty curve is what makes AdvanceMove change the zoom evenly over time.
  m_zoomCurve.SetPoints({});
  const cVector3 flat(position.x, position.y, 0.0f);
  if (!animated) {
    m_zoom = zoom;
    m_position = ClampedPosition(flat, zoom);
    return;
  }
  m_startZoom = m_zoom;
  m_targetZoom = zoom;
  m_startPosition = m_position;
  // Clamped for the zoom at the end of the move, not for the present one.
  m_targetPosition = ClampedPosition(flat, zoom);
  m_elapsed = 0.0f;
  m_moving = true;
}

void cViewportCamera::FollowPath(const cVector3& position, const std::vector<cLinearCurve::sPoint>& curve) {
  if (curve.empty()) {
    DK_WARNING("cViewportCamera::FollowPath: empty zoom curve, no move");
    return;
  }
  m_zoomCurve.SetPoints(curve);
  // The last point sets both the length and the end of the move: (2, 1.5) means a duration of 2
  // that ends at zoom 1.5.
  m_duration = curve.back().x;
  m_targetZoom = curve.back().y;
  m_startZoom = m_zoom;
  m_startPosition = m_position;
  m_targetPosition = ClampedPosition(cVector3(position.x, position.y, 0.0f), m_targetZoom);
  m_elapsed = 0.0f;
  m_moving = true;
}

void cViewportCamera::AdvanceMove() {
  const float timeFraction = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  float fraction = timeFraction;
  if (m_zoomCurve.GetPoints().empty()) {
    m_zoom = m_startZoom + (m_targetZoom - m_startZoom) * timeFraction;
  } else {
    m_zoom = m_zoomCurve.Evaluate(m_elapsed);
    // The position keeps pace with the zoom, not the clock: going from zoom 1 to 2, a curve value
    // of 1.25 puts the camera a quarter of the way.
    const float zoomChange = m_targetZoom - m_startZoom;
    // A curve that ends where it started says nothing about the way: time does.
    if (std::fabs(zoomChange) >= kCameraZoomEpsilon) fraction = (m_zoom - m_startZoom) / zoomChange;
  }
  m_position = m_startPosition + (m_targetPosition - m_startPosition) * fraction;
  // Elapsed time can overshoot the duration, so the end values are set exactly. A duration of 0
  // ends the move on its first update.
  if (!(m_duration > m_elapsed)) {
    m_zoom = m_startZoom = m_targetZoom;
    m_position = m_startPosition = m_targetPosition;
    m_moving = false;
  }
}

void cViewportCamera::Update(float dt) {
  if (m_moving) {
    // Advanced before the time is added, so the first update shows the start of the move. With a
    // duration of 1 and dt 0.5, the fractions are 0, 0.5 and 1.
    AdvanceMove();
    m_elapsed += dt;
  }
  m_position.z = 0.0f;
  const float s = m_scale * m_zoom;
  const cVector3 centre = m_bounds.Center();
  m_viewMatrix = cMatrix4::Identity();
  m_viewMatrix(0, 0) = s;
  m_viewMatrix(1, 1) = s;
  // Chosen so that m_position lands on the centre of the bounds: with s = 2, position 100 and
  // centre 400 the shift is 200, and scene x 110 appears at 420.
  const cVector3 shift(centre.x - s * m_position.x, centre.y - s * m_position.y, centre.z - m_position.z);
  m_viewMatrix.SetTranslationRow(shift);
  // A scale of 0, which SetBounds sets for an empty view, must not reach the division below.
  if (s == 0.0f) {
    m_inverseViewMatrix = m_viewMatrix.Inverted();
    return;
  }
  // Scale and shift undone directly: a general inverse loses digits to the
  // large screen offsets.
  const float unscale = 1.0f / s;
  m_inverseViewMatrix = cMatrix4::Identity();
  m_inverseViewMatrix(0, 0) = unscale;
  m_inverseViewMatrix(1, 1) = unscale;
  m_inverseViewMatrix.SetTranslationRow({-shift.x * unscale, -shift.y * unscale, -shift.z});
}
