#pragma once
// POSIX file-system calls behind plain C++ types. Paths here are UTF-8 with
// '/' separators; the engine's path layer converts before calling.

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
// Whether `path` is a regular file this process can open for reading;
// nothing there (a dangling link too) is kMissing. For kFolder and
// kUnreadable, `reason` is the system's text for why not.
enum class ePathKind { kFile, kMissing, kFolder, kUnreadable };
ePathKind ProbeReadableFile(const std::string& path, std::string& reason);
bool IsFolder(const std::string& path);
bool MakeFolder(const std::string& path);
bool UnlinkFile(const std::string& path);
// True when the file exists and can be opened for reading and writing.
bool CanOpenReadWrite(const std::string& path);

// Creates the folder and its missing parents with mode 0700; true when it
// exists afterwards as a folder that only this user can write.
bool MakePrivateFolder(const std::string& path);
// A folder (not a link) owned by this user that nobody else can write.
bool IsPrivateFolder(const std::string& path);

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
