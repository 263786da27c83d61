#pragma once

#include <cmath>

// Plain 3D vector of 32-bit floats; row-vector convention (v x M).
struct cVector3
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr cVector3() = default;
    constexpr cVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

    constexpr cVector3 operator+(const cVector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr cVector3 operator-(const cVector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr cVector3 operator-() const { return {-x, -y, -z}; }
    constexpr cVector3 operator*(float f) const { return {x * f, y * f, z * f}; }
    constexpr cVector3 operator/(float f) const { return {x / f, y / f, z / f}; }
    cVector3& operator+=(const cVector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    cVector3& operator-=(const cVector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    cVector3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    constexpr bool operator==(const cVector3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const cVector3& o) const { return !(*this == o); }

    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr float Dot(const cVector3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr cVector3 Cross(const cVector3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr float LengthSq() const { return Dot(*this); }
    float Length() const { return std::sqrt(LengthSq()); }

    // Divides by the length only when it is above 0.00001; tiny vectors stay as they are.
    cVector3& Normalize();
    cVector3 Normalized() const { cVector3 v = *this; return v.Normalize(); }

    // Angle in radians between the two vectors; 0 when either has no length.
    float AngleTo(const cVector3& other) const;
};

inline constexpr cVector3 operator*(float f, const cVector3& v) { return v * f; }
