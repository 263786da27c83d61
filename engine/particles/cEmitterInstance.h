#pragma once
// One playing emitter description: its time, its own property values and its
// particles. Controllers read and write these fields while they are applied;
// the renderer reads the particles and the time.

#include <vector>

#include "foundation/cVector3.h"
#include "particles/cParticle.h"

class cBillboardBasis;
class cEmitterDesc;

class cEmitterInstance {
 public:
  static constexpr size_t kReservedParticles = 1000;
  static constexpr float kStartLifetime = 3.0f;
  // Live particles an instance stops spawning at; far above any effect.
  static constexpr size_t kMaxParticles = 65536;

  // Time 0, no particles, no spawn box; the particle seed counter starts
  // again at 0; then as Reset.
  explicit cEmitterInstance(const cEmitterDesc& desc);
  // Binds another description and writes its defaults into the own record;
  // the time, the particles and the accumulator stay.
  void Reset(const cEmitterDesc& desc);

  // One frame: time (restarting when looping), spawning from what the
  // accumulator gathered in earlier steps, the controllers, then every
  // particle moved and the dead ones removed. `count` gains the particles left.
  void Step(const cVector3& origin, const cBillboardBasis& basis, float dt, uint32_t& count, bool loop,
            const cColorRGBA& color);
  // The whole part of the accumulator as new particles at origin (or in the
  // spawn box around it).
  void Spawn(const cVector3& origin);

  float m_duration = 0;  // never negative
  float m_time = 0;
  float m_dt = 0;        // the step length the controllers see
  cParticle m_state;     // the emitter's own values; its lifetime is the new particles'
  std::vector<cParticle> m_particles;
  float m_spawnAccumulator = 0;  // particles still to spawn, with a fraction
  const cEmitterDesc* m_desc = nullptr;
  bool m_boxSpawn = false;
  cVector3 m_spawnExtents;  // half sizes of the spawn box
  bool m_spawnCapped = false;  // a spawn was cut at kMaxParticles; the renderer warns once

 private:
  // Restarts a looping instance whose time reached its duration; true when it did.
  bool RestartLoop(float dt);
  void ApplyControllers();
  void UpdateParticles(const cBillboardBasis& basis, float dt);
  cVector3 SpawnPosition(const cVector3& origin) const;
};
