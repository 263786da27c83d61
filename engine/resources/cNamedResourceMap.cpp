/*
 * Keeps name lookups for resources and a list of all live registries, so that ClearAll can empty
 * them together. Add, Remove, Find and ClearAll hold the manager's mutex. The maps hold plain
 * pointers: entering a resource adds no reference, while Find adds one that the caller must
 * release.
 */
#include "resources/cNamedResourceMap.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "foundation/Log.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"

namespace {

// Built on first use by a registry's constructor, so it exists before any static registry is
// finished and is destroyed after it.
std::vector<cNamedResourceMap*>& AllRegistries() {
  static std::vector<cNamedResourceMap*> all;
  return all;
}

}  // namespace

cNamedResourceMap::cNamedResourceMap() { AllRegistries().push_back(this); }

cNamedResourceMap::~cNamedResourceMap() {
  auto& all = AllRegistries();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void cNamedResourceMap::Add(cResource* resource) {
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  const std::string& name = resource->GetName();
  // Unnamed resources share the "" entry without a warning, as Find never looks it up.
  if (!name.empty() && count(name) != 0)
    LogLine(llWarning, "cResourceManager", 0, "Duplicated: %15s  \"%s\"", resource->TypeName(),
            name.c_str());
  (*this)[name] = resource;
}

void cNamedResourceMap::Remove(cResource* resource) {
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  if (empty() || cResourceManager::IsClosing()) return;
  // A later resource of the same name may hold the entry now; it stays.
  auto it = find(resource->GetName());
  if (it != end() && it->second == resource) erase(it);
}

cResource* cNamedResourceMap::Find(const std::string& name) {
  if (name.empty()) return nullptr;
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  auto it = find(name);
  if (it == end()) return nullptr;
  // The reference is added under the lookup's lock, so Remove cannot come in between. A first
  // reference locks again, which the recursive mutex allows.
  it->second->AddRef();
  return it->second;
}

void cNamedResourceMap::ClearAll() {
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  for (cNamedResourceMap* map : AllRegistries()) map->clear();
}

#define MV_REGISTRY(getter)        \
  cNamedResourceMap& getter() {    \
    static cNamedResourceMap map;  \
    return map;                    \
  }
// Each getter builds its registry on the first call, and only then does ClearAll know of it.
MV_REGISTRY(GetBaseRegistry)
MV_REGISTRY(GetDataRegistry)
MV_REGISTRY(GetShaderRegistry)
MV_REGISTRY(GetSoundRegistry)
MV_REGISTRY(GetSceneRegistry)
MV_REGISTRY(GetEmitterRegistry)
MV_REGISTRY(GetTextureRegistry)
MV_REGISTRY(GetParticleRegistry)
MV_REGISTRY(GetWebmRegistry)
MV_REGISTRY(GetMp4Registry)
MV_REGISTRY(GetSubtitleRegistry)
MV_REGISTRY(GetPtcRegistry)
#undef MV_REGISTRY
