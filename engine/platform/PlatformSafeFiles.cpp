/*
 * Opens a folder and runs fsync on it; an empty path means the working folder.
 */
#include "platform/PlatformSafeFiles.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool SyncFolder(const std::string& path) {
  int fd = open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fsync(fd) == 0;
  // close comes first so that a failed fsync still frees the descriptor.
  return close(fd) == 0 && ok;
}

}  // namespace platform
