#include "scenario/cScenarioScriptStorage.h"

#include <cassert>

#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"
#include "scenario/cScenarioScript.h"

cScenarioScriptStorage::cScenarioScriptStorage() = default;

// At exit the forms may go after the cache; nothing runs scripts by then.
cScenarioScriptStorage::~cScenarioScriptStorage() = default;

cScenarioScript* cScenarioScriptStorage::GetScript(const std::string& location) {
  auto found = m_scripts.find(location);
  if (found != m_scripts.end()) return found->second.get();
  cXmlResourceRef resource;
  resource.Assign(location);
  if (!resource) return nullptr;
  auto script = std::make_unique<cScenarioScript>();
  script->Parse(*resource.Get());
  if (!script->LoadState()) return nullptr;
  return m_scripts.emplace(location, std::move(script)).first->second.get();
}

void cScenarioScriptStorage::Clear() {
  for (auto& [name, script] : m_scripts) {
    // A form still running the script would keep pointers into it.
    assert(!script->IsAttached() && "script cache cleared while a location runs it");
    if (script->IsAttached()) script->Detach();
  }
  m_scripts.clear();
}

cScenarioScriptStorage* GetScenarioScriptStorage() { return cScenarioScriptStorage::Instance(); }
