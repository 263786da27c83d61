#include "platform/PlatformSafeFiles.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

bool SyncPath(const std::string& path, int flags) {
  int fd = open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

}  // namespace

bool SyncFile(const std::string& path) { return SyncPath(path, O_RDONLY); }

bool SyncFolder(const std::string& path) { return SyncPath(path.empty() ? "." : path, O_RDONLY | O_DIRECTORY); }

}  // namespace platform
