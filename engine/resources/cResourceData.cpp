/*
 * Keeps a resource's raw bytes in a memory stream: loading fills it from the source and rewinds
 * it, unloading swaps in an empty one, and registration goes through the data registry.
 */
#include "resources/cResourceData.h"

#include "resources/cNamedResourceMap.h"

cResourceData::cResourceData(const std::string& name, const cResourceSource& source)
    : cResource(name, source) {}

cResource* cResourceData::Create(const std::string& name, const cResourceSource& source) {
  return new cResourceData(name, source);
}

bool cResourceData::Load() {
  bool ok = GetSource().OpenStream(m_data);
  m_data.Seek(0, cStream::soBegin);
  return ok;
}

bool cResourceData::Unload() {
  m_data = cMemoryStream();
  return true;
}

void cResourceData::Register() { RegisterIn(GetDataRegistry()); }
void cResourceData::Unregister() { UnregisterFrom(GetDataRegistry()); }
