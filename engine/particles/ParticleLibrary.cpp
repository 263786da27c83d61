#include "particles/ParticleLibrary.h"

#include "graphics/ParticleTypeRegistration.h"
#include "particles/cResourceEmitter.h"

void InstallParticleLibrary() { SetEmitterTypeHook(&cResourceEmitter::RegisterEmitterType); }
