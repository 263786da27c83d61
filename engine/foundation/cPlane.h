#pragma once

#include "foundation/cRay.h"
#include "foundation/cVector3.h"

// Points p with a*p.x + b*p.y + c*p.z + d = 0; (a, b, c) is the normal.
struct cPlane
{
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 0.0f;

    constexpr cPlane() = default;
    constexpr cPlane(float pa, float pb, float pc, float pd) : a(pa), b(pb), c(pc), d(pd) {}

    cVector3 Normal() const { return {a, b, c}; }
    float DotCoord(const cVector3& p) const { return a * p.x + b * p.y + c * p.z + d; }

    void FromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2);
    // Left as it is when the normal is shorter than 0.00001.
    void Normalize();
    // False, with t untouched, when the ray runs parallel; otherwise t is stored and the
    // result says whether the hit lies in front of the origin.
    bool IntersectRay(const cRay& ray, float& t) const;
};
