#pragma once
// The process-wide cache of location scripts: each is read from its XML
// resource (named like the location) once, given its saved flags from the
// player's profile, and kept until Clear. Holds no lock: it is used on the
// main thread, and on the screen loader thread only while that builds the
// first location of a game and nothing else runs scripts.

#include <map>
#include <memory>
#include <string>

#include "foundation/SingletoneBase.h"

class cScenarioScript;

class cScenarioScriptStorage : public cSingleton<cScenarioScriptStorage> {
 public:
  cScenarioScriptStorage();
  ~cScenarioScriptStorage() override;

  // The cached script, or the one read now; null (nothing cached) when there
  // is no such resource.
  cScenarioScript* GetScript(const std::string& location);
  // Deletes every script; each must have been detached (checked in debug
  // builds; otherwise detached here). Main thread only.
  void Clear();
  size_t GetCount() const { return m_scripts.size(); }

 private:
  std::map<std::string, std::unique_ptr<cScenarioScript>> m_scripts;
};

cScenarioScriptStorage* GetScenarioScriptStorage();
