/*
 * Loads emitter data from a resource's source and connects the resource type to the manager and
 * the emitter registry. The data is read into a separate object first and then moved in, and
 * unloading frees it.
 */
#include "particles/cResourceEmitter.h"

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

void cResourceEmitter::RegisterEmitterType() {
  GetResourceManager()->RegisterType("emitter", &cResourceEmitter::Create);
  GetResourceManager()->RegisterExtension("emitter", "emitter");
}

cResourceEmitter::cResourceEmitter(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResourceEmitter::~cResourceEmitter() = default;

cResource* cResourceEmitter::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceEmitter(name, source);
}

bool cResourceEmitter::Load() {
  cMemoryStream stream;
  if (!GetSource().OpenStream(stream)) return false;
  auto data = std::make_unique<cEmitterData>();
  std::string error;
  const bool read = data->Read(stream, error);
  if (read)
    DK_LOG("Emitter \"%s\": %u emitters", GetName().c_str(), static_cast<unsigned>(data->m_emitters.size()));
  else
    DK_ERROR("Emitter \"%s\" rejected: %s", GetName().c_str(), error.c_str());
  // Runs for a rejected file too, so GetData is not null afterwards. The old data is freed here,
  // which ends the life of pointers taken from GetData earlier.
  m_data = std::move(data);
  return read;
}

bool cResourceEmitter::Unload() {
  m_data.reset();
  return true;
}

void cResourceEmitter::Register() { RegisterIn(GetEmitterRegistry()); }
void cResourceEmitter::Unregister() { UnregisterFrom(GetEmitterRegistry()); }
