#include "graphics/ParticleTypeRegistration.h"

void RegisterParticleType() {}
void RegisterEmitterType() {}
