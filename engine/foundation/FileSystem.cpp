/*
 * Puts one path convention and a few guarantees on top of the platform layer's file calls. Most
 * paths pass through NormalizeSlashes on their way to the platform, so callers may mix both
 * separators. WriteFileSafely builds on the helpers here: it writes a synced temporary, renames it
 * over the target and syncs the folder, removing the temporary if a step fails. The folder stack
 * and the three hooks are process-wide state; a null hook changes nothing.
 */
#include "foundation/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "foundation/Log.h"
#include "foundation/cFileStream.h"
#include "foundation/cPath.h"
#include "platform/PlatformFileSystem.h"
#include "platform/PlatformSafeFiles.h"
#include "platform/PlatformShell.h"

namespace {

std::vector<std::string> g_folderStack;
OpenUrlActivationHook g_activationHook = nullptr;
SafeWriteHook g_safeWriteHook = nullptr;
PlayerFileOpenHook g_playerFileOpenHook = nullptr;

bool PassesSafeWriteHook(eSafeWriteStep step, const std::string& tempPath) {
  // No hook counts as a pass, so only an installed hook can fail a step.
  return g_safeWriteHook == nullptr || g_safeWriteHook(step, tempPath);
}

// Writes and syncs the temporary through one descriptor. A stale temporary
// or a link planted there is unlinked first, and "create new" refuses
// whatever appears at the path meanwhile, so the bytes never land elsewhere.
bool WriteSyncedTemporary(const std::string& temp, const void* data, uint32_t size) {
  RemoveFile(temp);
  cFileStream file(temp, 1, 6, 2);
  // With size 0 the write is skipped, so data may be null and an empty file still succeeds. A
  // short write counts as a failure.
  if (!file.IsOpen() || (size && file.Write(data, size) != size)) return false;
  // The hook runs before Sync; when it returns false the bytes are never synced and the save
  // fails.
  return PassesSafeWriteHook(eSafeWriteStep::kWritten, temp) && file.Sync();
}

// Stops at one character so that "/" stays the root: "/music//" gives "/music", "//" gives "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string EnsureFolder(const std::string& path) {
  std::string folder = WithoutTrailingSlash(path);
  // The result is ignored: the path is returned even when the folder could not be made, and the
  // caller's later file access fails instead.
  CreateDirectories(folder);
  return folder;
}

// An XDG user folder: the environment, then user-dirs.dirs, then ~/fallback.
std::string UserFolder(const char* key, const char* fallback) {
  std::string folder = platform::GetEnv(key);
  // A relative value counts as unset, as the XDG rules ask; testing for empty first keeps
  // folder[0] on a real character. With "Music" in the environment, the user-dirs.dirs entry is
  // read next.
  if (folder.empty() || folder[0] != '/') folder = platform::ReadUserDirsEntry(key);
  if (folder.empty() || folder[0] != '/') folder = platform::GetHomeFolder() + "/" + fallback;
  return EnsureFolder(folder);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Absolute http(s) address with a host and no control characters; the
// address then goes to the launcher as one argument, never through a shell.
bool IsWebAddress(const std::string& url) {
  // Index of the first character after the scheme, which equals the length of the matched prefix.
  size_t hostStart;
  if (StartsWithNoCase(url, "http://"))
    hostStart = 7;
  else if (StartsWithNoCase(url, "https://"))
    hostStart = 8;
  else
    return false;
  if (url.size() <= hostStart || url[hostStart] == '/') return false;
  // Unsigned, because UTF-8 bytes above 0x7F would be negative in a signed char and be taken for
  // control characters.
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool IsControlByte(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

}  // namespace

std::string Printable(const std::string& text) {
  std::string out = text.substr(0, 200);
  for (char& c : out)
    if (IsControlByte(c)) c = '?';
  return out;
}

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || IsControlByte(c)) return false;
  return true;
}

std::string GetAppDataFolder() {
  std::string folder = platform::GetEnv("XDG_DATA_HOME");
  if (folder.empty() || folder[0] != '/') folder = platform::GetHomeFolder() + "/.local/share";
  return EnsureFolder(folder);
}

std::string GetUserFolder(const std::string& name) {
  return GetAppDataFolder() + "/BrenvoEntertainment/Drovek/" + name;
}

std::string GetDocumentsFolder() { return UserFolder("XDG_DOCUMENTS_DIR", "Documents"); }

std::string GetMusicFolder() { return UserFolder("XDG_MUSIC_DIR", "Music"); }

std::string GetModuleFolder() {
  std::string exe = platform::GetExecutablePath();
  size_t slash = exe.rfind('/');
  // "/opt/game/run" gives "/opt/game". A program directly under the root has its slash at 0, where
  // substr would return an empty string, hence the separate "/".
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? "/" : exe.substr(0, slash);
}

const std::string& GetCurrentFolder() {
  static std::string folder;
  folder = platform::GetWorkingFolder();
  return folder;
}

void ChangeDirectory(const std::string& path) { platform::SetWorkingFolder(NormalizeSlashes(path)); }

void PushCurrentDirectory(const std::string& path) {
  // Stacked whether or not the change succeeds, so each push can be paired with one pop without
  // checking for failure.
  g_folderStack.push_back(platform::GetWorkingFolder());
  ChangeDirectory(path);
}

void PopCurrentDirectory() {
  if (g_folderStack.empty()) return;
  // The entry came from the platform, so it needs no slash conversion. It is dropped even if
  // returning to it fails.
  platform::SetWorkingFolder(g_folderStack.back());
  g_folderStack.pop_back();
}

bool CreateDirectories(const std::string& path) {
  std::string folder = NormalizeSlashes(path);
  // An empty path returns true without touching the disk.
  if (folder.empty() || platform::IsFolder(folder)) return true;
  cPath split(folder);
  const std::string& parent = split.GetDirectory();
  // Recurses up to the nearest existing folder and creates downwards from there: for "a/b/c" with
  // only "a" present, "a/b" is made before "a/b/c". The inner result is not needed, since the
  // final check fails if a parent is missing.
  if (!parent.empty() && !platform::IsFolder(parent)) CreateDirectories(parent);
  platform::MakeFolder(folder);
  // Another process may have created it meanwhile: existence is what counts.
  return platform::IsFolder(folder);
}

eFileState ReadPlayerFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  const std::string native = NormalizeSlashes(path);
  // The refusal applies only where something exists; a missing path falls through to the real read
  // and still reports kMissing, as it would with real permissions.
  if (g_playerFileOpenHook && !g_playerFileOpenHook(native) && platform::EntryExists(native)) {
    bytes.clear();
    reason = std::strerror(EACCES);
    return eFileState::kUnreadable;
  }
  switch (platform::ReadRegularFile(native, bytes, reason)) {
    case platform::ePathKind::kFile: return eFileState::kFile;
    case platform::ePathKind::kMissing: return eFileState::kMissing;
    case platform::ePathKind::kFolder: return eFileState::kFolder;
    case platform::ePathKind::kUnreadable: break;
  }
  return eFileState::kUnreadable;
}

void SetPlayerFileOpenHook(PlayerFileOpenHook hook) { g_playerFileOpenHook = hook; }

std::string SetFileAside(const std::string& path, const std::string& suffix) {
  // A free name is picked first because a rename would replace a file already there. With suffix
  // ".bad" and "a.cfg.bad" taken, the file becomes "a.cfg.bad.1".
  const std::string aside = FreeNumberedPath(path + suffix);
  if (RenameFile(path, aside)) {
    DK_WARNING("%s set aside as %s", path.c_str(), aside.c_str());
    return aside;
  }
  // strerror reads the errno left by the rename, so no call that may change it belongs between the
  // two.
  DK_ERROR("Can not set %s aside as %s: %s", path.c_str(), aside.c_str(), std::strerror(errno));
  return std::string();
}

int64_t GetFileModifiedTime(const std::string& path) { return platform::ModifiedTime(NormalizeSlashes(path)); }

std::string FreeNumberedPath(const std::string& base) {
  std::string path = base;
  // The number is appended to base, not to the last attempt, giving "x.1", "x.2" and never
  // "x.1.2". The first gap is used: with "x" and "x.2" present the result is "x.1".
  for (int n = 1; platform::EntryExists(NormalizeSlashes(path)); ++n) path = base + "." + std::to_string(n);
  return path;
}

bool RemoveFile(const std::string& path) { return platform::UnlinkFile(NormalizeSlashes(path)); }

bool RenameFile(const std::string& from, const std::string& to) {
  return platform::RenamePath(NormalizeSlashes(from), NormalizeSlashes(to));
}

bool WriteFileSafely(const std::string& path, const void* data, uint32_t size) {
  const std::string target = NormalizeSlashes(path);
  // In the target's own folder, because a rename cannot move a file across file systems.
  const std::string temp = target + ".tmp";
  // The order carries the guarantee: the bytes are synced before the rename, so after a power cut
  // the target name does not point at unwritten data. Each && stops the chain at the first
  // failure, leaving the old file in place.
  if (WriteSyncedTemporary(temp, data, size) && PassesSafeWriteHook(eSafeWriteStep::kSynced, temp) &&
      RenameFile(temp, target)) {
    // Makes the rename itself durable. Its outcome does not change the result, as the new file
    // already stands at the target.
    platform::SyncFolder(cPath(target).GetDirectory());
    return true;
  }
  RemoveFile(temp);
  return false;
}

void SetSafeWriteHook(SafeWriteHook hook) { g_safeWriteHook = hook; }

bool OpenUrl(const std::string& url) {
  if (!IsWebAddress(url)) {
    // The refused text comes from outside, so Printable shortens it and masks control bytes that
    // could break up the log line.
    DK_WARNING("OpenUrl: refused \"%s\": only http and https addresses are opened", Printable(url).c_str());
    return false;
  }
  if (!platform::SpawnDetached({"xdg-open", url})) {
    DK_WARNING("OpenUrl: could not start xdg-open");
    return false;
  }
  // The browser takes the foreground.
  if (g_activationHook) g_activationHook(false);
  return true;
}

void SetOpenUrlActivationHook(OpenUrlActivationHook hook) { g_activationHook = hook; }

int GetDisplayOrientation() { return 1; }
