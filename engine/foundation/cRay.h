#pragma once

#include "foundation/cVector3.h"

// Origin and direction; the direction need not be unit length.
struct cRay
{
    cVector3 origin;
    cVector3 direction;

    constexpr cRay() = default;
    constexpr cRay(const cVector3& o, const cVector3& d) : origin(o), direction(d) {}

    // Sets both the origin and the direction to p.
    void FromPoints(const cVector3& p) { origin = p; direction = p; }
    cVector3 PointAt(float t) const { return origin + direction * t; }
};
