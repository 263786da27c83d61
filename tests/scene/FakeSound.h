#pragma once
// A sound resource in the sound registry with nothing to load: lets forms and
// controls find their sounds by name while a recording double plays them.

#include <string>

#include "resources/cResource.h"
#include "resources/cNamedResourceMap.h"

namespace scenetest {

class FakeSound : public cResource {
 public:
  explicit FakeSound(const std::string& name) : cResource(name, cResourceSource()) {}
  bool Load() override { return true; }
  bool Unload() override { return true; }
  void Register() override { RegisterIn(GetSoundRegistry()); }
  void Unregister() override { UnregisterFrom(GetSoundRegistry()); }
  const char* TypeName() const override { return "sound"; }
};

}  // namespace scenetest
