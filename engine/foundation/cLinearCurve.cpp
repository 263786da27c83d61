/*
 * Finds the segment around x by a linear scan and interpolates; also owns the one shared curve.
 */
#include "foundation/cLinearCurve.h"

#include <cstddef>

float cLinearCurve::Evaluate(float x) const
{
    if (m_points.empty())
        return 0.0f;
    if (x <= 0.0f)
        return m_points.front().y;
    for (std::size_t i = 1; i < m_points.size(); ++i)
    {
        const sPoint& end = m_points[i];
        // Strict, so at a point's own x the segment starting there is used.
        if (end.x > x)
        {
            const sPoint& start = m_points[i - 1];
            return start.y + (end.y - start.y) * (x - start.x) / (end.x - start.x);
        }
    }
    return m_points.back().y;
}

cLinearCurve& GetSharedFadeCurve()
{
    static cLinearCurve curve;
    return curve;
}
