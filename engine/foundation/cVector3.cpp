#include "foundation/cVector3.h"

#include <algorithm>

cVector3& cVector3::Normalize()
{
    const float len = Length();
    if (len > 0.00001f)
    {
        x /= len;
        y /= len;
        z /= len;
    }
    return *this;
}

float cVector3::AngleTo(const cVector3& other) const
{
    const float lengths = Length() * other.Length();
    if (lengths <= 0.0f)
        return 0.0f;
    // Rounding can push the cosine just past 1 for parallel vectors; acos would give NaN.
    const float cosine = std::clamp(Dot(other) / lengths, -1.0f, 1.0f);
    return std::acos(cosine);
}
