/*
 * Collects the engine's small numeric helpers: polygon and ray tests, rounding, clamping, random
 * numbers and angle comparison. IntersectRayTriangle finds the hit on the plane and leaves the
 * inside test to PointInPolygon. The random helpers all draw through Random, which advances one
 * shared atomic state, so a given seed and order of calls repeats the same values.
 */
#include "foundation/MathUtils.h"

#include "foundation/cPlane.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

// Sends a ray from p towards +x and counts the edges it crosses; an odd count means inside. Edge i
// runs from v[i - 1] to v[i % count], so the last one closes the polygon.
bool PointInPolygon(const cVector3* v, int count, const cVector3& p, bool boundaryResult)
{
    int crossings = 0;
    for (int i = 1; i <= count; ++i)
    {
        const cVector3& s = v[i - 1];
        const cVector3& e = v[i % count];
        if (p == s)
            return boundaryResult;
        // Strict in y, so horizontal edges never get here and the division below cannot be by
        // zero. Edge ends level with p are left to the else branch.
        if (std::min(s.y, e.y) < p.y && p.y < std::max(s.y, e.y) && p.x <= std::max(s.x, e.x))
        {
            if (s.x == e.x)
            {
                if (p.x == s.x)
                    return boundaryResult;
                ++crossings;
                continue;
            }
            // The edge's x at height p.y: from (0,0) to (4,2) with p (1,1), xi is 2, right of p,
            // so it counts.
            const float xi = (p.y - s.y) * (e.x - s.x) / (e.y - s.y) + s.x;
            if (std::fabs(p.x - xi) < 0.00001f)
                return boundaryResult;
            if (p.x < xi)
                ++crossings;
        }
        else if (p.y == e.y && p.x <= e.x)
        {
            // The ray passes through the end vertex: one crossing when the polygon goes on
            // across the ray's line, two (none) when it turns back.
            const float y3 = v[(i + 1) % count].y;
            // With p.y 1 and s.y 0, a y3 of 2 adds one crossing and a y3 of 0 adds two.
            crossings += (std::min(s.y, y3) <= p.y && p.y <= std::max(s.y, y3)) ? 1 : 2;
        }
    }
    return (crossings & 1) != 0;
}

bool IntersectRayTriangle(const cVector3* vertices, int count, const cRay& ray, float& t)
{
    if (count < 3)
        return false;
    cPlane plane;
    plane.FromPoints(vertices[0], vertices[1], vertices[2]);
    if (!plane.IntersectRay(ray, t))
        return false;
    // A hit on an edge or vertex counts as a miss. Use t only after a true result.
    return PointInPolygon(vertices, count, ray.PointAt(t), false);
}

uint32_t NextPowerOfTwo(uint32_t n)
{
    if (n <= 1)
        return 1;
    // Subtracting 1 first keeps exact powers: 8 becomes 7, fills to 7 and returns 8. The shifts
    // copy the top bit into all lower ones: 5 becomes 4, then 7, and returns 8.
    uint32_t v = n - 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1; // wraps to 0 above 2^31
}

float RoundToInt(float x)
{
    // trunc cuts towards zero, so the half is added away from it: 2.5 gives 3, -2.5 gives -3.
    return x >= 0.0f ? std::trunc(x + 0.5f) : std::trunc(x - 0.5f);
}

float Clamp(float value, float a, float b)
{
    const float low = a < b ? a : b;
    const float high = a < b ? b : a;
    return value < low ? low : (value > high ? high : value);
}

namespace
{
// Starting at 1, an unseeded run repeats its sequence; the first draw is 41.
std::atomic<uint32_t> g_randomState{1};
}

void SeedRandom()
{
    SeedRandom(static_cast<uint32_t>(std::time(nullptr)));
}

void SeedRandom(uint32_t seed)
{
    g_randomState.store(seed, std::memory_order_relaxed);
}

int Random()
{
    uint32_t state = g_randomState.load(std::memory_order_relaxed);
    uint32_t next;
    // A failed exchange reloads state, so next is recomputed and no two threads use the same step.
    do
        next = state * 214013u + 2531011u;
    while (!g_randomState.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7fff);
}

float RandomUnit()
{
    return static_cast<float>(Random()) / 32767.0f;
}

float RandomRange(float a, float b)
{
    return a >= b ? a : a + RandomUnit() * (b - a);
}

unsigned RandomInRange(unsigned a, unsigned b)
{
    return a >= b ? a : a + static_cast<unsigned>(Random()) % (b - a);
}

float SignedAngleBetween(const cVector3& a, const cVector3& b)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
    const float dot = std::clamp(a.x * b.x + a.y * b.y, -1.0f, 1.0f);
    const float angle = std::acos(dot);
    return a.x * b.y - b.x * a.y < 0.0f ? -angle : angle;
}

namespace
{
// 2 pi as a float, the period the game's angle tests wrap by.
constexpr float kAngleWrapPeriod = 6.2831854820251465f;

float WrapAngleIntoTurn(float angle)
{
    const float wrapped = std::fmod(angle, kAngleWrapPeriod);
    // fmod keeps the sign of its input: -0.5 stays -0.5 and becomes about 5.78.
    return wrapped < 0.0f ? wrapped + kAngleWrapPeriod : wrapped;
}
} // namespace

bool IsAngleNear(float a, float b, float tolerance)
{
    const float d = std::fabs(WrapAngleIntoTurn(a) - WrapAngleIntoTurn(b));
    // The second test measures across the wrap: 0.05 and 6.25 differ by 6.2, but only about 0.083
    // the other way round. Both are strict, so a tolerance of 0 never matches.
    return tolerance > d || tolerance > kAngleWrapPeriod - d;
}
