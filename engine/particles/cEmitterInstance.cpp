#include "particles/cEmitterInstance.h"

#include <algorithm>
#include <cmath>

#include "foundation/MathUtils.h"
#include "particles/cBillboardBasis.h"
#include "particles/cEmitterDesc.h"

cEmitterInstance::cEmitterInstance(const cEmitterDesc& desc) {
  m_state.InitWithColor(cVector3(), kStartLifetime, cColorRGBA());
  // The own record's seed picks the table entries of the seeded emitter
  // controllers; a fixed 0 makes them the same for every run.
  m_state.m_seed = 0;
  m_particles.reserve(kReservedParticles);
  cParticle::ResetSeedCounter();
  Reset(desc);
}

void cEmitterInstance::Reset(const cEmitterDesc& desc) {
  m_desc = &desc;
  desc.ApplyDefaults(m_state);
  m_duration = std::max(0.0f, desc.m_duration);
  m_boxSpawn = false;
}

void cEmitterInstance::Step(const cVector3& origin, const cBillboardBasis& basis, float dt, uint32_t& count,
                            bool loop, const cColorRGBA& color) {
  m_dt = dt;
  m_time += dt;
  // Lifetime controllers write the own record during the step; new particles
  // keep the lifetime held before it.
  const float lifetime = m_state.m_lifetime;
  const bool restarted = loop && RestartLoop(dt);
  if (m_time < m_duration || restarted)
    Spawn(origin);
  else
    m_spawnAccumulator = 0;
  m_desc->ResetState(m_state, m_spawnAccumulator, m_dt, color);
  for (cParticle& particle : m_particles) particle.ClearValues();
  ApplyControllers();
  UpdateParticles(basis, dt);
  count += static_cast<uint32_t>(m_particles.size());
  m_state.m_lifetime = lifetime;
}

bool cEmitterInstance::RestartLoop(float dt) {
  if (m_time < m_duration) return false;
  if (std::fabs(m_duration) < 0.00001f || m_time - m_duration >= m_duration)
    m_time = dt;
  else
    m_time -= m_duration;
  m_dt = m_time;
  return true;
}

void cEmitterInstance::ApplyControllers() {
  for (const auto& controller : m_desc->m_emitterControllers) controller->Apply(*this);
  for (const auto& controller : m_desc->m_particleControllers) controller->Apply(*this);
}

void cEmitterInstance::UpdateParticles(const cBillboardBasis& basis, float dt) {
  // A dead particle is replaced by the last one, which is updated in its place.
  for (size_t i = 0; i < m_particles.size();) {
    if (m_particles[i].Update(m_state, basis, dt)) {
      ++i;
      continue;
    }
    if (i + 1 != m_particles.size()) m_particles[i] = m_particles.back();
    m_particles.pop_back();
  }
}

void cEmitterInstance::Spawn(const cVector3& origin) {
  // A NaN or infinite rate must not turn into an unbounded integer count.
  if (!std::isfinite(m_spawnAccumulator)) {
    m_spawnAccumulator = 0;
    return;
  }
  const float whole = std::trunc(m_spawnAccumulator);
  if (whole <= 0) return;
  m_spawnAccumulator -= whole;
  const size_t room = kMaxParticles - std::min(kMaxParticles, m_particles.size());
  size_t n = room;
  if (whole < static_cast<float>(room))
    n = static_cast<size_t>(whole);
  else if (whole > static_cast<float>(room))
    m_spawnCapped = true;
  // Growth stops at the cap: the vector never holds room beyond it.
  const size_t needed = m_particles.size() + n;
  if (needed > m_particles.capacity())
    m_particles.reserve(std::min(kMaxParticles, std::max(needed, 2 * m_particles.capacity())));
  for (size_t k = 0; k < n; ++k) {
    cParticle& particle = m_particles.emplace_back();
    particle.Init(SpawnPosition(origin), m_state.m_lifetime);
    for (int property = 0; property < ppPropertyCount; ++property) {
      const size_t choices = m_desc->m_choices[property].size();
      particle.m_choice[property] =
          choices > 0 ? static_cast<uint8_t>(static_cast<size_t>(Random()) % choices) : cParticle::kNoChoice;
    }
  }
}

cVector3 cEmitterInstance::SpawnPosition(const cVector3& origin) const {
  if (!m_boxSpawn) return origin;
  cVector3 position;
  // z, then y, then x: the order the random numbers are drawn in.
  for (int axis = 2; axis >= 0; --axis) {
    const float lo = origin[axis] - m_spawnExtents[axis];
    const float hi = origin[axis] + m_spawnExtents[axis];
    position[axis] = RandomRange(lo, hi);
  }
  return position;
}
