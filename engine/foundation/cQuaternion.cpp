/*
 * Blends two rotations by weighting their components.
 */
#include "foundation/cQuaternion.h"

#include <cmath>

cQuaternion& cQuaternion::Slerp(cQuaternion& out, const cQuaternion& other, float t) const
{
    float cosine = Dot(other);
    float wOther = t;
    if (cosine < 0.0f)
    {
        // q and -q are the same rotation: take the shorter way round.
        wOther = -t;
        cosine = -cosine;
    }
    float wThis = 1.0f - t;
    // Near a cosine of 1 the sine used as divisor approaches zero, so the linear weights stay.
    if (1.0f - cosine > 0.001f)
    {
        const float theta = std::acos(cosine);
        const float s = std::sin(theta);
        wThis = std::sin(theta * (1.0f - t)) / s;
        // A negative wOther only flips the sign of this weight, since sin(-x) = -sin(x).
        wOther = std::sin(theta * wOther) / s;
    }
    const cQuaternion a = *this;
    out = {wThis * a.x + wOther * other.x, wThis * a.y + wOther * other.y,
           wThis * a.z + wOther * other.z, wThis * a.w + wOther * other.w};
    return out;
}
