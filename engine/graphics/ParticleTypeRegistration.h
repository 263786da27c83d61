#pragma once
// Registration of the particle resource types ("particle" with "psys",
// "emitter" with "emitter"). The graphics device calls both once from its
// constructor; they do nothing until the particle run-time is built.

void RegisterParticleType();
void RegisterEmitterType();
