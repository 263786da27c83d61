/*
 * Gives the engine its file operations on top of POSIX calls: listing with wildcards, reading,
 * renaming, private folders and the user's standard paths. Failures come back as return values,
 * with a text where the caller passes a place for one. Checks built on stat follow links, while
 * those built on lstat look at the link itself, and that choice decides what each function
 * reports. RenamePath falls back to CopyAndReplace across file systems, and MakePrivateFolder ends
 * in IsPrivateFolder.
 */
#include "platform/PlatformFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

// Compares bytes, so case matters. For "a*c" and "abcc", the star first takes nothing, then "b",
// then "bc", after which the final "c" matches and both strings end together.
bool MatchFrom(const char* p, const char* n) {
  // Iterative match with one backtrack point for the last '*'.
  const char* starP = nullptr;
  const char* starN = nullptr;
  while (*n) {
    if (*p == '*') {
      // Remembers the place after the star and where its text begins; a later star replaces an
      // earlier one, which never needs another try.
      starP = ++p;
      starN = n;
    } else if (*p == '?' || *p == *n) {
      ++p;
      ++n;
    } else if (starP) {
      // On a mismatch the last star swallows one more character and matching resumes just after
      // it.
      p = starP;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

bool HasWildcards(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The entry type saves a stat call where the file system supplies it. Unknown types and links need
// the stat, so a link to a folder counts as a folder.
bool EntryIsFolder(const std::string& folder, const dirent* e) {
  if (e->d_type == DT_DIR) return true;
  if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK) return false;
  return IsFolder(Join(folder, e->d_name));
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked, so the loop goes on with the rest; an interrupted
    // call is simply repeated.
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool CopyContents(int in, int out) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, buffer, static_cast<size_t>(n))) return false;
  }
}

}  // namespace

// Copies `from` to a temporary file in the target's folder, syncs it and
// renames it over `to`, so a crash never leaves a truncated target.
bool CopyAndReplace(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  bool haveMode = ::fstat(in, &st) == 0;
  // Lies beside the target because rename can replace a file only within one file system. mkostemp
  // fills in the X characters in place.
  std::string temp = to + ".XXXXXX";
  int out = ::mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    ::close(in);
    return false;
  }
  // mkostemp makes the file 0600; keep the source's permissions.
  if (haveMode) ::fchmod(out, st.st_mode & 07777);
  // The data must reach the disk before the rename makes it visible under the final name.
  bool ok = CopyContents(in, out) && ::fsync(out) == 0;
  ::close(in);
  // Closing can still report a write error, so it counts before the rename.
  if (::close(out) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), to.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The source goes last. If only this step fails, the result is false although the target is
  // already complete.
  return ::unlink(from.c_str()) == 0;
}

bool WildcardMatch(const std::string& pattern, const std::string& name) {
  // Matches names without a dot too, such as "README", which the plain matcher would refuse.
  if (pattern == "*.*") return true;
  return MatchFrom(pattern.c_str(), name.c_str());
}

// Appends to `out` without clearing it. False means the folder could not be opened; finding
// nothing is still true.
bool ListFolder(const std::string& folder, const std::string& pattern, std::vector<DirEntry>& out) {
  if (pattern.empty()) return true;
  // A plain name needs one stat instead of a walk through the folder.
  if (!HasWildcards(pattern)) {
    if (pattern == "." || pattern == "..") return true;
    std::string path = Join(folder, pattern);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) out.push_back({pattern, S_ISDIR(st.st_mode)});
    return true;
  }
  std::string dirPath = folder.empty() ? "." : folder;
  DIR* dir = ::opendir(dirPath.c_str());
  if (!dir) return false;
  while (const dirent* e = ::readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!WildcardMatch(pattern, e->d_name)) continue;
    out.push_back({e->d_name, EntryIsFolder(dirPath, e)});
  }
  ::closedir(dir);
  return true;
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

// Unlike PathExists, true for a link whose target is gone.
bool EntryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

// An empty file is kFile with no bytes. `reason` is set only for kFolder and kUnreadable.
ePathKind ReadRegularFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& reason) {
  bytes.clear();
  if (path.empty()) return ePathKind::kMissing;
  // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the type check below then
  // turns the pipe away.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  int error = fd < 0 ? errno : 0;
  struct stat st {};
  if (fd >= 0) {
    // Asks the open descriptor rather than the path, so the checks and the read concern the same
    // file even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
      error = errno;
    else if (S_ISDIR(st.st_mode))
      error = EISDIR;
    else if (!S_ISREG(st.st_mode))
      error = EINVAL;
    else if (static_cast<uint64_t>(st.st_size) > UINT32_MAX)
      error = EFBIG;
  }
  if (error == 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error = errno;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // A file that shrank meanwhile is read as far as it goes.
    bytes.resize(done);
  }
  if (fd >= 0) ::close(fd);
  if (error == 0) return ePathKind::kFile;
  // Drops what was read before a failure, so a partial file is never handed out.
  bytes.clear();
  if (error == ENOENT) return ePathKind::kMissing;
  reason = std::strerror(error);
  return error == EISDIR ? ePathKind::kFolder : ePathKind::kUnreadable;
}

bool IsLink(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

int64_t ModifiedTime(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return 0;
  // Nanoseconds since the epoch: 2 seconds and 5 nanoseconds give 2000000005. A path that can't be
  // queried gives 0.
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

bool IsFolder(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level only, and is false when the path already exists.
bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool UnlinkFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool CanOpenReadWrite(const std::string& path) {
  // Without O_CREAT, so the probe never creates the file.
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool IsPrivateFolder(const std::string& path, std::string* why) {
  auto fails = [why](const std::string& text) {
    if (why) *why = text;
    return false;
  };
  struct stat st {};
  // lstat first, to see who owns a link; the stat below then overwrites `st`, so the remaining
  // checks judge the link's target.
  if (::lstat(path.c_str(), &st) != 0) return fails(std::strerror(errno));
  if (S_ISLNK(st.st_mode)) {
    if (st.st_uid != ::geteuid()) return fails("it is a link owned by another user");
    if (::stat(path.c_str(), &st) != 0) return fails(std::string("its link leads nowhere: ") + std::strerror(errno));
  }
  if (!S_ISDIR(st.st_mode)) return fails("it is not a folder");
  if (st.st_uid != ::geteuid()) return fails("it belongs to another user (user id " + std::to_string(st.st_uid) + ")");
  // Mode 0755 passes, while 0775 fails because of the group's write bit.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return fails("other users may write to it");
  return true;
}

bool MakePrivateFolder(const std::string& path, std::string* why) {
  if (path.empty()) {
    if (why) *why = "no folder";
    return false;
  }
  // Creates each leading part in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the
  // empty part before a leading slash.
  for (size_t pos = 1; pos <= path.size(); ++pos) {
    if (pos != path.size() && path[pos] != '/') continue;
    std::string part = path.substr(0, pos);
    // An existing part is fine here, even if it is no folder: the next mkdir or the final check
    // fails on it.
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      if (why) *why = "it can not be created: " + std::string(std::strerror(errno));
      return false;
    }
  }
  return IsPrivateFolder(path, why);
}

bool RenamePath(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  // Only a move between file systems is worth copying; other errors would not go away.
  if (errno != EXDEV) return false;
  return CopyAndReplace(from, to);
}

std::string GetExecutablePath() {
  std::string buffer(4096, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink cuts a long path silently and adds no terminator, so a completely filled buffer is
  // treated as a failure.
  if (n <= 0 || static_cast<size_t>(n) >= buffer.size()) return std::string();
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

std::string GetWorkingFolder() {
  std::string buffer(4096, '\0');
  if (!::getcwd(buffer.data(), buffer.size())) return std::string();
  // Cuts the buffer at the terminator, so that the string's size is the path's length.
  buffer.resize(std::strlen(buffer.c_str()));
  return buffer;
}

bool SetWorkingFolder(const std::string& path) { return !path.empty() && ::chdir(path.c_str()) == 0; }

// An unset variable and an empty one look the same to the caller.
std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string GetHomeFolder() {
  std::string home = GetEnv("HOME");
  if (!home.empty()) return home;
  // Without HOME, the user database is asked for the real user's entry.
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir ? pw->pw_dir : "";
  return std::string();
}

std::string ReadUserDirsEntry(const std::string& key) {
  std::string config = GetEnv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of the default folder.
  if (config.empty() || config[0] != '/') config = GetHomeFolder() + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line;
  // Lines read  XDG_MUSIC_DIR="$HOME/Music"  (only $HOME is expanded).
  while (std::getline(file, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    // The '=' must follow the key directly, so the key "XDG_MUSIC" does not match a line for
    // XDG_MUSIC_DIR.
    if (line.compare(start, key.size(), key) != 0 || line.size() <= start + key.size() ||
        line[start + key.size()] != '=')
      continue;
    std::string value = line.substr(start + key.size() + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With /home/me as home, "$HOME/Music" keeps "/Music" from position 5 and becomes
    // /home/me/Music.
    if (value.rfind("$HOME", 0) == 0) value = GetHomeFolder() + value.substr(5);
    // The first matching line wins; an empty result means no match or an empty value.
    return value;
  }
  return std::string();
}

}  // namespace platform
