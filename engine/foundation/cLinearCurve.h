#pragma once
// A piecewise-linear curve through (x, y) points in ascending x, the first at
// x 0. Below the first point it holds the first y, past the last the last y.

#include <utility>
#include <vector>

class cLinearCurve
{
public:
    struct sPoint
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    cLinearCurve() = default;
    explicit cLinearCurve(std::vector<sPoint> points) : m_points(std::move(points)) {}

    void SetPoints(std::vector<sPoint> points) { m_points = std::move(points); }
    const std::vector<sPoint>& GetPoints() const { return m_points; }
    // 0 for a curve without points.
    float Evaluate(float x) const;

private:
    std::vector<sPoint> m_points;
};

// The process-wide curve of the location camera's zoom and the minigame
// fade-in. Main thread only.
cLinearCurve& GetSharedFadeCurve();
