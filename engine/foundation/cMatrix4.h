#pragma once

#include "foundation/cQuaternion.h"
#include "foundation/cVector3.h"

// 4x4 matrix, row by row, for row vectors (v x M): the translation sits in the
// fourth row. Projections are left-handed.
struct cMatrix4
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    constexpr cMatrix4() = default;
    constexpr cMatrix4(float m00, float m01, float m02, float m03,
                       float m10, float m11, float m12, float m13,
                       float m20, float m21, float m22, float m23,
                       float m30, float m31, float m32, float m33)
        : m{{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}}
    {
    }

    static const cMatrix4& Identity();

    float& operator()(int row, int col) { return m[row][col]; }
    float operator()(int row, int col) const { return m[row][col]; }
    float* Data() { return &m[0][0]; }
    const float* Data() const { return &m[0][0]; }
    bool operator==(const cMatrix4& o) const;
    bool operator!=(const cMatrix4& o) const { return !(*this == o); }

    void SetIdentity() { *this = Identity(); }
    void SetTranslation(const cVector3& t);
    void SetTranslation(float x, float y, float z) { SetTranslation(cVector3(x, y, z)); }
    void SetScaleTranslation(const cVector3& t, const cVector3& s);
    cVector3 GetTranslation() const { return {m[3][0], m[3][1], m[3][2]}; }
    // Writes the translation row only; the rotation stays.
    void SetTranslationRow(const cVector3& t) { m[3][0] = t.x; m[3][1] = t.y; m[3][2] = t.z; }

    cMatrix4& Assign(const cMatrix4& o) { *this = o; return *this; }
    void CopyFrom(const cMatrix4& o) { *this = o; }
    cMatrix4& Add(cMatrix4& out, const cMatrix4& o) const;
    cMatrix4& Subtract(cMatrix4& out, const cMatrix4& o) const;
    void Scale(float f);
    cMatrix4& Scaled(cMatrix4& out, float f) const;

    // out = this x o; out may be this or o.
    cMatrix4& Multiply(cMatrix4& out, const cMatrix4& o) const;
    void MultiplyInPlace(const cMatrix4& o) { Multiply(*this, o); }
    cMatrix4 operator*(const cMatrix4& o) const { cMatrix4 r; return Multiply(r, o); }

    // False, and the matrix unchanged, when it is singular.
    bool Invert();
    cMatrix4 Inverted() const { cMatrix4 r = *this; r.Invert(); return r; }
    void Transpose();

    void SetRotationAxis(const cVector3& axis, float angle);
    void SetRotationX(float angle);
    void SetRotationY(float angle);
    void SetRotationZ(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);
    void RotateAxis(const cVector3& axis, float angle);
    void FromQuaternion(const cQuaternion& q);
    void ToQuaternion(cQuaternion& q) const;

    // Lengths of the first three rows: the scale along x, y and z.
    cVector3 GetScale() const;
    // Multiplies the first three rows by s.x, s.y and s.z; the translation stays.
    void ScaleAxes(const cVector3& s);

    // (v, 1) x M divided by the resulting w.
    cVector3& TransformPoint(cVector3& out, const cVector3& v) const { return TransformCoord(out, v, *this); }
    cVector3 TransformPoint(const cVector3& v) const { cVector3 r; return TransformCoord(r, v, *this); }
    // (v, 0) x M: directions, no translation.
    cVector3 TransformNormal(const cVector3& v) const;
    static cVector3& TransformCoord(cVector3& out, const cVector3& v, const cMatrix4& mat);
    static cVector3 TransformCoord(const cVector3& v, const cMatrix4& mat) { cVector3 r; return TransformCoord(r, v, mat); }
    static float* TransformVector4(float out[4], const float v[4], const cMatrix4& mat);

    static cMatrix4& PerspectiveFov(cMatrix4& out, float fovY, float xFactor, float zNear, float zFar);
    static cMatrix4& Orthographic(cMatrix4& out, float left, float right, float bottom, float top,
                                  float zNear, float zFar);

    // Turns the matrix so that its z axis points at the target; the translation stays.
    void LookAt(const cVector3& target);
};
