#pragma once
// Folders and files of the platform: special folders, the working folder and
// its stack, creating folders, removing and renaming files, opening web
// addresses. Paths accept '\' and '/'; results use '/' and have no trailing
// separator.

#include <cstdint>
#include <string>
#include <vector>

// $XDG_DATA_HOME, else ~/.local/share; created when missing.
std::string GetAppDataFolder();
// The program's per-user folder: GetAppDataFolder() +
// "/BrenvoEntertainment/Drovek/" + `name` (the short name). Not created here.
std::string GetUserFolder(const std::string& name);
// XDG_DOCUMENTS_DIR / XDG_MUSIC_DIR (environment, then user-dirs.dirs), else
// ~/Documents and ~/Music; created when missing.
std::string GetDocumentsFolder();
std::string GetMusicFolder();
// Folder of the running executable.
std::string GetModuleFolder();

// The working folder. The string is shared and overwritten by the next call.
const std::string& GetCurrentFolder();
// Failure is ignored.
void ChangeDirectory(const std::string& path);
// Stacks the working folder, then changes to `path` (the entry is stacked
// even when the change fails).
void PushCurrentDirectory(const std::string& path);
// Returns to the last stacked folder; nothing with an empty stack.
void PopCurrentDirectory();

// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateDirectories(const std::string& path);
bool RemoveFile(const std::string& path);
// Replaces the target atomically where the file system allows it.
bool RenameFile(const std::string& from, const std::string& to);

// A player's file read whole, opened once (see platform::ReadRegularFile: a
// FIFO or a device never blocks). For kFolder and kUnreadable (no permission,
// not a plain file) `reason` says why it cannot be read; `bytes` is then empty.
enum class eFileState { kMissing, kFile, kFolder, kUnreadable };
eFileState ReadPlayerFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason);
// Test seam of ReadPlayerFile: returning false refuses the open as a missing
// permission would ("Permission denied"), for tests that run as root. Null
// removes it.
using PlayerFileOpenHook = bool (*)(const std::string& path);
void SetPlayerFileOpenHook(PlayerFileOpenHook hook);
// Moves the file (whatever stands at the path) to the first free of
// path + suffix, ".1", ... by a rename, which needs neither read permission
// nor free space; logs where it went. The new path, or "" (one error line)
// when it stays where it is.
std::string SetFileAside(const std::string& path, const std::string& suffix);
// Last modification in nanoseconds since the epoch; 0 when unknown.
int64_t GetFileModifiedTime(const std::string& path);
// `base` when nothing stands there (not even a dangling link), else the
// first free of base + ".1", ".2", ...: a copy put aside never replaces an
// earlier one.
std::string FreeNumberedPath(const std::string& base);

// One plain component to put under a folder: not empty, not "." or "..", no
// '/' or '\', no control byte (below 0x20, 0x7F). Names from data pass it
// before they become part of a path.
bool IsPlainFileName(const std::string& name);
// At most 200 bytes of the text, control bytes as '?': outside text for one
// log line.
std::string Printable(const std::string& text);

// Replaces the file at `path` with the bytes, never leaving a cut or empty
// file: they go to `path` + ".tmp" in the same folder, are synced (fsync),
// renamed over the target, and the folder is synced. The temporary is always
// a new file: whatever stands at its path (a link too) is unlinked, never
// written through. On any failure the temporary is removed, the old file is
// kept and false is returned; callers log their own one line (the file layer
// may add its open error).
bool WriteFileSafely(const std::string& path, const void* data, uint32_t size);

// Test seam of WriteFileSafely: called with the temporary's path once its
// bytes are written, and again after the sync, right before the rename.
// Returning false fails the save at that step.
enum class eSafeWriteStep { kWritten, kSynced };
using SafeWriteHook = bool (*)(eSafeWriteStep step, const std::string& tempPath);
// Null removes the hook.
void SetSafeWriteHook(SafeWriteHook hook);

// Opens an absolute http:// or https:// address with the desktop's browser;
// anything else is logged and refused. Then tells the application it went
// to the background (through the hook below).
bool OpenUrl(const std::string& url);
using OpenUrlActivationHook = void (*)(bool active);
// Installed by the application object; null turns it off.
void SetOpenUrlActivationHook(OpenUrlActivationHook hook);

// No display rotation on this platform: always 1.
int GetDisplayOrientation();
