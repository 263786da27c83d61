/*
 * Reads a particle system description from the resource's source and connects the type to the
 * manager and the particle registry. The description is a plain member filled in place, so its
 * address survives a reload while its contents change.
 */
#include "particles/cResourceParticle.h"

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

void cResourceParticle::RegisterParticleType() {
  GetResourceManager()->RegisterType("particle", &cResourceParticle::Create);
  GetResourceManager()->RegisterExtension("psys", "particle");
}

cResourceParticle::cResourceParticle(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceParticle::~cResourceParticle() = default;

cResource* cResourceParticle::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceParticle(name, source);
}

bool cResourceParticle::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) {
    // A rejected read clears the description itself; this path never reaches Read, so it has to
    // clear here.
    m_desc.Clear();
    return false;
  }
  std::string error;
  if (m_desc.Read(stream, error)) return true;
  DK_ERROR("Particle system \"%s\" rejected: %s", GetName().c_str(), error.c_str());
  return false;
}

void cResourceParticle::Register() { RegisterIn(GetParticleRegistry()); }
void cResourceParticle::Unregister() { UnregisterFrom(GetParticleRegistry()); }
