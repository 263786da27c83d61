/*
 * Turns the object toward the cursor on each input pass by rebuilding its local matrix from two
 * limited angles. The limits are held in radians, while the bound properties read and write
 * degrees through converting accessors. OnInput works in the parent's space, where both the
 * object's position and the pick ray are given.
 */
#include "hardcode/HcWitnessEye.h"

#include <cmath>

#include "foundation/PropertyBinding.h"
#include "foundation/cMatrix4.h"
#include "foundation/cRay.h"

namespace {
constexpr float kWitnessEyeRadiansPerDegree = 0.0174532924f;

// The sign of the angle is kept: -0.5 with a limit of 0.2 gives -0.2.
float LimitWitnessEyeAngle(float angle, float limit) {
  return std::fabs(angle) > limit ? std::copysign(limit, angle) : angle;
}
}  // namespace

HcWitnessEye::HcWitnessEye(const std::string& name, cGameObject* parent) : cGameObject(name, parent) {
  cBindingTable& bindings = GetProperties().GetBindings();
  BindFloatPropertyMethods(bindings, "distance_to_mouse", this, &HcWitnessEye::GetDistanceToMouse,
                           &HcWitnessEye::SetDistanceToMouse);
  BindFloatPropertyMethods(bindings, "max_angle_x", this, &HcWitnessEye::GetMaxAngleXDegrees,
                           &HcWitnessEye::SetMaxAngleXDegrees);
  BindFloatPropertyMethods(bindings, "max_angle_y", this, &HcWitnessEye::GetMaxAngleYDegrees,
                           &HcWitnessEye::SetMaxAngleYDegrees);
}

float HcWitnessEye::GetMaxAngleXDegrees() const { return m_maxAngleX / kWitnessEyeRadiansPerDegree; }
float HcWitnessEye::GetMaxAngleYDegrees() const { return m_maxAngleY / kWitnessEyeRadiansPerDegree; }
void HcWitnessEye::SetMaxAngleXDegrees(float degrees) { m_maxAngleX = degrees * kWitnessEyeRadiansPerDegree; }
void HcWitnessEye::SetMaxAngleYDegrees(float degrees) { m_maxAngleY = degrees * kWitnessEyeRadiansPerDegree; }

bool HcWitnessEye::OnInput() {
  cGameObject* parent = GetParent();
  if (!parent) return false;
  cTransform& transform = GetTransform();
  // Read before the matrix is replaced: the position is the only part of the old one carried over.
  const cVector3 origin = transform.m_local.GetTranslation();
  const cVector3 mouse = parent->GetLocalPickRay().origin;
  const float dx = mouse.x - origin.x;
  // With distance 900 and dx 90 the length is about 904.5 and the yaw about -0.1, inside the
  // default limit of 0.2; dx 900 gives -0.785, cut to -0.2.
  const float length = std::sqrt(dx * dx + m_distanceToMouse * m_distanceToMouse);
  // A zero length (cursor on the eye, distance 0) looks straight ahead.
  const float yaw = length > 0 ? LimitWitnessEyeAngle(-std::asin(dx / length), m_maxAngleY) : 0.0f;
  const float pitch = length > 0 ? LimitWitnessEyeAngle(std::atan((mouse.y - origin.y) / length), m_maxAngleX) : 0.0f;
  cMatrix4 local;
  local.SetRotationX(pitch);
  local.RotateY(yaw);
  local.SetTranslationRow(origin);
  transform.m_local.CopyFrom(local);
  transform.m_worldDirty = true;
  return false;
}
