/*
 * Builds, combines, inverts and applies 4x4 transforms for row vectors: a vector is multiplied
 * from the left, rows 0 to 2 are the images of the x, y and z axes, and row 3 holds the
 * translation. The Set functions, FromQuaternion and LookAt start from the identity and so discard
 * the old contents, while the Rotate functions build a temporary rotation and multiply it into
 * what is there. Functions with an out parameter return it, so calls can be chained. Angles are in
 * radians, as std::sin and std::cos take them.
 */
#include "foundation/cMatrix4.h"

#include <cmath>

namespace
{
// Default construction has to yield the identity: every reset in the code below copies this
// object.
const cMatrix4 kIdentity;
}

const cMatrix4& cMatrix4::Identity()
{
    return kIdentity;
}

// Exact comparison without tolerance: results that differ by rounding are unequal, and a NaN
// element makes a matrix unequal even to itself.
bool cMatrix4::operator==(const cMatrix4& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != o.m[r][c])
                return false;
    return true;
}

void cMatrix4::SetTranslation(const cVector3& t)
{
    *this = kIdentity;
    SetTranslationRow(t);
}

void cMatrix4::SetScaleTranslation(const cVector3& t, const cVector3& s)
{
    // Must come first, since it resets the whole matrix and would wipe the diagonal. The scale
    // acts before the translation: with s.x 2 and t.x 5, x 3 becomes 3 * 2 + 5 = 11.
    SetTranslation(t);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
}

// Works element by element, so out may be this matrix or o.
cMatrix4& cMatrix4::Add(cMatrix4& out, const cMatrix4& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c] + o.m[r][c];
    return out;
}

cMatrix4& cMatrix4::Subtract(cMatrix4& out, const cMatrix4& o) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][c] - o.m[r][c];
    return out;
}

// Multiplies all 16 elements, the translation and m[3][3] included. TransformCoord divides by w,
// so there a nonzero factor cancels out; ScaleAxes is the one that changes an object's size.
void cMatrix4::Scale(float f)
{
    for (auto& row : m)
        for (float& e : row)
            e *= f;
}

cMatrix4& cMatrix4::Scaled(cMatrix4& out, float f) const
{
    out = *this;
    out.Scale(f);
    return out;
}

// With row vectors the product applies this matrix first and o second.
cMatrix4& cMatrix4::Multiply(cMatrix4& out, const cMatrix4& o) const
{
    // Collected in a local because out may be this matrix or o; writing straight into it would
    // overwrite elements that later sums still read.
    cMatrix4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
    out = r;
    return out;
}

// Inverts in place and returns true; a matrix with determinant 0 gives false and keeps its
// contents.
bool cMatrix4::Invert()
{
    // Cofactor expansion in double so that well-conditioned matrices invert to float precision.
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = Data()[i];
    // Holds the adjugate, that is the cofactors already transposed, so that dividing by the
    // determinant is all that remains.
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    // Row 0 of the matrix times column 0 of the adjugate gives the determinant, reusing cofactors
    // already computed. For the diagonal 2, 2, 2, 1, inv[0] is 4 and det is 8, so element 0
    // becomes 4 / 8 = 0.5.
    const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (det == 0.0)
        return false;
    const double scale = 1.0 / det;
    for (int i = 0; i < 16; ++i)
        Data()[i] = static_cast<float>(inv[i] * scale);
    return true;
}

void cMatrix4::Transpose()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
        {
            const float t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
}

// Rodrigues' rotation formula, laid out for row vectors. The axis may have any nonzero length, as
// it is normalized first. For the axis (0, 0, 1) the result equals SetRotationZ.
void cMatrix4::SetRotationAxis(const cVector3& axis, float angle)
{
    const cVector3 n = axis.Normalized();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float d = 1.0f - c;
    *this = kIdentity;
    m[0][0] = d * n.x * n.x + c;
    m[0][1] = d * n.x * n.y + s * n.z;
    m[0][2] = d * n.x * n.z - s * n.y;
    m[1][0] = d * n.x * n.y - s * n.z;
    m[1][1] = d * n.y * n.y + c;
    m[1][2] = d * n.y * n.z + s * n.x;
    m[2][0] = d * n.x * n.z + s * n.y;
    m[2][1] = d * n.y * n.z - s * n.x;
    m[2][2] = d * n.z * n.z + c;
}

// A positive angle turns y towards z.
void cMatrix4::SetRotationX(float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    *this = kIdentity;
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
}

// A positive angle turns z towards x, which is why the signs sit opposite to those of the X and Z
// rotations.
void cMatrix4::SetRotationY(float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    *this = kIdentity;
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
}

// A positive angle turns x towards y: at a quarter turn row 0 is (0, 1, 0).
void cMatrix4::SetRotationZ(float angle)
{
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    *this = kIdentity;
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

void cMatrix4::RotateY(float angle)
{
    cMatrix4 r;
    r.SetRotationY(angle);
    MultiplyInPlace(r);
}

void cMatrix4::RotateZ(float angle)
{
    cMatrix4 r;
    r.SetRotationZ(angle);
    MultiplyInPlace(r);
}

void cMatrix4::RotateAxis(const cVector3& axis, float angle)
{
    cMatrix4 r;
    r.SetRotationAxis(axis, angle);
    MultiplyInPlace(r);
}

// Expects a unit quaternion; another length would bring scale and skew into the rows. For a
// quarter turn about z, z and w are both about 0.7071, so m[0][1] is 2 * 0.5 = 1, as in
// SetRotationZ.
void cMatrix4::FromQuaternion(const cQuaternion& q)
{
    *this = kIdentity;
    m[0][0] = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    m[0][1] = 2.0f * (q.x * q.y + q.z * q.w);
    m[0][2] = 2.0f * (q.x * q.z - q.y * q.w);
    m[1][0] = 2.0f * (q.x * q.y - q.z * q.w);
    m[1][1] = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    m[1][2] = 2.0f * (q.y * q.z + q.x * q.w);
    m[2][0] = 2.0f * (q.x * q.z + q.y * q.w);
    m[2][1] = 2.0f * (q.y * q.z - q.x * q.w);
    m[2][2] = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
}

// Expects a pure rotation, so scale has to be removed beforehand. Each branch takes the root for a
// component that is large enough to divide by, and s is four times that component.
void cMatrix4::ToQuaternion(cQuaternion& q) const
{
    const float trace = m[0][0] + m[1][1] + m[2][2];
    // For a unit quaternion the trace is 4w² - 1, so a positive one means w is above 0.5 in size.
    // The identity has trace 3, giving s = 4 and w = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
    }
    else if (m[0][0] > m[1][1] && m[0][0] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]) * 2.0f;
        q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
    }
    else if (m[1][1] > m[2][2])
    {
        const float s = std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]) * 2.0f;
        q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
    }
    else
    {
        const float s = std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]) * 2.0f;
        q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
    }
}

// The scale is the length of each axis row. Lengths carry no sign, so a mirrored axis of -2 reads
// as 2.
cVector3 cMatrix4::GetScale() const
{
    return {cVector3(m[0][0], m[0][1], m[0][2]).Length(), cVector3(m[1][0], m[1][1], m[1][2]).Length(),
            cVector3(m[2][0], m[2][1], m[2][2]).Length()};
}

// Scales the axis rows, so the scale acts before the existing rotation; row 3 is left alone and
// the position stays.
void cMatrix4::ScaleAxes(const cVector3& s)
{
    for (int c = 0; c < 3; ++c)
    {
        m[0][c] *= s.x;
        m[1][c] *= s.y;
        m[2][c] *= s.z;
    }
}

// For directions: row 3 is left out, so translation has no effect. The result is not normalized
// and carries the matrix's scale.
cVector3 cMatrix4::TransformNormal(const cVector3& v) const
{
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

cVector3& cMatrix4::TransformCoord(cVector3& out, const cVector3& v, const cMatrix4& mat)
{
    // w = 1 lets row 3 add the translation.
    const float in[4] = {v.x, v.y, v.z, 1.0f};
    float r[4];
    TransformVector4(r, in, mat);
    // The divide by w gives perspective its foreshortening; an affine matrix leaves w at 1 and the
    // divide changes nothing.
    out = {r[0] / r[3], r[1] / r[3], r[2] / r[3]};
    return out;
}

float* cMatrix4::TransformVector4(float out[4], const float v[4], const cMatrix4& mat)
{
    // A local result lets out and v be the same array.
    float r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = v[0] * mat.m[0][i] + v[1] * mat.m[1][i] + v[2] * mat.m[2][i] + v[3] * mat.m[3][i];
    for (int i = 0; i < 4; ++i)
        out[i] = r[i];
    return out;
}

cMatrix4& cMatrix4::PerspectiveFov(cMatrix4& out, float fovY, float xFactor, float zNear, float zFar)
{
    const float f = 1.0f / std::tan(fovY * 0.5f);
    out = kIdentity;
    out.m[0][0] = f * xFactor;
    out.m[1][1] = f;
    out.m[2][2] = zFar / (zFar - zNear);
    // Copies view z into w, which TransformCoord then divides by.
    out.m[2][3] = 1.0f;
    out.m[3][2] = -zNear * zFar / (zFar - zNear);
    out.m[3][3] = 0.0f;
    return out;
}

// Maps l..r and b..t to -1..1 and n..f to 0..1; the two bounds of a pair must differ. With l 0 and
// r 800, x 800 gives 800 * 0.0025 - 1 = 1. Passing b greater than t makes y point down.
cMatrix4& cMatrix4::Orthographic(cMatrix4& out, float l, float r, float b, float t, float n, float f)
{
    out = kIdentity;
    out.m[0][0] = 2.0f / (r - l);
    out.m[1][1] = 2.0f / (t - b);
    out.m[2][2] = 1.0f / (f - n);
    out.m[3][0] = (l + r) / (l - r);
    out.m[3][1] = (t + b) / (b - t);
    out.m[3][2] = n / (n - f);
    out.m[3][3] = 1.0f;
    return out;
}

void cMatrix4::LookAt(const cVector3& target)
{
    // Read before the reset, which would clear it. Only the position survives; earlier rotation
    // and scale are dropped.
    const cVector3 position = GetTranslation();
    *this = kIdentity;
    const cVector3 zAxis(0.0f, 0.0f, 1.0f);
    cVector3 dir = target - position;
    dir.Normalize();
    const float angle = zAxis.AngleTo(dir);
    // z x dir turns the z axis towards dir (dir x z would turn it the other way).
    cVector3 axis = zAxis.Cross(dir);
    // The cross product vanishes when dir lies along the z axis. The y axis then serves for both
    // cases: angle 0 changes nothing, and a half turn about y points z backwards.
    if (axis.Length() == 0.0f)
        axis = cVector3(0.0f, 1.0f, 0.0f);
    RotateAxis(axis, angle);
    // Written last, so that the rotation is applied to a matrix without translation and cannot
    // move the position.
    SetTranslationRow(position);
}
