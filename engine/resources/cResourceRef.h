#pragma once
// A handle holding at most one counted reference to a resource of one
// registry. Setting it by name takes the new reference before releasing the
// old one, so re-setting the same name never unloads the resource.

#include <string>

#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"

template <class T, cNamedResourceMap& (*Registry)()>
class cResourceRef {
 public:
  cResourceRef() = default;
  ~cResourceRef() { Reset(); }
  cResourceRef(const cResourceRef& other) : m_resource(other.m_resource) {
    if (m_resource) Base(m_resource)->AddRef();
  }
  cResourceRef& operator=(const cResourceRef& other) {
    if (other.m_resource) Base(other.m_resource)->AddRef();
    Reset();
    m_resource = other.m_resource;
    return *this;
  }

  // Empty when the name is empty or not registered. The manager is made
  // first: the lookup loads under its lock.
  bool SetByName(const std::string& name) {
    GetResourceManager();
    T* found = static_cast<T*>(Registry().Find(name));
    Reset();
    m_resource = found;
    return found != nullptr;
  }
  bool SetByNameS(const std::string& name) { return SetByName(name); }
  bool SetByNameC(const char* name) { return SetByName(name ? std::string(name) : std::string()); }

  void Reset() {
    if (m_resource) cResourceManager::ReleaseResource(Base(m_resource));
    m_resource = nullptr;
  }

  T* Get() const { return m_resource; }
  T* operator->() const { return m_resource; }
  explicit operator bool() const { return m_resource != nullptr; }

 private:
  static cResource* Base(T* resource) { return resource; }

  T* m_resource = nullptr;
};

// The types live in later libraries; their Register/Unregister fill these
// registries (cResource::RegisterIn).
class cResourceShader;
class cResourceSound;
class cResourceITexture;
class cResourceParticle;

using cShaderRef = cResourceRef<cResourceShader, &GetShaderRegistry>;
using cSoundRef = cResourceRef<cResourceSound, &GetSoundRegistry>;
using cTextureRef = cResourceRef<cResourceITexture, &GetTextureRegistry>;
using cParticleResourceRef = cResourceRef<cResourceParticle, &GetParticleRegistry>;
