#pragma once

#include "foundation/cMatrix4.h"
#include "foundation/cRay.h"
#include "foundation/cVector3.h"

#include <cfloat>

// Axis-aligned box. Empty: every min is the largest float, every max its negative,
// so growing by a point yields exactly that point.
struct cBox3
{
    cVector3 min{FLT_MAX, FLT_MAX, FLT_MAX};
    cVector3 max{-FLT_MAX, -FLT_MAX, -FLT_MAX};

    cBox3() = default;
    cBox3(const cVector3& mn, const cVector3& mx) : min(mn), max(mx) {}

    static const cBox3& Empty();

    void Reset() { *this = cBox3(); }
    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    bool operator==(const cBox3& o) const { return min == o.min && max == o.max; }

    // The box spanned by two points.
    void Union(const cVector3& p, const cVector3& q);
    void Grow(const cVector3& p);
    void GrowBy(const cBox3& box);
    cVector3 Center() const { return (min + max) * 0.5f; }
    cVector3 Extents() const { return (max - min) * 0.5f; }
    cVector3 GetCorner(int index) const;
    void GetCorner(cVector3& out, int index) const { out = GetCorner(index); }

    // The box of the eight corners transformed by m.
    void Transform(const cMatrix4& m);

    // Separating-axis test of the segment origin .. origin + direction.
    bool IntersectRay(const cRay& ray) const;
    // Slab test; t is the entry distance, or the exit distance (negative when the box lies
    // behind) for an origin past the entry.
    bool RayDistance(const cRay& ray, float& t) const;
};
