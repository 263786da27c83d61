#pragma once
// Per-type registries from resource name to resource. Every resource type
// enters its resources in one of these; typed lookups search them.

#include <map>
#include <string>

class cResource;

class cNamedResourceMap : public std::map<std::string, cResource*> {
 public:
  cNamedResourceMap();
  ~cNamedResourceMap();
  cNamedResourceMap(const cNamedResourceMap&) = delete;
  cNamedResourceMap& operator=(const cNamedResourceMap&) = delete;

  // Warns on a duplicate name; the newer resource wins either way.
  void Add(cResource* resource);
  // Erases the entry of the resource's name when it points to this resource,
  // unless the manager is closing.
  void Remove(cResource* resource);
  // The resource with one reference added, or null (also for "").
  cResource* Find(const std::string& name);

  // Empties every registry of the process. The manager calls it when it goes,
  // so that no registry keeps pointers to the resources it destroyed.
  static void ClearAll();
};

// Registries of the types that keep the base slots, and of the types that
// later libraries define; they stay empty until those types register.
cNamedResourceMap& GetBaseRegistry();
cNamedResourceMap& GetDataRegistry();
cNamedResourceMap& GetShaderRegistry();
cNamedResourceMap& GetSoundRegistry();
cNamedResourceMap& GetSceneRegistry();
cNamedResourceMap& GetEmitterRegistry();
cNamedResourceMap& GetTextureRegistry();
cNamedResourceMap& GetParticleRegistry();
cNamedResourceMap& GetWebmRegistry();
cNamedResourceMap& GetMp4Registry();
cNamedResourceMap& GetSubtitleRegistry();
cNamedResourceMap& GetPtcRegistry();
