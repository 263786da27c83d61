#pragma once
// The player's game state: the location records that hold the profile
// variables, the inventory, the panel's aims, tutorial and diary state, the
// i-spy records, the cursor state, the statistics, the location history and
// the music manager's saved state. Created by the profile manager through
// CreateGameProfile; every change is in memory until the profile is saved.
// No lock: the main thread uses it, and the screen loader while it builds
// the game screen and its first location.
//
// Variables are addressed by one text: the part before the first "." names
// the record ("global", "gpanel", a location), the rest is the name; without
// a "." the record is the current location's. Flags are "true"/"false" and
// test true only for exactly "true".

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/cMemoryStream.h"
#include "frontend/cProfile.h"
#include "scenario/IScriptProfile.h"
#include "shell/LocationFormProfile.h"
#include "shell/cAimRecord.h"
#include "shell/cCursorState.h"
#include "shell/cIspyState.h"
#include "shell/cLocationHistory.h"
#include "shell/cStatsRecord.h"

class cLocationForm;
class cScenarioManager;
class cStateReader;

class cGameProfile : public cProfile, public IScriptProfile {
 public:
  using LocationMap = std::map<std::string, LocationFormProfile, std::less<>>;
  using InventoryEntry = std::pair<std::string, int>;
  using ReservedTriple = std::tuple<std::string, std::string, std::string>;
  struct ReservedState {
    bool flagA = false;
    bool flagB = false;
    uint8_t bytes[8] = {};
  };

  // Volumes 0.75 and 0.6, then Reset(false).
  cGameProfile();

  // Variables.
  std::string& GetVariable(std::string_view text);
  // Creates nothing: empty for a missing record or variable.
  std::string FindVariable(std::string_view text) const;
  bool IsCeMode();
  bool IsCeFinished() const;
  bool IsGameFinished() const;
  // False without a "global" record; else "__sys_panel" is "1" or "true".
  bool GetSysPanel();
  void SetSysPanel(bool shown);
  bool IsVisited(const std::string& location);

  // Location records.
  LocationFormProfile* FindLocation(std::string_view name);
  LocationFormProfile& GetLocationRecord(std::string_view name);
  void GetLocationNames(std::vector<std::string>& names) const;
  const LocationMap& GetLocations() const { return m_locations; }
  void SaveScriptThreads(const std::string& location, cScenarioManager& scenario);
  // False without a record.
  bool LoadScriptThreads(const std::string& location, cScenarioManager& scenario);
  // The form's open close-up (none while leaving or while it disappears)
  // and its parent location.
  void StoreOpenWindows(cLocationForm& form);
  // An empty name or the current one changes nothing.
  void SetCurrentLocation(const std::string& name);
  const std::string& GetCurrentLocation() const { return m_history.GetCurrent(); }
  cLocationHistory& GetHistory() { return m_history; }

  // Inventory and i-spy records.
  // A count reaching 0 removes the entry; a missing item is added only for
  // a positive delta.
  void AddInventoryItem(const std::string& name, int delta);
  const std::vector<InventoryEntry>& GetInventory() const { return m_inventory; }
  cIspyState* FindIspyRecord(const std::string& name);
  cIspyState& IspyStarted(const std::string& name, const std::string& controlType);
  void IspyFinished(const std::string& name);
  std::vector<cIspyState>& GetIspyStates() { return m_ispyStates; }

  // The rest of the game state, for the subsystems that own it.
  std::vector<cAimRecord>& GetAims() { return m_aims; }
  std::map<std::string, bool>& GetShownTutorials() { return m_shownTutorials; }
  bool IsTutorialsEnabled() const { return m_tutorialsEnabled; }
  void SetTutorialsEnabled(bool enabled) { m_tutorialsEnabled = enabled; }
  bool IsExpertMode() const { return m_expertMode; }
  void SetExpertMode(bool expert) { m_expertMode = expert; }
  std::vector<std::string>& GetGlobalLoopSounds() { return m_globalLoopSounds; }
  cCursorState& GetCursorState() { return m_cursorState; }
  bool IsResetPending() const { return m_resetPending; }
  void SetResetPending(bool pending) { m_resetPending = pending; }
  std::vector<std::string>& GetDiaryGoals() { return m_diaryGoals; }
  std::vector<std::string>& GetJournalPages() { return m_journalPages; }
  bool IsDiaryOpen() const { return m_diaryOpen; }
  void SetDiaryOpen(bool open) { m_diaryOpen = open; }
  cStatsRecord& GetStatsRecord() { return m_stats; }
  cMemoryStream& GetMusicState() { return m_musicState; }

  // A new game; with keepFinished (the bonus chapter after the main one)
  // the finished flags, tutorials, expert mode and counters but the hint
  // counter are kept and the chapter mode becomes CE. Saves nothing.
  void Reset(bool keepFinished);

  // Touch platforms use the system cursor; then the main menu's chapter
  // buttons follow the chapter mode.
  void OnSettingsApplied() override;
  // The game state section: every member in a fixed order. Afterwards the
  // music state reads from its first byte.
  void SaveData(cStream& stream) override;
  // Nothing for an empty stream. A section that ends early or whose counts
  // exceed what follows keeps what was read before the fault (false).
  bool LoadData(cStream& stream, int dataVersion) override;

  // The scripts' view (IScriptProfile).
  bool HasLocation(const std::string& location) override;
  void CreateLocation(const std::string& location) override;
  uint64_t GetRecordsRevision() override { return m_recordsRevision; }
  // Variables go only with their record or a reload (LocationFormProfile).
  bool KeepsVariables() override { return true; }
  std::string* FindVariable(const std::string& location, const std::string& name) override;
  std::string& GetVariable(const std::string& location, const std::string& name) override;
  bool GetParentLocation(const std::string& location, std::string& parent) override;
  cMemoryStream* GetScriptStream(const std::string& location, eScriptStream stream, bool create) override;
  void AddCommand(const std::string& location, int code, const std::string& path, const std::string& first,
                  const std::string& second) override;
  bool GetLastVisibility(const std::string& location, const std::string& path) override;
  bool GetLastClickEnable(const std::string& location, const std::string& path) override;
  void AddEvent(const std::string& location, const std::string& event) override;
  bool HasEvent(const std::string& location, const std::string& event) override;
  void RemoveEvent(const std::string& location, const std::string& event) override;
  float GetRunningTime(const std::string& location) override;
  void AddRunningTime(const std::string& location, float seconds) override;

 private:
  // The record and name a variable text addresses.
  std::pair<std::string_view, std::string_view> SplitVariableText(std::string_view text) const;
  void ClearForReset();
  void ReadMembers(cStateReader& reader);

  std::vector<InventoryEntry> m_inventory;
  LocationMap m_locations;
  // Renewed whenever m_locations gains or loses a record.
  uint64_t m_recordsRevision = NewScriptRecordsRevision();
  std::vector<cAimRecord> m_aims;
  std::map<std::string, bool> m_shownTutorials;
  bool m_tutorialsEnabled = true;
  bool m_expertMode = false;
  std::vector<std::string> m_globalLoopSounds;
  cCursorState m_cursorState;
  std::vector<cIspyState> m_ispyStates;
  bool m_resetPending = false;
  std::vector<std::string> m_diaryGoals;
  std::vector<int32_t> m_reservedNumbers;
  std::vector<std::string> m_reservedStrings;
  std::vector<ReservedTriple> m_reservedTriples;
  std::vector<std::string> m_journalPages;
  bool m_diaryOpen = false;
  cStatsRecord m_stats;
  std::map<std::string, ReservedState> m_reservedStates;
  cLocationHistory m_history;
  cMemoryStream m_musicState;
};

// The profile manager's creator of players.
std::unique_ptr<cProfile> CreateGameProfile();
// The current player's game profile, or null (no manager, no player, or a
// profile of another kind).
cGameProfile* GetCurrentGameProfile();
