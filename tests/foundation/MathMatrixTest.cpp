/*
 * Checks the matrix and quaternion math against values worked out by hand and against itself, such
 * as an inverse times its matrix or a conversion there and back. Vectors are rows multiplied from
 * the left: translation sits in row 3, and in a product the left matrix acts first. Most
 * comparisons go through the two helpers with a small tolerance; exact equality is kept for cases
 * with simple numbers.
 */
#include "foundation/MathUtils.h"
#include "foundation/cMatrix4.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
void ExpectMatrix(const cMatrix4& m, const cMatrix4& expected, float eps = 1e-5f)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(m.m[r][c], expected.m[r][c], eps) << "m" << r << c;
}

void ExpectQuat(const cQuaternion& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-5f);
    EXPECT_NEAR(q.y, y, 1e-5f);
    EXPECT_NEAR(q.z, z, 1e-5f);
    EXPECT_NEAR(q.w, w, 1e-5f);
}

// Maps one random draw linearly: 0 gives lo and 1 gives hi.
float Range(float lo, float hi)
{
    return lo + (hi - lo) * RandomUnit();
}

// Row 0 sends x to y, row 1 sends y to z and row 2 sends z to x.
const cMatrix4 kCycleAxes(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1); // 120 deg about (1,1,1)
} // namespace

TEST(MathMatrixTest, InvertTimesMatrixIsIdentity)
{
    // A fixed seed makes a failing matrix come up again on the next run.
    SeedRandom(7);
    for (int i = 0; i < 100; ++i)
    {
        cMatrix4 m;
        // One statement per draw: the order of a call's arguments is up to the compiler.
        const float angle = Range(-3, 3);
        // Values in braces are evaluated left to right, so three draws in one list keep their
        // order. With z from 0.1 up the axis cannot have zero length, and scales from 0.5 up keep
        // the matrix well away from singular.
        const cVector3 axis{Range(-1, 1), Range(-1, 1), Range(0.1f, 1)};
        m.SetRotationAxis(axis, angle);
        m.ScaleAxes({Range(0.5f, 2), Range(0.5f, 2), Range(0.5f, 2)});
        m.SetTranslationRow({Range(-10, 10), Range(-10, 10), Range(-10, 10)});
        m.m[0][3] = Range(-0.1f, 0.1f); // not affine: exercise the full inverse
        cMatrix4 inv = m;
        ASSERT_TRUE(inv.Invert());
        ExpectMatrix(inv * m, cMatrix4::Identity(), 1e-5f);
    }
}

TEST(MathMatrixTest, InvertSingularLeavesTheMatrix)
{
    cMatrix4 m;
    // A zero scale for y makes the determinant 0, so no inverse exists.
    m.ScaleAxes({1, 0, 1});
    const cMatrix4 before = m;
    EXPECT_FALSE(m.Invert());
    EXPECT_EQ(m, before);
}

TEST(MathMatrixTest, RotationsMatchHandValues)
{
    cMatrix4 m;
    // The axis has length 5, yet the result must be a pure rotation: the length may not leak into
    // the matrix.
    m.SetRotationAxis({0, 0, 5}, kPi / 2);
    ExpectMatrix(m, cMatrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    cMatrix4 z;
    z.SetRotationZ(kPi / 2);
    ExpectMatrix(m, z);

    m.SetRotationAxis({1, 1, 1}, 2 * kPi / 3);
    ExpectMatrix(m, kCycleAxes);

    cMatrix4 x, axisX;
    x.SetRotationX(0.3f);
    axisX.SetRotationAxis({1, 0, 0}, 0.3f);
    ExpectMatrix(x, axisX);
    EXPECT_NEAR(x.m[1][2], std::sin(0.3f), 1e-6f);

    // RotateY/RotateZ/RotateAxis multiply on the right: the translation turns too.
    cMatrix4 t;
    t.SetTranslation(1, 0, 0);
    t.RotateY(kPi / 2);
    EXPECT_NEAR(t.m[3][2], -1.0f, 1e-6f); // x -> -z about y
    t.SetTranslation(1, 0, 0);
    t.RotateZ(kPi / 2);
    EXPECT_NEAR(t.m[3][1], 1.0f, 1e-6f);
    t.SetTranslation(1, 0, 0);
    t.RotateAxis({1, 1, 1}, 2 * kPi / 3);
    EXPECT_NEAR(t.m[3][1], 1.0f, 1e-5f);
}

TEST(MathMatrixTest, QuaternionRoundTrip)
{
    const float s = std::sin(kPi / 4), c = std::cos(kPi / 4);
    cMatrix4 m;
    // A quaternion holds half the angle: sin and cos of 45 degrees about z give the 90 degree turn
    // tested above.
    m.FromQuaternion({0, 0, s, c});
    ExpectMatrix(m, cMatrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
    m.FromQuaternion({0.5f, 0.5f, 0.5f, 0.5f});
    ExpectMatrix(m, kCycleAxes);

    cQuaternion q;
    kCycleAxes.ToQuaternion(q);
    ExpectQuat(q, 0.5f, 0.5f, 0.5f, 0.5f);
    // Each branch of the conversion: turns by pi about x, y and z and a small turn.
    const cVector3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}};
    // The diagonal of a rotation sums to 1 + 2cos(angle): -1 for a turn by pi, where w is 0 and
    // cannot be divided by, and about 2.84 for 0.4.
    const float angles[] = {kPi, kPi, kPi, 0.4f};
    for (int i = 0; i < 4; ++i)
    {
        cMatrix4 r, back;
        r.SetRotationAxis(axes[i], angles[i]);
        r.ToQuaternion(q);
        // Compare matrices, not quaternions, because q and -q describe the same rotation.
        back.FromQuaternion(q);
        ExpectMatrix(back, r);
    }
}

TEST(MathMatrixTest, SlerpEndsAndMiddle)
{
    const cQuaternion a;
    const cQuaternion b(0, 0, std::sin(kPi / 4), std::cos(kPi / 4));
    cQuaternion out;
    a.Slerp(out, b, 0.0f);
    ExpectQuat(out, 0, 0, 0, 1);
    a.Slerp(out, b, 1.0f);
    ExpectQuat(out, b.x, b.y, b.z, b.w);
    a.Slerp(out, b, 0.5f);
    // b turns 90 degrees about z, so the middle is 45 degrees, stored as its half, pi/8.
    ExpectQuat(out, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8));
    // -b is the same rotation; the shorter arc gives the same middle.
    a.Slerp(out, cQuaternion(-b.x, -b.y, -b.z, -b.w), 0.5f);
    ExpectQuat(out, 0, 0, std::sin(kPi / 8), std::cos(kPi / 8));
}

TEST(MathMatrixTest, ProjectionsMatchTheElementLists)
{
    cMatrix4 p;
    cMatrix4::PerspectiveFov(p, kPi / 2, 0.75f, 1.0f, 101.0f);
    // The 90 degree field of view gives 1 / tan(45 degrees) = 1 for y, and 0.75 scales that for x.
    // Depth uses 101 / (101 - 1) = 1.01, and -1.01 is that times the near distance.
    ExpectMatrix(p, cMatrix4(0.75f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0));
    // A point on the near plane maps to depth 0, on the far plane to 1.
    EXPECT_NEAR(p.TransformPoint(cVector3(0, 0, 1)).z, 0.0f, 1e-6f);
    EXPECT_NEAR(p.TransformPoint(cVector3(0, 0, 101)).z, 1.0f, 1e-6f);

    cMatrix4 o;
    cMatrix4::Orthographic(o, 0, 4, 0, 2, 1, 3);
    // x from 0 to 4 maps to -1 to 1 (4 * 0.5 - 1 = 1), and depth from 1 to 3 maps to 0 to 1 (3 *
    // 0.5 - 0.5 = 1).
    ExpectMatrix(o, cMatrix4(0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, -1, -1, -0.5f, 1));
}

TEST(MathMatrixTest, LookAtKeepsTheTranslationAndFacesTheTarget)
{
    cMatrix4 m;
    m.SetRotationZ(1.0f);
    m.SetTranslationRow({1, 2, 3});
    m.LookAt({1, 2, 10});
    cMatrix4 expected;
    expected.SetTranslation(1, 2, 3);
    // The target lies straight ahead along +z, so the earlier turn about z must be gone and only
    // the translation left.
    ExpectMatrix(m, expected);

    m.LookAt({11, 2, 3});
    EXPECT_NEAR(m.m[2][0], 1.0f, 1e-5f); // z axis now along +x
    EXPECT_NEAR(m.m[2][2], 0.0f, 1e-5f);
    EXPECT_EQ(m.GetTranslation(), cVector3(1, 2, 3));

    m.SetTranslation(0, 0, -1000);
    m.LookAt({0, 0, 0});
    expected.SetTranslation(0, 0, -1000);
    ExpectMatrix(m, expected);
}

TEST(MathMatrixTest, ElementWiseAndScale)
{
    const cMatrix4 a(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    cMatrix4 out;
    a.Add(out, a);
    EXPECT_EQ(out.m[3][3], 32.0f);
    a.Subtract(out, a);
    EXPECT_EQ(out.m[1][2], 0.0f);
    EXPECT_EQ(a.Scaled(out, 0.5f).m[0][1], 1.0f);
    cMatrix4 t = a;
    t.Transpose();
    EXPECT_EQ(t.m[0][3], 13.0f);
    EXPECT_EQ(t.m[3][0], 4.0f);

    cMatrix4 s;
    s.ScaleAxes({2, 3, 4});
    const cVector3 scale = s.GetScale();
    EXPECT_EQ(scale, cVector3(2, 3, 4));
    cMatrix4 st;
    st.SetScaleTranslation({7, 8, 9}, {2, 3, 4});
    // Translation is the first argument and scale the second: 1 * 2 + 7 = 9, 1 * 3 + 8 = 11, 1 * 4
    // + 9 = 13.
    EXPECT_EQ(st.TransformPoint(cVector3(1, 1, 1)), cVector3(9, 11, 13));

    // Row vectors: scale first, then translate.
    cMatrix4 tr;
    tr.SetTranslation(1, 0, 0);
    const cMatrix4 m = s * tr;
    // x is 1 * 2 + 1 = 3; with the factors swapped it would be (1 + 1) * 2 = 4.
    EXPECT_EQ(m.TransformPoint(cVector3(1, 1, 1)), cVector3(3, 3, 4));
    float v4[4] = {1, 1, 1, 0};
    // Input and output are the same array, so the function must not read an element after
    // overwriting it.
    cMatrix4::TransformVector4(v4, v4, m);
    EXPECT_EQ(v4[0], 2.0f); // w = 0: no translation
    EXPECT_EQ(m.TransformNormal({1, 1, 1}), cVector3(2, 3, 4));
}
