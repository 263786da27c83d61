#include "scenario/cCachedNameRef.h"

#include <atomic>

#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "scenario/IScriptProfile.h"

namespace {
// The first location may be built on the screen loader thread.
std::atomic<uint64_t> g_locationFormsRevision{1};
}  // namespace

void cCachedNameRef::OnLocationFormsChanged() { g_locationFormsRevision.fetch_add(1, std::memory_order_relaxed); }

cCachedNameRef::Inputs cCachedNameRef::CurrentInputs() {
  Inputs inputs;
  inputs.profile = GetScriptProfile();
  inputs.records = inputs.profile ? inputs.profile->GetRecordsRevision() : 0;
  inputs.screen = GetGameScreen();
  if (inputs.screen) {
    inputs.current = inputs.screen->GetCurrentLocation();
    inputs.map = inputs.screen->GetLocationsMap();
  }
  inputs.forms = g_locationFormsRevision.load(std::memory_order_relaxed);
  return inputs;
}

// A profile that does not count its records, and "parent" (which follows the
// forms' parents and the records' contents), resolve every time.
bool cCachedNameRef::CanKeep(const Inputs& inputs) const {
  return inputs.profile && inputs.records != kNoRecordsRevision && m_text.compare(0, 6, "parent") != 0;
}

const cObjectRef& cCachedNameRef::Resolve(const std::string& context) {
  if (m_resolved && CurrentInputs() == m_inputs && context == m_context) return m_ref;
  m_variable = nullptr;
  m_ref.ResolveName(context, m_text);
  // Resolving may create the map's record: the inputs are read afterwards.
  m_inputs = CurrentInputs();
  m_resolved = CanKeep(m_inputs);
  if (m_resolved) m_context = context;
  return m_ref;
}

std::string* cCachedNameRef::FindVariable(IScriptProfile& profile, const std::string& context) {
  const cObjectRef& ref = Resolve(context);
  if (m_variable) return m_variable;
  std::string* variable = profile.FindVariable(ref.m_locationName, ref.m_path);
  if (m_resolved && profile.KeepsVariables()) m_variable = variable;
  return variable;
}
