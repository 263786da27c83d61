/*
 * Turns a location's XML into a map of named state trees and carries their flags and the current
 * state to and from the player's profile. Parse has to come first, because saving and loading look
 * up the record by the name it sets and the states by the map it fills. The states are handed one
 * shared context, so attaching or detaching changes the form there and then visits each tree. The
 * current state is a bare pointer into the map, which owns the trees.
 */
#include "scenario/cScenarioScript.h"

#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/XmlUtils.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlNode.h"
#include "resources/cResourceXml.h"
#include "scene/cGameObject.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"

cScenarioScript::~cScenarioScript() = default;

void cScenarioScript::Parse(cResourceXml& resource) {
  m_name = resource.GetName();
  m_context.locationName = m_name;
  m_context.form = nullptr;
  for (const cXmlNode* element = resource.GetRoot().GetFirstChild(); element; element = element->GetNext()) {
    std::string name = XmlGetAttribute(element, "name", "");
    auto state = std::make_unique<cStateDeclarationCmd>(name);
    // A command that fails to parse was logged; the state keeps what came before it.
    state->Parse(*element);
    state->SetContextRecursive(&m_context);
    m_states[name] = std::move(state);
  }
}

// The context is filled before the states are visited, so they already see the new form. A null
// form keeps the earlier location name and loaded mark.
void cScenarioScript::Attach(cLocationForm* form) {
  m_context.form = form;
  if (form) m_context.locationName = form->GetName();
  if (form) m_loaded = true;
  for (auto& [name, state] : m_states) state->SetScriptRecursive(&m_context);
}

void cScenarioScript::Detach() {
  m_context.form = nullptr;
  for (auto& [name, state] : m_states) state->DetachRecursive();
}

cStateDeclarationCmd* cScenarioScript::FindState(const std::string& name) const {
  auto found = m_states.find(name);
  return found == m_states.end() ? nullptr : found->second.get();
}

// The current state is held as a pointer, so its name is found by searching the map for the entry
// that owns it.
std::string cScenarioScript::GetCurrentStateName() const {
  for (const auto& [name, state] : m_states)
    if (state.get() == m_current) return name;
  return std::string();
}

void cScenarioScript::RestartTo(const std::string& name) {
  for (auto& [stateName, state] : m_states) state->Reset();
  m_current = FindState(name);
}

bool cScenarioScript::HasStates() const { return !m_states.empty() && !m_name.empty(); }

void cScenarioScript::SaveState() {
  IScriptProfile* profile = GetScriptProfile();
  if (!profile) return;
  cMemoryStream* stream = profile->GetScriptStream(m_name, eScriptStream::State, true);
  stream->Seek(0, cStream::soBegin);
  // Layout: the state count, then a name and a flag record for each state, then the current
  // state's name. With states "a" and "b" and "b" current: 2, "a", record, "b", record, "b".
  // ReadState has to follow the same order.
  StreamWriteU32(*stream, static_cast<uint32_t>(m_states.size()));
  for (const auto& [name, state] : m_states) {
    StreamWriteString(*stream, name);
    state->Save(*stream);
  }
  StreamWriteString(*stream, GetCurrentStateName());
}

bool cScenarioScript::LoadState() {
  IScriptProfile* profile = GetScriptProfile();
  cMemoryStream* stream = profile ? profile->GetScriptStream(m_name, eScriptStream::State, false) : nullptr;
  // Nothing was saved, or the record was emptied by DiscardSavedState: the location does not
  // become loaded here and no current state is chosen.
  if (!stream || stream->GetSize() == 0) return true;
  m_loaded = true;
  stream->Seek(0, cStream::soBegin);
  if (!ReadState(*stream)) {
    DK_ERROR("Can not load script state for location \"%s\". Maybe script code was changed?", m_name.c_str());
    DiscardSavedState();
  }
  // The storage drops a script when this returns false, so a save that does not fit must still
  // give true.
  return true;
}

bool cScenarioScript::ReadState(cStream& stream) {
  uint32_t count = 0;
  if (!StreamReadU32(stream, count)) return false;
  // Entries carry no lengths: after a record that does not fit, the rest
  // cannot be found, so the first fault ends the read.
  for (uint32_t entry = 0; entry < count; ++entry) {
    std::string name;
    if (!StreamReadString(stream, name)) return false;
    cStateDeclarationCmd* state = FindState(name);
    // States read before the fault keep their loaded flags, so the caller has to reset them all.
    if (!state || !state->Load(stream)) return false;
  }
  std::string current;
  if (!StreamReadString(stream, current)) return false;
  // A name with no matching state, such as the "" written when none was current, is not a fault
  // and leaves the pointer unchanged.
  if (cStateDeclarationCmd* state = FindState(current)) m_current = state;
  return true;
}

void cScenarioScript::DiscardSavedState() {
  for (auto& [name, state] : m_states) state->Reset();
  // Not tested for null: LoadState comes here only after it got a stream from the profile.
  IScriptProfile* profile = GetScriptProfile();
  for (eScriptStream which : {eScriptStream::State, eScriptStream::Threads})
    if (cMemoryStream* stream = profile->GetScriptStream(m_name, which, false)) stream->SetSize(0);
}
