#include "particles/ParticleLibrary.h"

#include <cstring>

#include "graphics/ParticleTypeRegistration.h"
#include "particles/cEmitterRenderer.h"
#include "particles/cParticleSystem.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"
#include "scene/EmitterRuntime.h"
#include "scene/ParticleSystemRuntime.h"

namespace {

std::unique_ptr<cEmitterRuntime> MakeEmitterRenderer(cResource& resource) {
  if (std::strcmp(resource.TypeName(), "emitter") != 0) return nullptr;
  const cEmitterData* data = static_cast<cResourceEmitter&>(resource).GetData();
  if (!data) return nullptr;
  auto renderer = std::make_unique<cEmitterRenderer>(*data);
  renderer->loop = data->m_loop;
  return renderer;
}

// "psystem" objects play their "particle" resource through cParticleSystem.
class cParticleSystemMaker : public iParticleSystemFactory {
 public:
  std::unique_ptr<cParticleSystemRuntime> CreateParticleSystem(cResource* resource) override {
    if (!resource || std::strcmp(resource->TypeName(), "particle") != 0) return nullptr;
    return std::make_unique<cParticleSystem>(static_cast<cResourceParticle*>(resource)->GetDesc());
  }
};

}  // namespace

void InstallParticleLibrary() {
  static cParticleSystemMaker particleSystems;
  SetParticleTypeHook(&cResourceParticle::RegisterParticleType);
  SetParticleSystemFactory(&particleSystems);
  SetEmitterTypeHook(&cResourceEmitter::RegisterEmitterType);
  SetEmitterRuntimeFactory(&MakeEmitterRenderer);
}
