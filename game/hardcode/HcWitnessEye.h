#pragma once
// "hc_witness_eye": an eye that turns toward the cursor as if the cursor
// stood "distance_to_mouse" units in front of it, its tilt (about X) and turn
// (about Y) limited to "max_angle_x" and "max_angle_y" degrees. It never
// consumes input.

#include <string>

#include "scene/cGameObject.h"

class HcWitnessEye : public cGameObject {
 public:
  HcWitnessEye(const std::string& name, cGameObject* parent);

  const char* GetTypeName() const override { return "hc_witness_eye"; }
  bool OnInput() override;

  float GetDistanceToMouse() const { return m_distanceToMouse; }
  void SetDistanceToMouse(float distance) { m_distanceToMouse = distance; }
  // Radians; the properties take degrees.
  float GetMaxAngleX() const { return m_maxAngleX; }
  float GetMaxAngleY() const { return m_maxAngleY; }
  float GetMaxAngleXDegrees() const;
  float GetMaxAngleYDegrees() const;
  void SetMaxAngleXDegrees(float degrees);
  void SetMaxAngleYDegrees(float degrees);

 private:
  float m_distanceToMouse = 900.0f;
  float m_maxAngleX = 0.2f;
  float m_maxAngleY = 0.2f;
};
