#pragma once
// The camera frame particle quads face: the camera's right, up and look
// directions, its position, and the directions of the four quad corners.

#include <array>

#include "foundation/cVector3.h"

struct cMatrix4;

class cBillboardBasis {
 public:
  // Copies the four vectors; the corners are -right-up, up-right, right+up
  // and right-up, in the order of the particles' texture coordinates.
  static cBillboardBasis Build(const cVector3& right, const cVector3& up, const cVector3& look, const cVector3& eye);
  // The frame of a camera's view matrix: the rows of its transpose.
  static cBillboardBasis FromView(const cMatrix4& view);

  cVector3 m_right;
  cVector3 m_up;
  cVector3 m_look;
  cVector3 m_eye;
  std::array<cVector3, 4> m_corners;
};
