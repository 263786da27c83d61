// The three particle formats as the scene objects run them: psys systems
// through each mode, emitter files through the renderer, ptc effects as a
// "magic_emitter" plays, seeks, saves and loads them.

#include "FuzzTarget.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cColorRGBA.h"
#include "particles/cEmitterRenderer.h"
#include "particles/cMagicEmitterInstance.h"
#include "particles/cMagicLock.h"
#include "particles/cParticleSystem.h"
#include "particles/cParticleSystemDesc.h"
#include "particles/cResourceEmitter.h"
#include "particles/cResourceParticle.h"

namespace {

constexpr float kParticleFrame = 1.0f / 60.0f;

// Every rendered list of the emitter, vertex by vertex, as the draw does.
void ReadMagicLists(cMagicLibrary& library, uint32_t emitter) {
  sMagicRenderedList list;
  for (library.CreateFirstRenderedParticlesList(emitter, &list); list.particleCount;
       library.CreateNextRenderedParticlesList(&list)) {
    sMagicParticleVertexes vertexes;
    for (int32_t i = 0; i < list.particleCount && library.GetNextParticleVertexes(&vertexes); ++i) {
    }
  }
}

}  // namespace

MV_FUZZ_TARGET(psys) {
  fuzz::cInputResource input("psys", data, size);
  auto* resource = input.As<cResourceParticle>();
  if (!resource) return;
  cParticleSystem system(resource->GetDesc());
  for (const cParticleSystemMode& mode : resource->GetDesc().m_modes) {
    system.SetMode(mode.m_name);
    for (int frame = 0; frame < 10; ++frame) system.Update(kParticleFrame);
    system.Draw();
  }
}

MV_FUZZ_TARGET(emitter) {
  fuzz::cInputResource input("emitter", data, size);
  auto* resource = input.As<cResourceEmitter>();
  if (!resource || !resource->GetData()) return;
  cEmitterRenderer renderer(*resource->GetData());
  for (int frame = 0; frame < 60; ++frame) renderer.Update(kParticleFrame, cColorRGBA());
  renderer.Draw();
}

MV_FUZZ_TARGET(ptc) {
  fuzz::cInputResource input("ptc", data, size);
  if (!input.Get()) return;
  cMagicEmitterInstance effect;
  effect.SetEmitter(input.Get()->GetName());
  effect.Play(effect.GetCurrentName());
  {
    cMagicLockGuard lock;
    for (int frame = 0; frame < 10; ++frame) lock.Library().Update(effect.GetEmitterHandle(), 1000.0 / 60.0);
    ReadMagicLists(lock.Library(), effect.GetEmitterHandle());
  }
  effect.SetTime(2.5f);
  cMemoryStream saved;
  effect.SaveState(saved);
  saved.Seek(0, 0);
  cMagicEmitterInstance back;
  back.SetEmitter(input.Get()->GetName());
  back.LoadState(saved);
  cMagicLockGuard lock;
  ReadMagicLists(lock.Library(), back.GetEmitterHandle());
}
