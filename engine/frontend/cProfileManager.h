#pragma once
// Knows every player profile: the names and the last current one in
// "profiles.data" (engine folder, checksummed), the one current profile, the
// data shared by all players (inside "profiles.data"), the data-block
// registry, and in cheat mode the save slots ("SaveSlots" folder, listed in
// "saveslots.data"). Main thread only (the screen loader while it builds the
// game screen); no lock.
//
// Names: ProfileExists ignores case (ToLowerWide), so no two names differ
// only in case; every other comparison is exact. Select, delete and the old
// name of a rename need the name exactly as stored.

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "frontend/cProfileDataRegistry.h"

class cProfile;
class cSharedProfileData;
class cStream;

class cProfileManager : public cSingleton<cProfileManager> {
 public:
  using ProfileFactory = std::function<std::unique_ptr<cProfile>()>;
  using CheatModeQuery = bool (*)();
  // Switches cheat mode; the message and the cheat object are the cheat
  // manager's own.
  using CheatModeSwitch = void (*)(bool on, bool showMessage, bool createObject);

  static constexpr uint32_t kMagic = 0x4C465250;  // "PRFL"
  static constexpr uint32_t kFormatVersion = 106;

  cProfileManager();
  // Destroys the current profile without saving it.
  ~cProfileManager() override;

  // Creates the services that own data blocks, reads "profiles.data" (and
  // selects its current profile), and in cheat mode reads the save slots.
  // `shared` is not owned; null gives an empty one when shared blocks exist.
  void Init(ProfileFactory factory, cSharedProfileData* shared, uint32_t gameId, uint32_t dataVersion);

  // Creates the manager on first use.
  static cProfile* GetCurrentProfile();
  cProfile* GetCurrent() const { return m_current.get(); }
  std::u16string GetCurrentName() const;
  bool ProfileExists(const std::u16string& name) const;
  // All names in set order (UTF-16 units); false when there are none.
  bool GetProfileNames(std::vector<std::u16string>& names) const;

  // Adds the name; the index is written by the next select, rename, delete
  // or exit. An intact profile file of that name the index lost is taken as
  // the player's own; one that can not be read is set aside first.
  bool CreateProfile(const std::u16string& name);
  // Saves and closes the current profile, loads and applies this one, writes
  // the index. False for the current one or a name not stored exactly so.
  bool SelectProfile(const std::u16string& name);
  bool RenameProfile(const std::u16string& oldName, const std::u16string& newName);
  // Deleting the current profile leaves none current, unsaved.
  bool DeleteProfile(const std::u16string& name);
  void SwitchTo(std::unique_ptr<cProfile> profile, bool save);

  // Replaces "profiles.data"; then moves unlisted profile files to the
  // engine folder's "orphaned". False (nothing moved) when the write failed.
  bool SaveIndex();
  // An index that cannot be read (damaged, a folder, no permission) or is
  // missing beside profile files keeps its players: the names come back from
  // the intact profile files, the one saved last current. A damaged or
  // unreadable index is set aside first.
  void LoadIndex();
  // Another format or game: "profiles.data" and every "*.profile" move into
  // the engine folder's `reason` folder (numbered when it exists); the run
  // starts with no profiles.
  void SetAllProfilesAside(const char* reason);
  void DeleteOrphanProfiles();
  // A damaged index or current profile: shows "profile_damaged_title" /
  // "profile_damaged_text" and recreates the current player from defaults
  // under the same name (the damaged file was set aside when read). A
  // rebuilt index: shows "profile_list_rebuilt_title" /
  // "profile_list_rebuilt_text" (the high scores start anew), at the next
  // call when both are due. False when it had something to report.
  bool ReportDamaged();
  bool IsLegacyFormat() const { return m_legacyFormat; }
  bool IsIndexDamaged() const { return m_indexDamaged; }
  // The current profile's OnNotify when the name is exactly its name.
  void SendToProfile(const std::u16string& name, void* object);

  // Save slots: copies of the current profile under names of their own.
  // Every operation but LoadSaveSlots is refused unless the slots were read
  // at Init in cheat mode.
  bool LoadSaveSlots();
  bool SaveSlots();
  bool GetSaveSlotNames(std::vector<std::u16string>& names) const;
  bool SaveToSlot(const std::u16string& name);
  // Loads into the current profile, which keeps its own name and file.
  bool LoadFromSlot(const std::u16string& name);
  bool DeleteSlot(const std::u16string& name);
  bool RenameSlot(const std::u16string& oldName, const std::u16string& newName);
  bool AreSaveSlotsLoaded() const { return m_saveSlotsLoaded; }

  cProfileDataRegistry& GetDataRegistry() { return m_registry; }
  uint32_t GetGameId() const { return m_gameId; }
  uint32_t GetDataVersion() const { return m_dataVersion; }

  // Cheat mode sits above the front end; false until a query is installed.
  static void SetCheatModeQuery(CheatModeQuery query);
  static void SetCheatModeSwitch(CheatModeSwitch change);
  // False until a query is installed.
  static bool IsCheatMode();
  // Nothing until a switch is installed.
  static void SwitchCheatMode(bool on, bool showMessage, bool createObject);

 private:
  using NameSet = std::set<std::u16string>;

  std::string IndexPath() const;
  void WriteIndexPayload(cStream& stream);
  bool ReadIndexNames(cStream& stream, std::vector<std::u16string>& names, std::u16string& current);
  void MarkIndexDamaged(const std::string& path, const char* why);
  bool HasProfileFiles() const;
  void TakeOrSetAsideProfileFile(const std::u16string& name);
  void RebuildIndexFromProfileFiles();
  bool IsSlot(const std::u16string& name) const;

  cProfileDataRegistry m_registry;
  std::unique_ptr<cProfile> m_current;
  bool m_indexDamaged = false;
  // A rebuilt index: the players came back, the shared data did not.
  bool m_sharedDataLost = false;
  bool m_legacyFormat = false;
  ProfileFactory m_factory;
  NameSet m_names;
  std::vector<std::u16string> m_slotNames;
  bool m_saveSlotsLoaded = false;
  cSharedProfileData* m_shared = nullptr;
  std::unique_ptr<cSharedProfileData> m_emptyShared;
  uint32_t m_gameId = 0;
  uint32_t m_dataVersion = 0;
};

cProfileManager* GetProfileManager();
