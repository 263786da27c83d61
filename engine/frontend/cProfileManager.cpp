#include "frontend/cProfileManager.h"

#include <algorithm>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cFileStream.h"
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

cProfileManager::CheatModeQuery g_cheatModeQuery = nullptr;
cProfileManager::CheatModeSwitch g_cheatModeSwitch = nullptr;

bool IsCheatModeOn() { return g_cheatModeQuery != nullptr && g_cheatModeQuery(); }

// Shared data with no data and no settings, for shared blocks without one.
class cEmptySharedProfileData : public cSharedProfileData {
 public:
  void SaveData(cStream&) override {}
  bool LoadData(cStream&, int) override { return true; }
};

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
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / 4) return false;
  names.resize(count);
  for (std::u16string& name : names)
    if (!StreamReadWString(stream, name)) return false;
  return true;
}

// A profile or slot file follows its new name; a file never saved is no
// failure. A failed rename keeps the old name.
bool MoveProfileFile(const std::string& from, const std::string& to) {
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
  m_shared = shared;
  m_gameId = gameId;
  m_dataVersion = dataVersion;
  // Every block must be registered before the first payload is read.
  GetReportingAPI();
  GetRatePrompt();
  GetAchievementService();
  if (!m_shared && m_registry.HasSharedBlocks()) {
    m_emptyShared = std::make_unique<cEmptySharedProfileData>();
    m_shared = m_emptyShared.get();
    m_registry.ResetBlocks(std::u16string());
  }
  LoadIndex();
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

bool cProfileManager::GetProfileNames(std::vector<std::u16string>& names) const {
  names.assign(m_names.begin(), m_names.end());
  return !names.empty();
}

bool cProfileManager::CreateProfile(const std::u16string& name) {
  if (name.empty() || !m_factory || ProfileExists(name)) return false;
  RemoveFile(GetProfilePath(name, false));
  m_names.insert(name);
  if (m_shared) m_shared->OnProfileCreated(name);
  m_registry.ResetBlocks(name);
  return true;
}

bool cProfileManager::SelectProfile(const std::u16string& name) {
  if (!m_factory || !m_names.count(name) || (m_current && m_current->GetName() == name)) return false;
  std::unique_ptr<cProfile> profile = m_factory();
  if (!profile) return false;
  profile->SetName(name);
  SwitchTo(std::move(profile), true);
  return true;
}

void cProfileManager::SwitchTo(std::unique_ptr<cProfile> profile, bool save) {
  if (profile && profile.get() == m_current.get()) return;
  if (m_current) {
    m_current->Close(save);
    GetReportingAPI()->Report(kProfileSwitchToken);
    m_current.reset();
  }
  m_current = std::move(profile);
  if (!m_current) return;
  m_current->ApplySettings(true);
  SaveIndex();
}

bool cProfileManager::RenameProfile(const std::u16string& oldName, const std::u16string& newName) {
  if (!m_names.count(oldName) || newName.empty() || ProfileExists(newName)) return false;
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
  if (m_current && m_current->GetName() == name) SwitchTo(nullptr, false);
  RemoveFile(GetProfilePath(name, false));
  SaveIndex();
  return true;
}

std::string cProfileManager::IndexPath() const { return GetProfileEngineFolder() + kIndexFileName; }

void cProfileManager::WriteIndexPayload(cStream& stream) {
  WriteFileHeader(stream, m_gameId);
  StreamWriteU32(stream, m_dataVersion);
  StreamWriteBool(stream, m_shared != nullptr);
  if (m_shared) m_shared->WritePayload(stream);
  WriteWideList(stream, std::vector<std::u16string>(m_names.begin(), m_names.end()));
  std::u16string current = GetCurrentName();
  if (!m_current && !m_names.empty()) current = *m_names.begin();
  StreamWriteWString(stream, current);
}

bool cProfileManager::SaveIndex() {
  cMemoryStream frame;
  frame.Reserve(kIndexReserve);
  BeginChecksummedBlock(frame);
  WriteIndexPayload(frame);
  if (!SaveChecksummedFile(IndexPath(), frame)) return false;
  m_indexDamaged = false;
  DeleteOrphanProfiles();
  return true;
}

void cProfileManager::MarkIndexDamaged(const std::string& path, const char* why) {
  DK_ERROR("%s is damaged: %s", path.c_str(), why);
  KeepDamagedCopy(path);
  m_indexDamaged = true;
  RebuildIndexFromProfileFiles();
}

// The players of an index that could not be read are the intact profile
// files whose names decode to player names; the first becomes current.
// With none, the damage stays flagged for ReportDamaged.
void cProfileManager::RebuildIndexFromProfileFiles() {
  m_names.clear();
  const std::string folder = GetProfileEngineFolder();
  std::vector<std::string> files;
  const cDirectoryListing listing(folder + "*.profile");
  for (const cPath& file : listing.GetFiles()) files.push_back(file.GetPath());
  std::sort(files.begin(), files.end());
  cMemoryStream payload;
  for (const std::string& file : files) {
    std::u16string name;
    if (!DecodeProfileFileName(cPath(file).GetName(), name) || ProfileExists(name)) continue;
    cFileStream stream(folder + file, 3, 2, 2);
    if (stream.IsOpen() && ReadChecksummedBlock(stream, payload)) m_names.insert(name);
  }
  if (m_names.empty()) return;
  DK_WARNING("Profile list rebuilt from %zu intact profile files", m_names.size());
  m_indexDamaged = false;
  SelectProfile(*m_names.begin());
}

bool cProfileManager::ReadIndexNames(cStream& stream, std::vector<std::u16string>& names,
                                     std::u16string& current) {
  if (!ReadWideList(stream, names)) return false;
  for (const std::u16string& name : names) m_names.insert(name);
  return StreamReadWString(stream, current);
}

void cProfileManager::LoadIndex() {
  const std::string path = IndexPath();
  std::string reason;
  const eFileState state = ProbeFile(path, reason);
  if (state == eFileState::kMissing) {
    if (m_shared) m_shared->ReadPayload(nullptr, false);
    return;
  }
  if (state != eFileState::kFile) {
    DK_ERROR("Can not read %s: %s", path.c_str(), reason.c_str());
    if (m_shared) m_shared->ReadPayload(nullptr, false);
    return RebuildIndexFromProfileFiles();
  }
  cFileStream file(path, 3, 2, 2);
  cMemoryStream framed;
  const bool legacy = !ReadChecksummedBlock(file, framed);
  if (legacy) file.Seek(0, cStream::soBegin);
  cStream& in = legacy ? static_cast<cStream&>(file) : framed;
  uint32_t magic = 0, version = kFormatVersion, gameId = 0, dataVersion = 0;
  if (!StreamReadU32(in, magic) || magic != kMagic) return MarkIndexDamaged(path, "no magic");
  m_names.clear();
  bool sharedStored = true;
  if (!legacy && (!StreamReadU32(in, version) || version < kOldestIndexFormat))
    return SetAllProfilesAside("other_format");
  if (!StreamReadU32(in, gameId) || gameId != m_gameId) return SetAllProfilesAside("other_game");
  if (!legacy) {
    StreamReadU32(in, dataVersion);
    StreamReadBool(in, sharedStored);
  }
  m_legacyFormat = legacy;
  if (sharedStored && !m_shared) return MarkIndexDamaged(path, "shared data without a reader");
  if (sharedStored && !m_shared->ReadPayload(&in, legacy)) return MarkIndexDamaged(path, "shared data cut");
  std::vector<std::u16string> listed;
  std::u16string current;
  if (!ReadIndexNames(in, listed, current)) return MarkIndexDamaged(path, "names cut");
  if (legacy) {
    // Each selection reads a legacy file; switching on saves it framed.
    for (const std::u16string& name : listed) SelectProfile(name);
    if (m_current) m_current->Save();
  }
  if (!current.empty()) SelectProfile(current);
}

// Nothing is deleted: the files of another format or game may be another
// program's players, so they move aside whole.
void cProfileManager::SetAllProfilesAside(const char* reason) {
  m_names.clear();
  m_indexDamaged = false;
  const std::string folder = GetProfileEngineFolder();
  const std::string aside = FreeNumberedPath(folder + reason);
  if (!CreateDirectories(aside)) {
    DK_ERROR("Profiles of another format or game: can not make %s; nothing moved", aside.c_str());
    return;
  }
  std::vector<std::string> files{kIndexFileName};
  const cDirectoryListing listing(folder + "*.profile");
  for (const cPath& file : listing.GetFiles()) files.push_back(file.GetPath());
  for (const std::string& file : files)
    if (!RenameFile(folder + file, aside + "/" + file))
      DK_ERROR("Can not move %s%s to %s", folder.c_str(), file.c_str(), aside.c_str());
  DK_WARNING("Profiles of another format or game moved to %s", aside.c_str());
}

void cProfileManager::DeleteOrphanProfiles() {
  const std::string folder = GetProfileEngineFolder();
  std::set<std::string> listed;
  for (const std::u16string& name : m_names) listed.insert(MakeProfileFileName(name, false));
  const cDirectoryListing files(folder + "*.profile");
  for (const cPath& file : files.GetFiles()) {
    if (listed.count(file.GetName())) continue;
    CreateDirectories(folder + "orphaned");
    const std::string target = FreeNumberedPath(folder + "orphaned/" + file.GetPath());
    if (RenameFile(folder + file.GetPath(), target))
      DK_WARNING("Unlisted profile file moved to %s", target.c_str());
    else
      DK_ERROR("Can not move unlisted profile file %s", file.GetPath().c_str());
  }
}

bool cProfileManager::ReportDamaged() {
  if (!m_indexDamaged && !(m_current && !m_current->IsValid())) return true;
  m_indexDamaged = false;
  DK_WARNING("Damaged profile data: the player starts again from defaults");
  ShowMessageOkById("profile_damaged_title", "profile_damaged_text");
  // The player keeps the name and starts again from defaults.
  const std::u16string name = GetCurrentName();
  DeleteProfile(name);
  CreateProfile(name);
  SelectProfile(name);
  return false;
}

void cProfileManager::SendToProfile(const std::u16string& name, void* object) {
  if (!name.empty() && m_current && m_current->GetName() == name) m_current->OnNotify(object);
}

bool cProfileManager::IsSlot(const std::u16string& name) const {
  return std::find(m_slotNames.begin(), m_slotNames.end(), name) != m_slotNames.end();
}

bool cProfileManager::LoadSaveSlots() {
  const std::string path = GetSaveSlotFolder() + kSlotListFileName;
  if (!ProfileFileExists(path)) return true;
  cFileStream file(path, 3, 2, 2);
  uint32_t magic = 0, version = 0, gameId = 0;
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

bool cProfileManager::GetSaveSlotNames(std::vector<std::u16string>& names) const {
  if (!m_saveSlotsLoaded) return false;
  names = m_slotNames;
  return true;
}

bool cProfileManager::SaveToSlot(const std::u16string& name) {
  if (!m_saveSlotsLoaded || !m_current || IsSlot(name)) return false;
  if (!m_current->SaveToFile(GetProfilePath(name, true))) return false;
  m_slotNames.push_back(name);
  return SaveSlots();
}

bool cProfileManager::LoadFromSlot(const std::u16string& name) {
  if (!m_saveSlotsLoaded || !m_current || !IsSlot(name)) return false;
  // A damaged slot leaves the player's own profile as it was.
  if (!m_current->LoadFromFile(GetProfilePath(name, true), false)) return false;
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
  if (!m_saveSlotsLoaded || IsSlot(newName) || !IsSlot(oldName)) return false;
  if (!MoveProfileFile(GetProfilePath(oldName, true), GetProfilePath(newName, true))) return false;
  *std::find(m_slotNames.begin(), m_slotNames.end(), oldName) = newName;
  return SaveSlots();
}
