#include "particles/MagicEmitterResource.h"

#include "foundation/Log.h"
#include "particles/cMagicLock.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

void RegisterMagicEmitterType() {
  cResourceManager* resources = GetResourceManager();
  resources->RegisterType("ptc", &MagicEmitterResource::Create);
  resources->RegisterExtension("ptc", "ptc");
}

MagicEmitterResource::MagicEmitterResource(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

MagicEmitterResource::~MagicEmitterResource() { CloseFile(); }

cResource* MagicEmitterResource::Create(const std::string& name, const cResourceSource& source) {
  return new MagicEmitterResource(name, source);
}

bool MagicEmitterResource::Load() {
  CloseFile();
  if (!GetSource().OpenStream(m_fileData)) return false;
  cMagicLockGuard lock;
  cMagicLibrary& library = lock.Library();
  m_file = library.OpenFileInMemory(m_fileData.GetData(), m_fileData.GetSize());
  if (m_file == 0) {
    DK_ERROR("failed to load magic emitter");
    return false;
  }
  sMagicFindRecord find;
  const char* first = library.FindFirst(m_file, &find, 3);
  if (first && *first) m_emitters[first] = library.LoadEmitter(m_file, first);
  return true;
}

bool MagicEmitterResource::Unload() {
  CloseFile();
  return true;
}

void MagicEmitterResource::CloseFile() {
  // At exit the layer, with every handle, may be gone before the resources.
  if (!cMagicLock::IsAlive()) {
    m_emitters.clear();
    m_file = 0;
  }
  if (m_file == 0 && m_emitters.empty()) return;
  cMagicLockGuard lock;
  for (const auto& [name, emitter] : m_emitters) lock.Library().UnloadEmitter(emitter);
  m_emitters.clear();
  lock.Library().CloseFile(m_file);
  m_file = 0;
}

void MagicEmitterResource::Register() { RegisterIn(GetPtcRegistry()); }
void MagicEmitterResource::Unregister() { UnregisterFrom(GetPtcRegistry()); }

uint32_t MagicEmitterResource::FindEmitter(const std::string& name) const {
  auto it = m_emitters.find(name);
  if (it != m_emitters.end()) return it->second;
  return m_emitters.empty() ? 0 : m_emitters.begin()->second;
}
