#pragma once

#include "foundation/cRay.h"
#include "foundation/cVector3.h"

#include <cstdint>

inline constexpr float kPi = 3.14159265358979323846f;

// Crossing test in the x-y plane; points on a vertex or an edge give boundaryResult.
bool PointInPolygon(const cVector3* vertices, int count, const cVector3& point, bool boundaryResult);
// Ray against the polygon's plane (first three vertices), then the x-y polygon test;
// serves polygons that face the z axis. t receives the plane distance.
bool IntersectRayTriangle(const cVector3* vertices, int count, const cRay& ray, float& t);

// Smallest power of two >= n; 0 gives 1, above 2^31 there is none and the result is 0.
uint32_t NextPowerOfTwo(uint32_t n);
// Nearest whole number as a float, halves away from zero.
float RoundToInt(float x);
// The value limited to the closed range between a and b, given in either
// order; a value on a bound comes back unchanged.
float Clamp(float value, float a, float b);

// Angle in radians from a to b, unit vectors in the x-y plane (z is ignored):
// acos of the clamped dot product, negative when b lies clockwise of a.
float SignedAngleBetween(const cVector3& a, const cVector3& b);
// Whether the angles (radians) lie within the tolerance of each other on the
// circle: both are wrapped into [0, 2 pi) first, so 0.05 is near 6.25.
bool IsAngleNear(float a, float b, float tolerance);

// The engine's own generator: state = state * 214013 + 2531011, result (state >> 16) & 0x7fff.
void SeedRandom();
void SeedRandom(uint32_t seed);
int Random();
// Random() / 32767, in [0, 1].
float RandomUnit();
// a + RandomUnit() * (b - a); a itself, without drawing, when a >= b.
float RandomRange(float a, float b);
// a + Random() % (b - a), the upper end excluded; a itself, without drawing,
// when a >= b.
unsigned RandomInRange(unsigned a, unsigned b);
