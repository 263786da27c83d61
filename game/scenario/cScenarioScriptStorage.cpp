#include "scenario/cScenarioScriptStorage.h"

#include <cassert>

#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"
#include "scenario/cScenarioScript.h"

cScenarioScriptStorage::cScenarioScriptStorage() = default;

namespace {

// The form running the script lets it go, so nothing keeps a pointer into it.
void DetachCachedScript(cScenarioScript& script) {
  cLocationForm* form = script.GetForm();
  if (!form) return;
  script.Detach();
  form->GetLogic().GetScenario().ForgetScript();
}

}  // namespace

// At exit the forms in the scene tree may outlive the cache.
cScenarioScriptStorage::~cScenarioScriptStorage() {
  for (auto& [name, script] : m_scripts) DetachCachedScript(*script);
}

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
    DetachCachedScript(*script);
  }
  m_scripts.clear();
}

cScenarioScriptStorage* GetScenarioScriptStorage() { return cScenarioScriptStorage::Instance(); }
