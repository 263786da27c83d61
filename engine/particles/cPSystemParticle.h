#pragma once
// One particle of a particle system: born at a point with a velocity and a
// turn, moved in the frame of its birth matrix, drawn as a camera-facing
// square that grows in after birth and shrinks out before death, coloured
// along the description's colour keys. Its four world-space vertices are
// rebuilt by every update.

#include <array>
#include <cstddef>
#include <cstdint>

#include "foundation/cMatrix4.h"
#include "foundation/cVector3.h"
#include "particles/cParticle.h"

class cBillboardBasis;
class cParticleSystemDesc;

class cPSystemParticle {
 public:
  // Draws eight values from the engine's generator, always in the same
  // order: lifetime, birth jitter, start angle, turn period, polar angle,
  // azimuth, size, speed. `movement` is how far the system moved since its
  // previous burst.
  void Init(const cParticleSystemDesc& desc, const cMatrix4& birth, const cVector3& movement);
  // Ages, moves, turns and colours the particle and rebuilds its quad facing
  // the camera frame. False once the age reaches the lifetime.
  bool Update(float dt, const cBillboardBasis& camera);
  // 0..1: grows over the fade-in time after birth, shrinks over the
  // fade-out time before death. It scales the size, not the alpha.
  float FadeFactor() const;

  const cParticleSystemDesc* m_desc = nullptr;
  cMatrix4 m_basis;  // birth matrix without its translation
  cVector3 m_origin;
  cVector3 m_offset;
  cVector3 m_velocity;
  std::array<sParticleVertex, 4> m_vertices;
  uint32_t m_color = 0xFFFFFFFFu;
  size_t m_nextKey = 0, m_prevKey = 0;  // indices into the colour keys
  float m_angle = 0;
  float m_angularSpeed = 0;
  float m_speed = 0;
  float m_size = 0;
  float m_age = 0;
  float m_lifetime = 0;

 private:
  void UpdateColor();
};
