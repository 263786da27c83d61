#include "particles/ParticleLibrary.h"

#include <cstring>

#include "graphics/ParticleTypeRegistration.h"
#include "particles/cEmitterRenderer.h"
#include "particles/cResourceEmitter.h"
#include "scene/EmitterRuntime.h"

namespace {

std::unique_ptr<cEmitterRuntime> MakeEmitterRenderer(cResource& resource) {
  if (std::strcmp(resource.TypeName(), "emitter") != 0) return nullptr;
  const cEmitterData* data = static_cast<cResourceEmitter&>(resource).GetData();
  if (!data) return nullptr;
  auto renderer = std::make_unique<cEmitterRenderer>(*data);
  renderer->loop = data->m_loop;
  return renderer;
}

}  // namespace

void InstallParticleLibrary() {
  SetEmitterTypeHook(&cResourceEmitter::RegisterEmitterType);
  SetEmitterRuntimeFactory(&MakeEmitterRenderer);
}
