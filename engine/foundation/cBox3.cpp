/*
 * Builds, grows, transforms and ray-tests axis-aligned boxes. Growing starts from the empty box,
 * whose reversed limits give way to the first point, and Transform relies on this to rebuild the
 * box from its GetCorner results. The two ray tests share nothing: IntersectRay answers yes or no,
 * while RayDistance also gives a position along the ray.
 */
#include "foundation/cBox3.h"

#include <algorithm>
#include <cmath>

const cBox3& cBox3::Empty()
{
    static const cBox3 empty;
    return empty;
}

// Discards the old limits, unlike Grow; p and q may come in any order.
void cBox3::Union(const cVector3& p, const cVector3& q)
{
    min = {std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)};
    max = {std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)};
}

void cBox3::Grow(const cVector3& p)
{
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

void cBox3::GrowBy(const cBox3& box)
{
    min = {std::min(min.x, box.min.x), std::min(min.y, box.min.y), std::min(min.z, box.min.z)};
    max = {std::max(max.x, box.max.x), std::max(max.y, box.max.y), std::max(max.z, box.max.z)};
}

cVector3 cBox3::GetCorner(int index) const
{
    switch (index)
    {
    case 0: return {min.x, min.y, min.z};
    case 1: return {min.x, min.y, max.z};
    case 2: return {max.x, min.y, min.z};
    case 3: return {min.x, max.y, min.z};
    case 4: return {max.x, max.y, min.z};
    case 5: return {max.x, min.y, max.z};
    case 6: return {min.x, max.y, max.z};
    default: return {max.x, max.y, max.z};
    }
}

void cBox3::Transform(const cMatrix4& m)
{
    // The corners are read from the old box, so the result is gathered apart. It can be larger: a
    // cube of half size 1 turned 45 degrees about z gets half size 1.41 in x and y.
    cBox3 result;
    for (int i = 0; i < 8; ++i)
    {
        cVector3 p;
        cMatrix4::TransformCoord(p, GetCorner(i), m);
        result.Grow(p);
    }
    *this = result;
}

bool cBox3::IntersectRay(const cRay& ray) const
{
    const float len = ray.direction.Length();
    const cVector3 u = ray.direction.Normalized();
    const cVector3 e = Extents();
    const cVector3 t = Center() - (ray.origin + ray.direction * 0.5f);
    if (std::fabs(t.x) > e.x + len * std::fabs(u.x) || std::fabs(t.y) > e.y + len * std::fabs(u.y) ||
        std::fabs(t.z) > e.z + len * std::fabs(u.z))
        return false;
    // This axis and the next two are cross products of the ray with x, y and z. The ray is
    // perpendicular to them and projects to a point, so only the box has a radius here.
    if (std::fabs(t.y * u.z - t.z * u.y) > e.y * std::fabs(u.z) + e.z * std::fabs(u.y))
        return false;
    if (std::fabs(t.z * u.x - t.x * u.z) > e.x * std::fabs(u.z) + e.z * std::fabs(u.x))
        return false;
    if (std::fabs(t.x * u.y - t.y * u.x) > e.x * std::fabs(u.y) + e.y * std::fabs(u.x))
        return false;
    return true;
}

bool cBox3::RayDistance(const cRay& ray, float& t) const
{
    float tNear = -INFINITY;
    float tFar = INFINITY;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float dir = ray.direction[axis];
        const float o = ray.origin[axis];
        // IEEE division: a zero component gives infinities, which the min/max absorb.
        float n = (min[axis] - o) / dir;
        float f = (max[axis] - o) / dir;
        if (dir < 0.0f)
            std::swap(n, f);
        // The running value goes first: for 0 / 0, an origin on a face with no movement along this
        // axis, the comparison with NaN fails and that value is kept.
        tNear = std::max(tNear, n);
        tFar = std::min(tFar, f);
        if (axis > 0 && tNear > tFar)
            return false;
    }
    // Counted in lengths of ray.direction. Box 2..4 on x, origin 0 and direction -1 give -4 and
    // -2, so t is -2 and the result is still true; the caller has to look at the sign.
    t = tNear >= 0.0f ? tNear : tFar;
    return true;
}
