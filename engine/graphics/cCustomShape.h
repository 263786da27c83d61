#pragma once
// Objects that answer collision tests themselves (text rectangles, target
// geometry). Rays are in the object's local space.

#include "foundation/cBox3.h"
#include "foundation/cRay.h"

class cCustomShape {
 public:
  virtual const cBox3* GetBox() = 0;
  virtual ~cCustomShape() = default;
  virtual bool HitTest(const cRay& ray) = 0;
  virtual bool IntersectRay(const cRay& ray, cVector3& point) = 0;
};
