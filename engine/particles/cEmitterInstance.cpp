#include "particles/cEmitterInstance.h"

#include <algorithm>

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
