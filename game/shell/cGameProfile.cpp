/*
 * Keeps the running game's state in named location records and answers the scripts' and forms'
 * questions about it. Two lookups carry nearly all of it: FindLocation returns null for an unknown
 * name, while GetLocationRecord creates the record and renews the records revision. Which of the
 * two a method uses decides whether a call for an unknown location is dropped or leaves a new
 * record behind. Variable texts are split into record and name first and then resolved in one of
 * these two ways. Reset clears the playthrough and then seeds the records a new game starts with.
 */
#include "shell/cGameProfile.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/cApplicationConfig.h"
#include "frontend/cProfileManager.h"
#include "location/cLocationForm.h"
#include "scenario/cScenarioManager.h"
#include "shell/FormsManager.h"
#include "shell/cBuildInfo.h"
#include "foundation/StringUtils.h"

namespace {

constexpr float kGameProfileSoundVolume = 0.75f;
constexpr float kGameProfileMusicVolume = 0.6f;

// Index 0 and the PC index are the two exceptions; every other index counts as touch.
bool IsTouchPlatform(int index) { return index != 0 && index != cBuildInfo::kPcPlatform; }

}  // namespace

cGameProfile::cGameProfile() {
  SetDefaultVolumes(kGameProfileSoundVolume, kGameProfileMusicVolume);
  Reset(false);
}

// Only the first dot separates: "global.a.b" gives the record "global" and the name "a.b". The
// views point into the caller's text or the history's current name, so use them before either
// changes.
std::pair<std::string_view, std::string_view> cGameProfile::SplitVariableText(std::string_view text) const {
  const size_t dot = text.find('.');
  if (dot == std::string_view::npos) return {GetCurrentLocation(), text};
  return {text.substr(0, dot), text.substr(dot + 1)};
}

// Creates the record and the variable when they are missing, so even a comparison through it can
// leave an empty variable behind. The reference may be assigned to directly.
std::string& cGameProfile::GetVariable(std::string_view text) {
  const auto [scope, name] = SplitVariableText(text);
  cProfileVariables& variables = GetLocationRecord(scope).m_variables;
  auto it = variables.find(name);
  if (it == variables.end()) it = variables.emplace(std::string(name), std::string()).first;
  return it->second;
}

// Returns a copy where GetVariable returns a reference; that lets it stay const and leave the
// records revision alone.
std::string cGameProfile::FindVariable(std::string_view text) const {
  const auto [scope, name] = SplitVariableText(text);
  auto record = m_locations.find(scope);
  if (record == m_locations.end()) return std::string();
  auto it = record->second.m_variables.find(name);
  return it == record->second.m_variables.end() ? std::string() : it->second;
}

// Not const, because GetVariable may have to create the "global" record. The two finished tests
// below use the lookup that creates nothing.
bool cGameProfile::IsCeMode() { return GetVariable("global.ce_mode") == "true"; }

bool cGameProfile::IsCeFinished() const { return FindVariable("global.ce_finished") == "true"; }

bool cGameProfile::IsGameFinished() const { return FindVariable("global.game_finished") == "true"; }

bool cGameProfile::GetSysPanel() {
  LocationFormProfile* global = FindLocation("global");
  if (!global) return false;
  return ParseBoolValue(global->m_variables["__sys_panel"]);
}

void cGameProfile::SetSysPanel(bool shown) {
  GetLocationRecord("global").m_variables["__sys_panel"] = BoolToString(shown);
}

// An unknown location counts as not visited, and asking does not create its record.
bool cGameProfile::IsVisited(const std::string& location) {
  LocationFormProfile* record = FindLocation(location);
  return record && record->m_variables["__visited"] == "true";
}

// The pointer leads into a map node: it survives the insertion of other records, but not a reset
// or a reload, which empty the map.
LocationFormProfile* cGameProfile::FindLocation(std::string_view name) {
  auto it = m_locations.find(name);
  return it == m_locations.end() ? nullptr : &it->second;
}

LocationFormProfile& cGameProfile::GetLocationRecord(std::string_view name) {
  auto it = m_locations.find(name);
  if (it == m_locations.end()) {
    it = m_locations.emplace(std::string(name), LocationFormProfile()).first;
    // Only a real insertion renews the number, so whoever compares GetRecordsRevision sees a
    // change exactly when a record may have appeared.
    m_recordsRevision = NewScriptRecordsRevision();
  }
  return it->second;
}

void cGameProfile::GetLocationNames(std::vector<std::string>& names) const {
  names.clear();
  for (const auto& entry : m_locations) names.push_back(entry.first);
}

void cGameProfile::SaveScriptThreads(const std::string& location, cScenarioManager& scenario) {
  cMemoryStream& stream = GetLocationRecord(location).m_scriptThreads;
  // The position stays wherever the last use of the stream ended, so both saving and loading
  // rewind before they hand it to the scenario.
  stream.Seek(0, cStream::soBegin);
  scenario.SaveThreads(stream);
}

bool cGameProfile::LoadScriptThreads(const std::string& location, cScenarioManager& scenario) {
  LocationFormProfile* record = FindLocation(location);
  if (!record) return false;
  record->m_scriptThreads.Seek(0, cStream::soBegin);
  return scenario.LoadThreads(record->m_scriptThreads);
}

void cGameProfile::StoreOpenWindows(cLocationForm& form) {
  LocationFormProfile& record = GetLocationRecord(form.GetName());
  const cLocationForm* closeUp = form.IsLeaving() ? nullptr : form.GetOpenCloseUp();
  // An empty name overwrites what an earlier call stored; otherwise a close-up that has since been
  // closed would stay recorded as open.
  record.m_openWindow = closeUp && closeUp->GetState() != gfsDisappear ? closeUp->GetName() : std::string();
  // Without a parent form the parent recorded earlier stays.
  if (const cLocationForm* parent = form.GetParentLocation()) record.m_parentLocation = parent->GetName();
}

void cGameProfile::SetCurrentLocation(const std::string& name) {
  if (name.empty()) {
    DK_LOG("Empty location\n");
    return;
  }
  // The history's current entry is the current location, so variable texts without a dot address
  // the new record from here on. Going back to an earlier location is pushed like any other move.
  if (name != m_history.GetCurrent()) m_history.Push(name);
}

void cGameProfile::AddInventoryItem(const std::string& name, int delta) {
  auto it = std::find_if(m_inventory.begin(), m_inventory.end(),
                         [&name](const InventoryEntry& entry) { return entry.first == name; });
  if (it == m_inventory.end()) {
    if (delta > 0) m_inventory.emplace_back(name, delta);
    return;
  }
  // With 2 held, a delta of -2 gives 0 and the entry goes. An item that returns later is appended
  // at the back, since the vector keeps the order of adding.
  it->second += delta;
  if (it->second == 0) m_inventory.erase(it);
}

// The pointer leads into a vector, so the next IspyStarted or IspyFinished may invalidate it; look
// the record up again after either.
cIspyState* cGameProfile::FindIspyRecord(const std::string& name) {
  for (cIspyState& state : m_ispyStates)
    if (state.name == name) return &state;
  return nullptr;
}

cIspyState& cGameProfile::IspyStarted(const std::string& name, const std::string& controlType) {
  cIspyState& state = m_ispyStates.emplace_back();
  state.name = name;
  state.type = controlType;
  DK_LOG("Ispy \"%s\" started", name.c_str());
  // The joined text is split at its first dot: "hall" sets "ispy_started" in the record "hall",
  // while "hall.box" sets "box.ispy_started" in the same record. This touches the location records
  // only, so the reference returned below is still valid.
  GetVariable(name + ".ispy_started") = "true";
  return state;
}

// Without a record of that name nothing changes, not even the variable. The argument must not be a
// reference to the record's own name, because it is read again after the erase.
void cGameProfile::IspyFinished(const std::string& name) {
  auto it = std::find_if(m_ispyStates.begin(), m_ispyStates.end(),
                         [&name](const cIspyState& state) { return state.name == name; });
  if (it == m_ispyStates.end()) return;
  m_ispyStates.erase(it);
  DK_LOG("Ispy \"%s\" finished", name.c_str());
  GetVariable(name + ".ispy_started") = "false";
}

// Leaves the tutorial switch, expert mode and statistics alone, since Reset decides about them
// from its argument.
void cGameProfile::ClearForReset() {
  m_history.Clear();
  m_inventory.clear();
  m_locations.clear();
  // Every record is gone, so record and variable pointers obtained under the old number must not
  // be used any more.
  m_recordsRevision = NewScriptRecordsRevision();
  m_aims.clear();
  m_shownTutorials.clear();
  m_globalLoopSounds.clear();
  m_reservedTriples.clear();
  m_reservedNumbers.clear();
  m_diaryGoals.clear();
  m_journalPages.clear();
  m_reservedStates.clear();
  m_diaryOpen = false;
  m_cursorState.objectPaths.clear();
  m_cursorState.hintCounter = cCursorState::kHintCounterAfterReset;
  m_ispyStates.clear();
  m_resetPending = false;
}

// The music state, the reserved strings and the cursor's stored flag stay.
void cGameProfile::Reset(bool keepFinished) {
  // Both flags live in the "global" record that ClearForReset deletes, so they have to be read
  // before it and written back afterwards.
  const bool gameFinished = keepFinished && IsGameFinished();
  const bool ceFinished = keepFinished && IsCeFinished();
  ClearForReset();
  GetLocationRecord("global").m_variables["show_help"] = "true";
  // The effect is the record's creation: AddRunningTime ignores locations without a record, so
  // time for this one counts from the start. The last line of this method does the same for its
  // record.
  GetLocationRecord("locations_map").m_runningTime = 0.0f;
  if (keepFinished) {
    GetVariable("global.game_finished") = BoolToString(gameFinished);
    GetVariable("global.ce_finished") = BoolToString(ceFinished);
    GetVariable("global.ce_mode") = "true";
    m_stats.ResetHintCounter();
  } else {
    // The finished flags need no write in this branch: their record was just cleared, and a
    // missing variable reads as not finished.
    m_tutorialsEnabled = true;
    m_expertMode = false;
    m_stats = cStatsRecord();
    GetVariable("global.ce_mode") = "false";
  }
  GetVariable("gpanel.panel_visible") = "true";
  GetLocationRecord("pellacorn").m_runningTime = 0.0f;
}

void cGameProfile::OnSettingsApplied() {
  if (IsTouchPlatform(GetBuildInfo()->GetPlatformIndex())) GetApplicationConfig()->SetString("system_cursor", "true");
  const bool ceMode = IsCeMode();
  if (FormsManager* forms = FormsManager::Existing()) forms->SetCeMode(ceMode);
}

bool cGameProfile::HasLocation(const std::string& location) { return FindLocation(location) != nullptr; }

// The returned reference is not needed; creating the record is the whole effect, and an existing
// one is left as it is.
void cGameProfile::CreateLocation(const std::string& location) { GetLocationRecord(location); }

// Takes location and name as they stand, with no split at a dot and no fallback to the current
// location. Null means that the record is missing; with a record the result is never null.
std::string* cGameProfile::FindVariable(const std::string& location, const std::string& name) {
  LocationFormProfile* record = FindLocation(location);
  return record ? &record->m_variables[name] : nullptr;
}

std::string& cGameProfile::GetVariable(const std::string& location, const std::string& name) {
  return GetLocationRecord(location).m_variables[name];
}

// On false the output is left untouched. True promises a record, not a parent: the stored name may
// be empty.
bool cGameProfile::GetParentLocation(const std::string& location, std::string& parent) {
  LocationFormProfile* record = FindLocation(location);
  if (!record) return false;
  parent = record->m_parentLocation;
  return true;
}

// Only create lets an unknown location gain a record. The stream is handed out at its present
// position, so the caller has to seek before use.
cMemoryStream* cGameProfile::GetScriptStream(const std::string& location, eScriptStream stream, bool create) {
  LocationFormProfile* record = create ? &GetLocationRecord(location) : FindLocation(location);
  if (!record) return nullptr;
  return stream == eScriptStream::State ? &record->m_scriptState : &record->m_scriptThreads;
}

void cGameProfile::AddCommand(const std::string& location, int code, const std::string& path,
                              const std::string& first, const std::string& second) {
  GetLocationRecord(location).AddCommand(code, path, first, second);
}

// False stands for an unknown location as well as for a recorded false; HasLocation tells them
// apart.
bool cGameProfile::GetLastVisibility(const std::string& location, const std::string& path) {
  LocationFormProfile* record = FindLocation(location);
  return record && record->GetLastVisibility(path);
}

bool cGameProfile::GetLastClickEnable(const std::string& location, const std::string& path) {
  LocationFormProfile* record = FindLocation(location);
  return record && record->GetLastClickEnable(path);
}

// An event for a location without a record is dropped, whereas AddCommand creates the record.
void cGameProfile::AddEvent(const std::string& location, const std::string& event) {
  if (LocationFormProfile* record = FindLocation(location)) record->AddEvent(event);
}

bool cGameProfile::HasEvent(const std::string& location, const std::string& event) {
  LocationFormProfile* record = FindLocation(location);
  return record && record->HasEvent(event);
}

void cGameProfile::RemoveEvent(const std::string& location, const std::string& event) {
  if (LocationFormProfile* record = FindLocation(location)) record->RemoveEvent(event);
}

float cGameProfile::GetRunningTime(const std::string& location) {
  LocationFormProfile* record = FindLocation(location);
  return record ? record->m_runningTime : 0.0f;
}

void cGameProfile::AddRunningTime(const std::string& location, float seconds) {
  if (LocationFormProfile* record = FindLocation(location)) record->m_runningTime += seconds;
}

std::unique_ptr<cProfile> CreateGameProfile() { return std::make_unique<cGameProfile>(); }

cGameProfile* GetCurrentGameProfile() {
  cProfileManager* manager = cProfileManager::Existing();
  // The cast turns a null player into null as well, so one null test by the caller covers every
  // case.
  return manager ? dynamic_cast<cGameProfile*>(manager->GetCurrent()) : nullptr;
}
