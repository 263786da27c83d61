#pragma once

// Rotation quaternion in the D3DX layout (x, y, z, w).
struct cQuaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr cQuaternion() = default;
    constexpr cQuaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    constexpr float Dot(const cQuaternion& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    // Spherical interpolation along the shorter arc; nearly equal inputs blend linearly.
    cQuaternion& Slerp(cQuaternion& out, const cQuaternion& other, float t) const;
};
