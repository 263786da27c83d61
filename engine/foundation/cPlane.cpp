/*
 * Builds planes from points, scales them to a unit normal and intersects them with rays.
 */
#include "foundation/cPlane.h"

#include <cmath>

void cPlane::FromPoints(const cVector3& p0, const cVector3& p1, const cVector3& p2)
{
    const cVector3 n = (p1 - p0).Cross(p2 - p0);
    a = n.x;
    b = n.y;
    c = n.z;
    d = -n.Dot(p0);
    Normalize();
}

void cPlane::Normalize()
{
    const float len = Normal().Length();
    if (len < 0.00001f)
        return;
    a /= len;
    b /= len;
    c /= len;
    d /= len;
}

bool cPlane::IntersectRay(const cRay& ray, float& t) const
{
    const float denom = Normal().Dot(ray.direction);
    if (std::fabs(denom) < 0.0001f)
        return false;
    // Plane (0, 1, 0, -2) and a ray from y = 5 along (0, -1, 0) give -(5 - 2) / -1 = 3.
    t = -(Normal().Dot(ray.origin) + d) / denom;
    return t > 0.0f;
}
