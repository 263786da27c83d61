/*
 * Holds the one map of XML resources and implements the handle that keeps a reference to an entry.
 */
#include "resources/cXmlResourceCache.h"

#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"

cNamedResourceMap& cXmlResourceCache::Instance() {
  static cNamedResourceMap map;
  return map;
}

cResourceXml* cXmlResourceCache::Find(const std::string& name) {
  return static_cast<cResourceXml*>(Instance().Find(name));
}

cXmlResourceRef::~cXmlResourceRef() { Reset(); }

void cXmlResourceRef::Load(const char* name) { Assign(name ? std::string(name) : std::string()); }

void cXmlResourceRef::Assign(const std::string& name) {
  GetResourceManager();
  // The new reference is taken before the old one is released, so assigning the same name again
  // never drops its last reference.
  cResourceXml* found = cXmlResourceCache::Find(name);
  Reset();
  m_resource = found;
}

void cXmlResourceRef::Reset() {
  if (m_resource) cResourceManager::ReleaseResource(m_resource);
  m_resource = nullptr;
}
