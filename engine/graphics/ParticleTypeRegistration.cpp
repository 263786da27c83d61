/*
 * Holds two replaceable callbacks and runs them on request, doing nothing while one is null.
 */
#include "graphics/ParticleTypeRegistration.h"

#include <atomic>

namespace {

std::atomic<ParticleTypeHook> g_particleTypeHook{nullptr};
std::atomic<ParticleTypeHook> g_emitterTypeHook{nullptr};

}  // namespace

void RegisterParticleType() {
  // Loaded once, so the pointer tested is the one called even if another thread replaces it.
  if (ParticleTypeHook hook = g_particleTypeHook.load()) hook();
}

void RegisterEmitterType() {
  if (ParticleTypeHook hook = g_emitterTypeHook.load()) hook();
}

void SetParticleTypeHook(ParticleTypeHook hook) { g_particleTypeHook.store(hook); }
void SetEmitterTypeHook(ParticleTypeHook hook) { g_emitterTypeHook.store(hook); }
