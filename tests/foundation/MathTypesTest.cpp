/*
 * Checks the maths helpers and the vector, matrix, plane, box and frustum types against values
 * worked out by hand. Tests build their inputs on the spot and compare exactly or, where rounding
 * enters, within a small tolerance. The random tests share one piece of state, the generator
 * behind SeedRandom, so they reseed it before they rely on a sequence. Ray results are in units of
 * the ray's direction vector, so several cases use a direction of length 2 to tell that apart from
 * a true distance.
 */
#include "foundation/MathUtils.h"
#include "foundation/cBox3.h"
#include "foundation/cFrustum.h"
#include "foundation/cMatrix3.h"
#include "foundation/cPlane.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// The checks are of the non-fatal kind, so one bad vector reports each wrong component rather than
// stopping at x.
void ExpectVec(const cVector3& v, float x, float y, float z, float eps = 1e-5f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}
} // namespace

TEST(MathUtilsTest, NextPowerOfTwoTable)
{
    // Zero gives 1, and a power of two gives itself. (1 << 24) + 1 is the first integer a float
    // cannot hold, so a method that went through float would round it down and return 1 << 24. 1
    // << 31 is the largest power that fits in 32 bits.
    const struct { uint32_t in, out; } cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {3, 4}, {640, 1024}, {1024, 1024}, {(1u << 24) + 1, 1u << 25}, {1u << 31, 1u << 31}};
    for (const auto& c : cases)
        EXPECT_EQ(NextPowerOfTwo(c.in), c.out) << c.in;
}

TEST(MathUtilsTest, RoundToIntHalvesAwayFromZero)
{
    // Rounding halves to even would give 2 and -2 here. For -0.4 a negative zero would pass as
    // well, since it compares equal to 0.
    EXPECT_EQ(RoundToInt(2.5f), 3.0f);
    EXPECT_EQ(RoundToInt(-2.5f), -3.0f);
    EXPECT_EQ(RoundToInt(-0.4f), 0.0f);
    EXPECT_EQ(RoundToInt(1.49f), 1.0f);
}

TEST(MathUtilsTest, RandomFollowsTheEngineGenerator)
{
    // The sequence for seed 1 is pinned because the range tests below work out their expected
    // results from 41, 18467 and 6334.
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
    EXPECT_EQ(Random(), 18467);
    EXPECT_EQ(Random(), 6334);
    for (int i = 0; i < 1000; ++i)
    {
        const float u = RandomUnit();
        // Both ends are allowed, unlike RandomInRange, which leaves out its upper end.
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
}

TEST(MathUtilsTest, RandomRangeDrawsOnlyForARealRange)
{
    // An empty or reversed range gives its first end and leaves the generator alone.
    SeedRandom(7);
    EXPECT_EQ(RandomRange(4, 4), 4.0f);
    EXPECT_EQ(RandomRange(5, 1), 5.0f);
    // Had either call above drawn a number, this would be a later element of the sequence for seed
    // 7 and would not match the first draw after reseeding.
    const int next = Random();
    SeedRandom(7);
    EXPECT_EQ(Random(), next);

    SeedRandom(1);
    // The first draw for seed 1 is 41, scaled by 32767, so the result is about 10.0125. A full
    // draw of 32767 would land on the upper end itself, hence the inclusive check in the loop.
    EXPECT_FLOAT_EQ(RandomRange(10, 20), 10.0f + 10.0f * 41 / 32767.0f);
    for (int i = 0; i < 1000; ++i)
    {
        const float r = RandomRange(-2, 3);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
}

TEST(MathUtilsTest, RandomInRangeExcludesTheUpperEndAndDrawsOnlyForARealRange)
{
    SeedRandom(7);
    EXPECT_EQ(RandomInRange(5, 5), 5u);
    EXPECT_EQ(RandomInRange(7, 3), 7u);
    const int next = Random();
    SeedRandom(7);
    EXPECT_EQ(Random(), next) << "the empty and reversed ranges drew a number";

    SeedRandom(1);
    // The results equal the draw modulo the span of 4, added to the lower end: 41 leaves 1, 18467
    // leaves 3 and 6334 leaves 2.
    EXPECT_EQ(RandomInRange(0, 4), 1u);
    EXPECT_EQ(RandomInRange(0, 4), 3u);
    EXPECT_EQ(RandomInRange(0, 4), 2u);
    for (int i = 0; i < 1000; ++i)
    {
        const unsigned r = RandomInRange(10, 13);
        ASSERT_GE(r, 10u);
        ASSERT_LT(r, 13u);
    }
    // The full unsigned span does not overflow the sum.
    EXPECT_GE(RandomInRange(0xFFFFFFF0u, 0xFFFFFFFFu), 0xFFFFFFF0u);
}

TEST(MathUtilsTest, PointInPolygonBoundariesAndCrossings)
{
    // A square and a triangle with a slanted edge from (10,0) to (0,10).
    const cVector3 square[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const cVector3 tri[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    // The last argument is the answer for points on the outline. These three calls pass the
    // opposite of the expected result, which shows that it has no say for points clearly inside or
    // outside.
    EXPECT_TRUE(PointInPolygon(square, 4, {5, 5, 0}, false));
    EXPECT_FALSE(PointInPolygon(square, 4, {15, 5, 0}, true));
    EXPECT_FALSE(PointInPolygon(square, 4, {-1, 5, 0}, true));
    // On a vertex: boundaryResult either way.
    EXPECT_TRUE(PointInPolygon(square, 4, {10, 10, 0}, true));
    EXPECT_FALSE(PointInPolygon(square, 4, {10, 10, 0}, false));
    // On the vertical edge.
    EXPECT_TRUE(PointInPolygon(square, 4, {10, 5, 0}, true));
    EXPECT_FALSE(PointInPolygon(square, 4, {10, 5, 0}, false));
    // Within 0.00001 of the slanted edge at y = 5 (edge x = 5).
    EXPECT_TRUE(PointInPolygon(tri, 3, {5.000004f, 5, 0}, true));
    // This point is really inside and the one before it really outside, each by 0.000004, yet both
    // count as on the edge and return the flag.
    EXPECT_FALSE(PointInPolygon(tri, 3, {4.999996f, 5, 0}, false));
    EXPECT_TRUE(PointInPolygon(tri, 3, {4, 5, 0}, false));
    EXPECT_FALSE(PointInPolygon(tri, 3, {6, 5, 0}, true));
    // Ray through a vertex where the outline turns back (the apex at (5,10)) must not count once.
    const cVector3 peak[] = {{0, 0, 0}, {10, 0, 0}, {5, 10, 0}, {5, 10, 0}};
    // Only the first three points are passed, so the repeated apex is not part of the outline.
    // Counting the apex once would make the number of crossings odd and the outside point would
    // read as inside.
    EXPECT_FALSE(PointInPolygon(peak, 3, {0, 10, 0}, true));
    // Ray through a vertex where the outline crosses: (10,5) of the diamond.
    const cVector3 diamond[] = {{5, 0, 0}, {10, 5, 0}, {5, 10, 0}, {0, 5, 0}};
    // Two corners, (0,5) and (10,5), lie on the row y = 5. From the centre, one corner lies on
    // each side and must count exactly once; from x = -3 both lie on the same side and must leave
    // an even count.
    EXPECT_TRUE(PointInPolygon(diamond, 4, {5, 5, 0}, false));
    EXPECT_FALSE(PointInPolygon(diamond, 4, {-3, 5, 0}, true));
}

TEST(MathUtilsTest, IntersectRayTriangle)
{
    const cVector3 quad[] = {{0, 0, 5}, {10, 0, 5}, {10, 10, 5}, {0, 10, 5}};
    float t = -1;
    EXPECT_TRUE(IntersectRayTriangle(quad, 4, cRay({2, 2, 0}, {0, 0, 2}), t));
    // The plane is 5 away and the direction is 2 long, so t is 5 / 2 = 2.5.
    EXPECT_NEAR(t, 2.5f, 1e-6f);
    // This ray does reach the plane, at (20,2,5), but outside the outline.
    EXPECT_FALSE(IntersectRayTriangle(quad, 4, cRay({20, 2, 0}, {0, 0, 1}), t));
    EXPECT_FALSE(IntersectRayTriangle(quad, 4, cRay({2, 2, 10}, {0, 0, 1}), t)); // plane behind
    EXPECT_FALSE(IntersectRayTriangle(quad, 4, cRay({2, 2, 0}, {1, 0, 0}), t));  // parallel
}

TEST(MathPlaneTest, FromPointsNormalisesAndIntersects)
{
    cPlane p;
    // The edges from the first point are (1,0,0) and (0,1,0), whose cross product is +z. The plane
    // equation is z - 3 = 0, hence c = 1 and d = -3. Swapping the last two points would flip both
    // signs.
    p.FromPoints({0, 0, 3}, {1, 0, 3}, {0, 1, 3});
    EXPECT_NEAR(p.c, 1.0f, 1e-6f);
    EXPECT_NEAR(p.d, -3.0f, 1e-6f);

    // A value the calls would not produce by chance, so that a write to t shows up.
    float t = 42.0f;
    EXPECT_FALSE(p.IntersectRay(cRay({0, 0, 0}, {1, 0, 0}), t));
    EXPECT_EQ(t, 42.0f); // parallel: untouched
    EXPECT_TRUE(p.IntersectRay(cRay({0, 0, 0}, {0, 0, 2}), t));
    EXPECT_NEAR(t, 1.5f, 1e-6f);
    // t is (3 - 5) / 1 = -2. Since t changes although the call fails, a caller must go by the
    // return value and not reuse the old t.
    EXPECT_FALSE(p.IntersectRay(cRay({0, 0, 5}, {0, 0, 1}), t)); // behind: stored, false
    EXPECT_NEAR(t, -2.0f, 1e-6f);

    // A normal this short is left alone. Dividing by its length would turn d = 7 into 7000000.
    cPlane tiny(0.000001f, 0, 0, 7);
    tiny.Normalize();
    EXPECT_EQ(tiny.d, 7.0f);
}

TEST(MathBoxTest, EmptyGrowAndTransform)
{
    cBox3 box;
    EXPECT_TRUE(box.IsEmpty());
    // With the limits reversed, the first Grow takes its point as both min and max without a
    // special case.
    EXPECT_EQ(box.min.x, FLT_MAX);
    EXPECT_EQ(box.max.z, -FLT_MAX);
    box.Grow({1, 2, 3});
    EXPECT_EQ(box.min, cVector3(1, 2, 3));
    EXPECT_EQ(box.max, cVector3(1, 2, 3));
    box.GrowBy(cBox3({-1, 0, 0}, {0, 5, 1}));
    EXPECT_EQ(box.min, cVector3(-1, 0, 0));
    EXPECT_EQ(box.max, cVector3(1, 5, 3));
    ExpectVec(box.Center(), 0, 2.5f, 1.5f);

    // Only the translation is set, so the test also relies on a new matrix being the identity.
    cMatrix4 t;
    t.SetTranslation(10, 0, 0);
    box.Transform(t);
    EXPECT_EQ(box.min, cVector3(9, 0, 0));
    EXPECT_EQ(box.max, cVector3(11, 5, 3));

    // The corners of an empty box are the float limits; they stay finite and near the limits.
    cBox3 empty;
    // The transformed corners hold both float limits, so the result spans the full range on x
    // instead of staying reversed. The shift of 10 is lost to rounding at that size.
    empty.Transform(t);
    EXPECT_TRUE(std::isfinite(empty.min.x) && std::isfinite(empty.max.x));
    EXPECT_EQ(empty.min.x, -FLT_MAX);
    EXPECT_EQ(empty.max.y, FLT_MAX);
}

TEST(MathBoxTest, CornersInOrder)
{
    const cBox3 b({0, 0, 0}, {1, 2, 3});
    // The order is not a binary count: after the min corner come z, x and y alone, then xy, xz and
    // yz, then max. Index 8, one past the last corner, gives max again. The three unequal sizes
    // make a swapped axis visible.
    const cVector3 expected[] = {{0, 0, 0}, {0, 0, 3}, {1, 0, 0}, {0, 2, 0}, {1, 2, 0}, {1, 0, 3}, {0, 2, 3}, {1, 2, 3}, {1, 2, 3}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(b.GetCorner(i), expected[i]) << i;
}

TEST(MathBoxTest, RayDistance)
{
    const cBox3 b({-1, -1, -1}, {1, 1, 1});
    float t = 0;
    EXPECT_TRUE(b.RayDistance(cRay({-5, 0, 0}, {1, 0, 0}), t));
    EXPECT_FLOAT_EQ(t, 4.0f);
    EXPECT_TRUE(b.RayDistance(cRay({0, 0, 0}, {1, 0, 0}), t)); // inside: exit distance
    EXPECT_FLOAT_EQ(t, 1.0f);
    // The faces are at t = -6 and t = -4. As with a start inside, the exit distance is returned,
    // so a true result with negative t means the box lies behind.
    EXPECT_TRUE(b.RayDistance(cRay({5, 0, 0}, {1, 0, 0}), t)); // box behind
    EXPECT_FLOAT_EQ(t, -4.0f);
    // The near face is 4 away and the direction is 2 long, so t is 2.
    EXPECT_TRUE(b.RayDistance(cRay({5, 0, 0}, {-2, 0, 0}), t));
    EXPECT_FLOAT_EQ(t, 2.0f);
    EXPECT_FALSE(b.RayDistance(cRay({-5, 3, 0}, {1, 0, 0}), t));
}

TEST(MathBoxTest, IntersectRayOneCasePerSeparatingAxis)
{
    // Unlike RayDistance, IntersectRay treats the ray as a segment from its origin to origin plus
    // direction, so the length of the direction decides the result.
    const cBox3 b({-1, -1, -1}, {1, 1, 1});
    EXPECT_TRUE(b.IntersectRay(cRay({-5, 0, 0}, {10, 0, 0})));
    EXPECT_TRUE(b.IntersectRay(cRay({0, 0, 0}, {0.1f, 0, 0}))); // segment inside
    const struct { cRay ray; const char* axis; } misses[] = {
        {cRay({-5, 0, 0}, {2, 0, 0}), "x: segment ends before the box"},
        {cRay({0, 5, 0}, {0, 1, 0}), "y"},
        {cRay({0, 0, -5}, {0, 0, -1}), "z"},
        {cRay({0, -3, 2}, {0, 6, 6}), "u x axis x: passes beside the y-z edge"},
        {cRay({2, 0, -3}, {6, 0, 6}), "u x axis y: passes beside the x-z edge"},
        {cRay({-3, 2, 0}, {6, 6, 0}), "u x axis z: passes beside the x-y edge"},
    };
    for (const auto& m : misses)
        EXPECT_FALSE(b.IntersectRay(m.ray)) << m.axis;
    // The same three diagonals shifted to cross the box are hits.
    EXPECT_TRUE(b.IntersectRay(cRay({0, -3, -3}, {0, 6, 6})));
    EXPECT_TRUE(b.IntersectRay(cRay({-3, 0, -3}, {6, 0, 6})));
    EXPECT_TRUE(b.IntersectRay(cRay({-3, -3, 0}, {6, 6, 0})));
}

TEST(MathFrustumTest, PlanesAndBoxVisibility)
{
    cMatrix4 proj;
    // With a 90 degree view and aspect 1, the visible half-width equals the depth: at z = 10 the
    // view reaches from x = -10 to 10.
    cMatrix4::PerspectiveFov(proj, kPi / 2, 1.0f, 1.0f, 100.0f);
    cFrustum f;
    f.FromMatrix(proj);
    // near = third column: (0, 0, 100/99, -100/99): z >= 1.
    EXPECT_NEAR(f.planes[cFrustum::Near].c, 100.0f / 99.0f, 1e-5f);
    // The plane is not scaled to unit length: c is 100/99, not 1. Its sign is right, but its value
    // is not a true distance. At z = 1 the two terms cancel.
    EXPECT_NEAR(f.planes[cFrustum::Near].d, -100.0f / 99.0f, 1e-4f);
    EXPECT_TRUE(f.IsBoxVisible(cBox3({-1, -1, 9}, {1, 1, 11})));
    EXPECT_FALSE(f.IsBoxVisible(cBox3({-1, -1, 0.1f}, {1, 1, 0.5f})));  // before the near plane
    EXPECT_FALSE(f.IsBoxVisible(cBox3({-1, -1, -11}, {1, 1, -9})));      // behind the eye
    EXPECT_FALSE(f.IsBoxVisible(cBox3({-1, -1, 200}, {1, 1, 300})));     // past far
    // Even at the back of the box, z = 11, the view reaches only to x = 11, well short of 30. The
    // next box starts at x = 5 and so is partly in view.
    EXPECT_FALSE(f.IsBoxVisible(cBox3({30, -1, 9}, {40, 1, 11})));       // right of the cone
    EXPECT_TRUE(f.IsBoxVisible(cBox3({5, -1, 9}, {40, 1, 11})));         // straddles the side
}

TEST(MathMatrix3Test, FromMatrix4TakesTheAffineRows)
{
    const cMatrix4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    cMatrix3 m3;
    m3.FromMatrix4(m);
    // Rows 1, 2 and 4 are taken with their first two columns, and the last column is fixed at 0,
    // 0, 1. The z row and z column drop out, leaving a 2D transform with its translation in the
    // last row.
    const float expected[3][3] = {{1, 2, 0}, {5, 6, 0}, {13, 14, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(m3.m[r][c], expected[r][c]);
}

TEST(MathVectorTest, LengthNormalizeAngle)
{
    cVector3 v(3, 4, 0);
    EXPECT_FLOAT_EQ(v.Length(), 5.0f);
    v.Normalize();
    ExpectVec(v, 0.6f, 0.8f, 0);
    // Too short to normalise, so it keeps its value rather than becoming a unit vector.
    cVector3 tiny(0.000001f, 0, 0);
    tiny.Normalize();
    EXPECT_EQ(tiny.x, 0.000001f);
    EXPECT_NEAR(cVector3(1, 0, 0).AngleTo({0, 2, 0}), kPi / 2, 1e-6f);
    EXPECT_EQ(cVector3(0.3f, 0.3f, 0.3f).AngleTo({0.3f, 0.3f, 0.3f}), 0.0f); // no NaN from rounding
    EXPECT_NEAR(cVector3(1, 0, 0).AngleTo({-1, 0, 0}), kPi, 1e-6f);
}

TEST(MathUtilsTest, AngleTestsWrapAroundTheCircle)
{
    // In the first case 6.25 is about 0.033 short of a full turn, so the angles are about 0.083
    // apart. In the fourth, 12.6 less two turns is about 0.034, within 0.004 of 0.03.
    const struct
    {
        float a, b, tolerance;
        bool near;
    } cases[] = {
        {0.05f, 6.25f, 0.1f, true},   // across 2 pi
        {0.0f, 3.2f, 0.1f, false},
        {-0.05f, 0.02f, 0.1f, true},  // negative angles wrap up first
        {12.6f, 0.03f, 0.1f, true},   // two turns
        {1.0f, 1.0f, 0.0f, false},    // the tolerance must exceed the difference
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsAngleNear(c.a, c.b, c.tolerance), c.near) << c.a << " " << c.b;

    // Positive angles turn from x towards y.
    EXPECT_NEAR(SignedAngleBetween({1, 0, 0}, {0, -1, 0}), -kPi / 2, 1e-6f);
    EXPECT_NEAR(SignedAngleBetween({1, 0, 0}, {0, 1, 0}), kPi / 2, 1e-6f);
    // A dot product a rounding step past 1 still gives an angle.
    EXPECT_EQ(SignedAngleBetween({1.0000001f, 0, 0}, {1.0000001f, 0, 0}), 0.0f);
}

TEST(MathUtilsTest, ClampTakesTheBoundsInEitherOrder)
{
    // Bounds may come reversed. Raising to the first and then lowering to the second would give 1
    // for {5, 3, 1}, where 3 is expected.
    const struct
    {
        float value, a, b, result;
    } cases[] = {
        {5, 3, 1, 3}, {-2, 3, 1, 1}, {2, 1, 3, 2}, {3, 3, 1, 3}, {-4, -1, -5, -4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Clamp(c.value, c.a, c.b), c.result) << c.value << " " << c.a << " " << c.b;
}
