#pragma once

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"
#include "foundation/cPlane.h"

// Six planes, not normalised, with normals pointing inwards.
struct cFrustum
{
    enum { Left, Right, Top, Bottom, Far, Near, PlaneCount };
    cPlane planes[PlaneCount];

    // Planes of a view x projection matrix.
    void FromMatrix(const cMatrix4& viewProjection);
    // False when one plane has the whole box on its outer side.
    bool IsBoxVisible(const cBox3& box) const;
};
