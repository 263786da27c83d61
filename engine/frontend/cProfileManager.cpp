/*
 * Keeps the player names, the one loaded profile and the data shared by all players, and stores
 * names and shared data in a checksummed index beside one file per player. Init brings up the
 * services and then loads the index, which normally ends in selecting the player saved as current.
 * SwitchTo is the path by which the current profile is replaced: it closes the old one, applies
 * the new one's settings and saves the index. A damaged index moves aside and the list is rebuilt
 * from the intact profile files; ReportDamaged tells the player later. Save slots have a list file
 * of their own and are turned on in Init under cheat mode.
 */
#include "frontend/cProfileManager.h"

#include <algorithm>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cMemoryStream.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ProfileFiles.h"
#include "frontend/ReportingAPI.h"
#include "frontend/cAchievementService.h"
#include "frontend/cProfile.h"
#include "frontend/cRatePrompt.h"
#include "frontend/cSharedProfileData.h"

namespace {

constexpr uint32_t kOldestIndexFormat = 100;
constexpr uint32_t kIndexReserve = 10 * 1024;
constexpr int kProfileSwitchToken = 1000038;
const char* const kIndexFileName = "profiles.data";
const char* const kSlotListFileName = "saveslots.data";

// While these are null, cheat mode counts as off and switching it does nothing.
cProfileManager::CheatModeQuery g_cheatModeQuery = nullptr;
cProfileManager::CheatModeSwitch g_cheatModeSwitch = nullptr;

bool IsCheatModeOn() { return g_cheatModeQuery != nullptr && g_cheatModeQuery(); }

// Shared data with no data and no settings, for shared blocks without one.
class cEmptySharedProfileData : public cSharedProfileData {
 public:
  void SaveData(cStream&) override {}
  bool LoadData(cStream&, int) override { return true; }
};

// LoadIndex and LoadSaveSlots check these three numbers in this order, so a change here has to be
// made there too.
void WriteFileHeader(cStream& stream, uint32_t gameId) {
  StreamWriteU32(stream, cProfileManager::kMagic);
  StreamWriteU32(stream, cProfileManager::kFormatVersion);
  StreamWriteU32(stream, gameId);
}

void WriteWideList(cStream& stream, const std::vector<std::u16string>& names) {
  StreamWriteU32(stream, static_cast<uint32_t>(names.size()));
  for (const std::u16string& name : names) StreamWriteWString(stream, name);
}

// Every stored name takes at least its 4 count bytes; the count is trusted
// only as far as the data goes.
bool ReadWideList(cStream& stream, std::vector<std::u16string>& names) {
  uint32_t count = 0;
  // With 40 bytes left at most 10 names are possible; a larger count is refused before resize
  // could ask for the memory.
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / 4) return false;
  names.resize(count);
  for (std::u16string& name : names)
    if (!StreamReadWString(stream, name)) return false;
  return true;
}

// A profile or slot file follows its new name; a file never saved is no
// failure. A failed rename keeps the old name.
bool MoveProfileFile(const std::string& from, const std::string& to) {
  // The order of the tests matters: a missing source is a success, and only an existing file is
  // renamed.
  if (!ProfileFileExists(from) || RenameFile(from, to)) return true;
  DK_ERROR("Can not move profile file %s to %s", from.c_str(), to.c_str());
  return false;
}

}  // namespace

cProfileManager* GetProfileManager() { return cProfileManager::Instance(); }

void cProfileManager::SetCheatModeQuery(CheatModeQuery query) { g_cheatModeQuery = query; }
void cProfileManager::SetCheatModeSwitch(CheatModeSwitch change) { g_cheatModeSwitch = change; }
bool cProfileManager::IsCheatMode() { return IsCheatModeOn(); }
void cProfileManager::SwitchCheatMode(bool on, bool showMessage, bool createObject) {
  if (g_cheatModeSwitch) g_cheatModeSwitch(on, showMessage, createObject);
}

cProfileManager::cProfileManager() = default;

cProfileManager::~cProfileManager() = default;

void cProfileManager::Init(ProfileFactory factory, cSharedProfileData* shared, uint32_t gameId,
                           uint32_t dataVersion) {
  m_factory = std::move(factory);
  // m_shared only borrows the object, so the caller's shared data has to outlive its use here. The
  // substitute made below is owned by m_emptyShared.
  m_shared = shared;
  m_gameId = gameId;
  m_dataVersion = dataVersion;
  // Every block must be registered before the first payload is read.
  GetReportingAPI();
  GetRatePrompt();
  GetAchievementService();
  // Asked only after the services above are up, since their blocks may be the shared ones. Without
  // the substitute the index would leave out its shared part.
  if (!m_shared && m_registry.HasSharedBlocks()) {
    m_emptyShared = std::make_unique<cEmptySharedProfileData>();
    m_shared = m_emptyShared.get();
    // An index stored without shared data never calls ReadPayload, so the shared blocks get their
    // defaults here.
    m_registry.ResetBlocks(std::u16string());
  }
  // Loading may select a profile, which runs the factory and saves the index, so all the members
  // above have to be set by now.
  LoadIndex();
  // If the list can not be read the flag stays false. The slot methods then refuse to work, and
  // the unread list file is not overwritten.
  if (IsCheatModeOn() && !m_saveSlotsLoaded) {
    CreateDirectories(GetSaveSlotFolder());
    m_saveSlotsLoaded = LoadSaveSlots();
  }
}

cProfile* cProfileManager::GetCurrentProfile() { return GetProfileManager()->GetCurrent(); }

std::u16string cProfileManager::GetCurrentName() const {
  return m_current ? m_current->GetName() : std::u16string();
}

bool cProfileManager::ProfileExists(const std::u16string& name) const {
  const std::u16string lower = ToLowerWide(name);
  return std::any_of(m_names.begin(), m_names.end(),
                     [&](const std::u16string& stored) { return ToLowerWide(stored) == lower; });
}

// The old contents of names are replaced even when there is no player and the result is false.
bool cProfileManager::GetProfileNames(std::vector<std::u16string>& names) const {
  names.assign(m_names.begin(), m_names.end());
  return !names.empty();
}

// Only adds the name and sets up its defaults. The profile is not selected and the index not saved
// here; selecting the name afterwards does both.
bool cProfileManager::CreateProfile(const std::u16string& name) {
  if (name.empty() || !m_factory || ProfileExists(name)) return false;
  // Done before the name is listed, so a damaged leftover file is out of the way before the new
  // player can be selected.
  TakeOrSetAsideProfileFile(name);
  m_names.insert(name);
  if (m_shared) m_shared->OnProfileCreated(name);
  m_registry.ResetBlocks(name);
  return true;
}

bool cProfileManager::SelectProfile(const std::u16string& name) {
  // The name has to be listed in this exact spelling. False also means that the player is already
  // current, so it is not always a failure.
  if (!m_factory || !m_names.count(name) || (m_current && m_current->GetName() == name)) return false;
  std::unique_ptr<cProfile> profile = m_factory();
  // A factory that yields nothing leaves the current profile in place, because nothing has been
  // closed yet.
  if (!profile) return false;
  profile->SetName(name);
  SwitchTo(std::move(profile), true);
  return true;
}

// The caller decides whether the old profile is saved on closing: a normal selection passes true,
// deleting a player or restarting a damaged one passes false.
void cProfileManager::SwitchTo(std::unique_ptr<cProfile> profile, bool save) {
  if (profile && profile.get() == m_current.get()) return;
  if (m_current) {
    m_current->Close(save);
    GetReportingAPI()->Report(kProfileSwitchToken);
    m_current.reset();
  }
  m_current = std::move(profile);
  // Leaving without a new profile saves no index; DeleteProfile does that itself.
  if (!m_current) return;
  m_current->ApplySettings(true);
  // Comes after m_current is set, so that the index names the new player as current.
  SaveIndex();
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName) {
  // As the second test ignores case, renaming "anna" to "Anna" is refused.
  if (!m_names.count(oldName) || newName.empty() || ProfileExists(newName)) return false;
  // The file moves first: if that fails, neither the list nor the index has changed. It must also
  // precede SaveIndex, which would move a file still under the old name to the orphaned folder.
  if (!MoveProfileFile(GetProfilePath(oldName, false), GetProfilePath(newName, false))) return false;
  if (m_current && m_current->GetName() == oldName) m_current->SetName(newName);
  m_names.erase(oldName);
  m_names.insert(newName);
  if (m_shared) m_shared->OnProfileRenamed(oldName, newName);
  SaveIndex();
  return true;
}

bool cProfileManager::DeleteProfile(const std::u16string& name) {
  if (!m_names.count(name)) return false;
  if (m_shared) m_shared->OnProfileDeleted(name);
  m_names.erase(name);
  // Closed without saving, so that the deleted player's progress is not written again.
  if (m_current && m_current->GetName() == name) SwitchTo(nullptr, false);
  // Must come before SaveIndex, or the file, now unlisted, would be kept in the orphaned folder.
  RemoveFile(GetProfilePath(name, false));
  SaveIndex();
  return true;
}

// A file of the new name that the list does not hold (a lost or damaged
// index) is that player's progress: an intact one is taken as it is, one that
// can not be read moves aside; nothing of it is deleted.
void cProfileManager::TakeOrSetAsideProfileFile(const std::u16string& name) {
  if (GetProfileEngineFolder().empty()) return;
  const std::string path = GetProfilePath(name, false);
  eFileState state;
  cMemoryStream payload;
  // An intact file stays, and the new player continues from it. One that was read but failed its
  // check becomes ".damaged", one that could not be read ".unreadable"; a missing file needs
  // nothing.
  if (ReadChecksummedFile(path, "profile file ", payload, state)) {
    DK_WARNING("The new player takes the intact profile file %s", path.c_str());
  } else if (state == eFileState::kFile || state == eFileState::kUnreadable) {
    SetPlayerFileAside(path, state == eFileState::kFile ? ".damaged" : ".unreadable");
  }
}

std::string cProfileManager::IndexPath() const { return GetProfileEngineFolder() + kIndexFileName; }

// After the header come the data version, a flag for shared data, that data if there is any, the
// names and the current name. LoadIndex reads them in the same order.
void cProfileManager::WriteIndexPayload(cStream& stream) {
  WriteFileHeader(stream, m_gameId);
  StreamWriteU32(stream, m_dataVersion);
  StreamWriteBool(stream, m_shared != nullptr);
  if (m_shared) m_shared->WritePayload(stream);
  WriteWideList(stream, std::vector<std::u16string>(m_names.begin(), m_names.end()));
  std::u16string current = GetCurrentName();
  // With no profile loaded, as after deleting the current player, the first listed name is stored
  // so that the next start has someone to select. Without names the string is empty and nobody is
  // selected.
  if (!m_current && !m_names.empty()) current = *m_names.begin();
  StreamWriteWString(stream, current);
}

bool cProfileManager::SaveIndex() {
  cMemoryStream frame;
  frame.Reserve(kIndexReserve);
  BeginChecksummedBlock(frame);
  WriteIndexPayload(frame);
  if (!SaveChecksummedFile(IndexPath(), frame)) return false;
  // Reached only when the file was written; a failed save keeps the damage flag.
  m_indexDamaged = false;
  // Files are moved aside only once the list that leaves them out is on disk.
  DeleteOrphanProfiles();
  return true;
}

// The order matters. The damaged file moves away first, because the rebuild may save a new index
// under the same path. The flag is set before the rebuild, which clears it when it finds a player.
void cProfileManager::MarkIndexDamaged(const std::string& path, const char* why) {
  DK_ERROR("%s is damaged: %s", path.c_str(), why);
  SetPlayerFileAside(path, ".damaged");
  m_indexDamaged = true;
  RebuildIndexFromProfileFiles();
}

bool cProfileManager::HasProfileFiles() const {
  return !cDirectoryListing(GetProfileEngineFolder() + "*.profile").GetFiles().empty();
}

// The players of an index that could not be read are the intact profile
// files whose names decode to player names. The one saved last was playing
// and becomes current. The data shared by all players was in the index
// alone: it starts from defaults, and ReportDamaged says so. With no intact
// file the damage stays flagged for ReportDamaged.
void cProfileManager::RebuildIndexFromProfileFiles() {
  m_names.clear();
  const std::string folder = GetProfileEngineFolder();
  std::vector<std::string> files;
  const cDirectoryListing listing(folder + "*.profile");
  for (const cPath& file : listing.GetFiles()) files.push_back(file.GetPath());
  // Sorting makes the result independent of the listing order: of two names that differ only in
  // case the first is taken, and of two equal times the earlier file wins.
  std::sort(files.begin(), files.end());
  cMemoryStream payload;
  std::u16string newest;
  int64_t newestTime = 0;
  for (const std::string& file : files) {
    std::u16string name;
    eFileState state;
    if (!DecodeProfileFileName(cPath(file).GetName(), name) || ProfileExists(name)) continue;
    // A damaged file is passed over here. Once a new index is saved, DeleteOrphanProfiles moves it
    // to the orphaned folder as unlisted.
    if (!ReadChecksummedFile(folder + file, "profile file ", payload, state)) continue;
    m_names.insert(name);
    const int64_t time = GetFileModifiedTime(folder + file);
    // The first intact file is taken whatever its time, so newest is set as soon as one player is
    // found.
    if (newest.empty() || time > newestTime) {
      newest = name;
      newestTime = time;
    }
  }
  if (m_names.empty()) return;
  DK_WARNING("Profile list rebuilt from %zu intact profile files; the shared data starts from defaults",
             m_names.size());
  m_indexDamaged = false;
  m_sharedDataLost = m_shared != nullptr;
  // Selecting the player also saves the rebuilt index, through SwitchTo.
  SelectProfile(newest);
}

bool cProfileManager::ReadIndexNames(cStream& stream, std::vector<std::u16string>& names,
                                     std::u16string& current) {
  // Nothing enters m_names unless the whole list could be read.
  if (!ReadWideList(stream, names)) return false;
  // SelectProfile refuses unlisted names, so the list has to be filled before LoadIndex selects
  // anyone.
  for (const std::u16string& name : names) m_names.insert(name);
  return StreamReadWString(stream, current);
}

void cProfileManager::LoadIndex() {
  if (GetProfileEngineFolder().empty()) {
    // Without a folder there is nothing to read: the shared data gets a null stream and no player
    // is selected.
    if (m_shared) m_shared->ReadPayload(nullptr, false);
    return;
  }
  const std::string path = IndexPath();
  eFileState state;
  cMemoryStream framed, raw;
  std::vector<uint8_t> bytes;
  // A file that fails its check is not given up yet: its raw bytes are tried as the older layout
  // without a frame, and the magic decides.
  const bool legacy = !ReadChecksummedFile(path, "", framed, state, &bytes);
  if (state != eFileState::kFile) {
    if (m_shared) m_shared->ReadPayload(nullptr, false);
    // A missing index beside profile files is lost as a damaged one is (the
    // game died between two moves, say), and is rebuilt likewise.
    if (state == eFileState::kMissing && !HasProfileFiles()) return;
    if (state == eFileState::kMissing) DK_ERROR("%s is missing beside profile files", path.c_str());
    // Moved away because the rebuild may save a new index under this path.
    if (state == eFileState::kUnreadable) SetPlayerFileAside(path, ".unreadable");
    return RebuildIndexFromProfileFiles();
  }
  if (legacy && !bytes.empty()) raw.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Writing left the position at the end, so the stream has to be wound back before it is read.
  raw.Seek(0, cStream::soBegin);
  cStream& in = legacy ? static_cast<cStream&>(raw) : framed;
  // A legacy file stores no version. The preset kFormatVersion carries it past the check for the
  // oldest format.
  uint32_t magic = 0, version = kFormatVersion, gameId = 0, dataVersion = 0;
  if (!StreamReadU32(in, magic) || magic != kMagic) return MarkIndexDamaged(path, "no magic");
  m_names.clear();
  bool sharedStored = true;
  // Cut right after the magic is damage; only a stored number tells of
  // another format or game.
  if (!legacy && !StreamReadU32(in, version)) return MarkIndexDamaged(path, "cut after its magic");
  // A stored 99 moves all the profiles aside; 100 is still read.
  if (version < kOldestIndexFormat) return SetAllProfilesAside("other_format");
  if (!StreamReadU32(in, gameId)) return MarkIndexDamaged(path, "cut after its magic");
  if (gameId != m_gameId) return SetAllProfilesAside("other_game");
  // A legacy file has neither field. There sharedStored keeps its true, so the shared part is
  // read.
  if (!legacy) {
    StreamReadU32(in, dataVersion);
    StreamReadBool(in, sharedStored);
  }
  m_legacyFormat = legacy;
  // Without a reader the length of the shared part is unknown, and its bytes would be taken for
  // the list of names.
  if (sharedStored && !m_shared) return MarkIndexDamaged(path, "shared data without a reader");
  if (sharedStored && !m_shared->ReadPayload(&in, legacy)) return MarkIndexDamaged(path, "shared data cut");
  std::vector<std::u16string> listed;
  std::u16string current;
  if (!ReadIndexNames(in, listed, current)) return MarkIndexDamaged(path, "names cut");
  if (legacy) {
    // Each selection reads a legacy file; switching on saves it framed.
    for (const std::u16string& name : listed) SelectProfile(name);
    // Switching saves only the profile that is left. With A, B and C, selecting B saves A and
    // selecting C saves B, so C needs this call.
    if (m_current) m_current->Save();
  }
  // A name that is not listed is refused and leaves the selection as it was; the one already
  // current is not loaded again.
  if (!current.empty()) SelectProfile(current);
}

// Nothing is deleted: the files of another format or game may be another
// program's players, so they move aside whole.
void cProfileManager::SetAllProfilesAside(const char* reason) {
  m_names.clear();
  m_indexDamaged = false;
  const std::string folder = GetProfileEngineFolder();
  const std::string aside = FreeNumberedPath(folder + reason);
  // Stops before the first move, so the files stay together in their old place. The list in memory
  // is empty all the same.
  if (!CreateDirectories(aside)) {
    DK_ERROR("Profiles of another format or game: can not make %s; nothing moved", aside.c_str());
    return;
  }
  // The index moves last: a run that dies in between leaves it to set the
  // rest aside at the next start, never profiles without their index.
  std::vector<std::string> files;
  const cDirectoryListing listing(folder + "*.profile");
  for (const cPath& file : listing.GetFiles()) files.push_back(file.GetPath());
  // Last in the list, and the loop keeps this order. A file that can not be moved is logged and
  // the others still go.
  files.push_back(kIndexFileName);
  for (const std::string& file : files)
    if (!RenameFile(folder + file, aside + "/" + file))
      DK_ERROR("Can not move %s%s to %s", folder.c_str(), file.c_str(), aside.c_str());
  DK_WARNING("Profiles of another format or game moved to %s", aside.c_str());
}

// Despite the name the files are moved, not deleted. A profile file counts as an orphan when no
// listed player's name encodes to its file name.
void cProfileManager::DeleteOrphanProfiles() {
  const std::string folder = GetProfileEngineFolder();
  std::set<std::string> listed;
  for (const std::u16string& name : m_names) listed.insert(MakeProfileFileName(name, false));
  const cDirectoryListing files(folder + "*.profile");
  for (const cPath& file : files.GetFiles()) {
    if (listed.count(file.GetName())) continue;
    CreateDirectories(folder + "orphaned");
    // The free path keeps an earlier orphan of the same name from being overwritten.
    const std::string target = FreeNumberedPath(folder + "orphaned/" + file.GetPath());
    if (RenameFile(folder + file.GetPath(), target))
      DK_WARNING("Unlisted profile file moved to %s", target.c_str());
    else
      DK_ERROR("Can not move unlisted profile file %s", file.GetPath().c_str());
  }
}

// True means there was nothing to report. Each call shows at most one message, so several kinds of
// damage may take several calls.
bool cProfileManager::ReportDamaged() {
  const bool profileDamaged = m_current && !m_current->IsValid();
  if (!m_indexDamaged && !profileDamaged && !m_sharedDataLost) return true;
  // Only the loss of the shared data is left to tell: the names are kept and no profile has to
  // restart.
  if (!m_indexDamaged && !profileDamaged) {
    m_sharedDataLost = false;
    DK_WARNING("Profile list rebuilt: the players are kept, the shared data (high scores) starts from defaults");
    ShowMessageOkById("profile_list_rebuilt_title", "profile_list_rebuilt_text");
    return false;
  }
  // A rebuilt list is told at the next call, after this message.
  m_indexDamaged = false;
  DK_WARNING("Damaged profile data: the player starts again from defaults");
  ShowMessageOkById("profile_damaged_title", "profile_damaged_text");
  // Only the index was damaged, so the current profile, if there is one, goes on as it is.
  if (!profileDamaged) return false;
  // The player keeps the name and starts again from defaults. The damaged
  // file was set aside when it was read, or stays where it is and is never
  // saved over: nothing of it is deleted here.
  const std::u16string name = GetCurrentName();
  // SelectProfile refuses the player who is already current, so the profile has to go first. It
  // closes without saving.
  SwitchTo(nullptr, false);
  if (m_shared) {
    // Deleting and creating the name again makes the shared data start this player anew, as
    // CreateProfile would.
    m_shared->OnProfileDeleted(name);
    m_shared->OnProfileCreated(name);
  }
  // The services' blocks go back to their defaults before the new profile is selected, in the same
  // order as for a new player.
  m_registry.ResetBlocks(name);
  SelectProfile(name);
  return false;
}

void cProfileManager::SendToProfile(const std::u16string& name, void* object) {
  // An object for a player who is not current is dropped, not kept for later.
  if (!name.empty() && m_current && m_current->GetName() == name) m_current->OnNotify(object);
}

bool cProfileManager::IsSlot(const std::u16string& name) const {
  return std::find(m_slotNames.begin(), m_slotNames.end(), name) != m_slotNames.end();
}

// True turns the slots on, and a missing file is simply an empty list. Each false leaves them off,
// so SaveSlots can not replace a list that was not understood.
bool cProfileManager::LoadSaveSlots() {
  const std::string path = GetSaveSlotFolder() + kSlotListFileName;
  std::vector<uint8_t> bytes;
  std::string reason;
  const eFileState state = ReadPlayerFile(path, bytes, reason);
  if (state == eFileState::kMissing) return true;
  if (state != eFileState::kFile) {
    DK_ERROR("Can not read %s: %s; save slots are off", path.c_str(), reason.c_str());
    return false;
  }
  cMemoryStream file;
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  file.Seek(0, cStream::soBegin);
  uint32_t magic = 0, version = 0, gameId = 0;
  // The tests run from left to right, so each number is read only when the ones before it fit.
  if (!StreamReadU32(file, magic) || magic != kMagic || !StreamReadU32(file, version) ||
      version < kOldestIndexFormat || !StreamReadU32(file, gameId) || gameId != m_gameId) {
    DK_WARNING("%s belongs to another format or game: save slots are off", path.c_str());
    return false;
  }
  std::vector<std::u16string> names;
  if (!ReadWideList(file, names)) {
    DK_ERROR("%s is damaged: save slots are off", path.c_str());
    return false;
  }
  // Taken over only when the whole list was read; a cut file leaves m_slotNames untouched.
  m_slotNames = std::move(names);
  return true;
}

bool cProfileManager::SaveSlots() {
  if (!m_saveSlotsLoaded) return false;
  cMemoryStream list;
  WriteFileHeader(list, m_gameId);
  WriteWideList(list, m_slotNames);
  const std::string path = GetSaveSlotFolder() + kSlotListFileName;
  if (WriteFileSafely(path, list.GetData(), list.GetSize())) return true;
  DK_ERROR("Can not save the save-slot list: %s", path.c_str());
  return false;
}

// While the slots are off, names keeps what the caller had in it.
bool cProfileManager::GetSaveSlotNames(std::vector<std::u16string>& names) const {
  if (!m_saveSlotsLoaded) return false;
  names = m_slotNames;
  return true;
}

bool cProfileManager::SaveToSlot(const std::u16string& name) {
  // A slot is never overwritten: its name must be deleted before it can be saved again.
  if (!m_saveSlotsLoaded || !m_current || IsSlot(name)) return false;
  // The file is written first, so a failed write leaves no listed slot without data.
  if (!m_current->SaveToFile(GetProfilePath(name, true))) return false;
  m_slotNames.push_back(name);
  return SaveSlots();
}

bool cProfileManager::LoadFromSlot(const std::u16string& name) {
  if (!m_saveSlotsLoaded || !m_current || !IsSlot(name)) return false;
  // A damaged slot leaves the player's own profile as it was.
  if (!m_current->LoadFromFile(GetProfilePath(name, true), false)) return false;
  // The slot was read into the current profile itself: no switch takes place, so the settings have
  // to be applied here.
  m_current->ApplySettings(false);
  return true;
}

bool cProfileManager::DeleteSlot(const std::u16string& name) {
  if (!m_saveSlotsLoaded || !IsSlot(name)) return false;
  RemoveFile(GetProfilePath(name, true));
  std::erase(m_slotNames, name);
  return SaveSlots();
}

bool cProfileManager::RenameSlot(const std::u16string& oldName, const std::u16string& newName) {
  // The new name must be free, which also refuses renaming a slot to its own name.
  if (!m_saveSlotsLoaded || IsSlot(newName) || !IsSlot(oldName)) return false;
  // The file moves before the list changes, so a failed move leaves the old slot usable. The new
  // name then takes the old one's place in the list, keeping the order.
  if (!MoveProfileFile(GetProfilePath(oldName, true), GetProfilePath(newName, true))) return false;
  *std::find(m_slotNames.begin(), m_slotNames.end(), oldName) = newName;
  return SaveSlots();
}
