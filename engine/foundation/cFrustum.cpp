/*
 * Takes six clip planes out of a matrix and tests boxes against them. Points are row vectors, so
 * each matrix column yields one clip coordinate. FromMatrix has to run before IsBoxVisible, which
 * reads the planes it stores.
 */
#include "foundation/cFrustum.h"

namespace
{
cPlane Column(const cMatrix4& m, int i)
{
    return {m.m[0][i], m.m[1][i], m.m[2][i], m.m[3][i]};
}

cPlane Sum(const cPlane& p, const cPlane& q, float sign)
{
    return {p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
}
} // namespace

void cFrustum::FromMatrix(const cMatrix4& m)
{
    const cPlane c0 = Column(m, 0), c1 = Column(m, 1), c2 = Column(m, 2), c3 = Column(m, 3);
    // Inside means -w <= x <= w; the left limit x + w >= 0 is therefore column 3 plus column 0.
    planes[Left] = Sum(c3, c0, 1.0f);
    planes[Right] = Sum(c3, c0, -1.0f);
    planes[Top] = Sum(c3, c1, -1.0f);
    planes[Bottom] = Sum(c3, c1, 1.0f);
    planes[Far] = Sum(c3, c2, -1.0f);
    // Depth runs from 0 to w, so the near limit is z >= 0 and needs no w column.
    planes[Near] = c2;
}

bool cFrustum::IsBoxVisible(const cBox3& box) const
{
    for (const cPlane& p : planes)
    {
        // The corner furthest along the normal: if even it is outside, the whole box is. For the
        // plane x - 5 and a box with x from 1 to 3 it gives 3 - 5 = -2, so the box is hidden.
        const cVector3 farthest(p.a >= 0.0f ? box.max.x : box.min.x, p.b >= 0.0f ? box.max.y : box.min.y,
                                p.c >= 0.0f ? box.max.z : box.min.z);
        if (p.DotCoord(farthest) < 0.0f)
            return false;
    }
    // A box beyond an edge of the frustum can still pass every plane, so true means possibly
    // visible.
    return true;
}
