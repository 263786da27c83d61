#pragma once
// Registration of the particle resource types ("particle" with "psys",
// "emitter" with "emitter"). The graphics device calls both once from its
// constructor. Graphics cannot include the particle library, so each call
// runs a hook that the particle library installs at start-up, before the
// device exists; without a hook the call does nothing.

using ParticleTypeHook = void (*)();

void RegisterParticleType();
void RegisterEmitterType();
void SetParticleTypeHook(ParticleTypeHook hook);
void SetEmitterTypeHook(ParticleTypeHook hook);
