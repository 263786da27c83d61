#pragma once
// POSIX file-system calls behind plain C++ types. Paths here are UTF-8 with
// '/' separators; the engine's path layer converts before calling.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DirEntry {
  std::string name;
  bool isFolder = false;
};

// '*' matches any run, '?' one byte; case-sensitive. "*.*" matches every name.
bool WildcardMatch(const std::string& pattern, const std::string& name);

// Entries of `folder` ("" for the working folder) whose names match `pattern`
// ("." and ".." skipped). A pattern without wildcards is looked up directly.
// Returns false when the folder cannot be read.
bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& out);

bool PathExists(const std::string& path);
// Anything at the path itself, a dangling link too (lstat).
bool EntryExists(const std::string& path);
// Reads a regular file whole through one descriptor: opened non-blocking (a
// FIFO or a device never stalls the reader), checked on that descriptor to be
// a regular file, then read from it. Nothing there (a dangling link too) is
// kMissing. For kFolder and kUnreadable (no permission, not a plain file,
// over 4 GiB) `reason` is the system's text for why not.
enum class ePathKind { kFile, kMissing, kFolder, kUnreadable };
ePathKind ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason);
// The entry itself is a symbolic link (lstat).
bool IsLink(const std::string& path);
// Last modification in nanoseconds since the epoch; 0 when it cannot be read.
int64_t ModifiedTime(const std::string& path);
bool IsFolder(const std::string& path);
bool MakeFolder(const std::string& path);
bool UnlinkFile(const std::string& path);
// True when the file exists and can be opened for reading and writing.
bool CanOpenReadWrite(const std::string& path);

// Creates the folder and its missing parents with mode 0700; true when it
// exists afterwards as a private folder (IsPrivateFolder). Else `why`, when
// given, says what is wrong with it.
bool MakePrivateFolder(const std::string& path, std::string* why = nullptr);
// A folder owned by this user that nobody else can write; reached through a
// link only when this user owns the link too (a player who moved the folder
// elsewhere and linked it). Else `why`, when given, says what is wrong.
bool IsPrivateFolder(const std::string& path, std::string* why = nullptr);

// rename(2); across file systems: copy to a temporary file beside the target,
// fsync, rename over the target, then unlink the source.
bool RenamePath(const std::string& from, const std::string& to);
// The cross-file-system half of RenamePath.
bool CopyAndReplace(const std::string& from, const std::string& to);

// Full path of the running executable ("" when unknown).
std::string GetExecutablePath();
std::string GetWorkingFolder();
bool SetWorkingFolder(const std::string& path);

// Empty when the variable is unset.
std::string GetEnv(const char* name);
// $HOME, else the password database, else "".
std::string GetHomeFolder();
// The value of `key` (e.g. "XDG_MUSIC_DIR") from user-dirs.dirs under
// $XDG_CONFIG_HOME or ~/.config, with $HOME expanded; "" when absent.
std::string ReadUserDirsEntry(const std::string& key);

}  // namespace platform
