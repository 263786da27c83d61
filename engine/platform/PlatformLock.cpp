#include "platform/PlatformLock.h"

#include "platform/PlatformFileSystem.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace platform {

namespace {

std::string ErrnoText(const char* what, const std::string& path) {
  return std::string(what) + " \"" + path + "\": " + strerror(errno);
}

}  // namespace

cInstanceLock::eResult cInstanceLock::Acquire(const std::string& folder, const std::string& name) {
  Release();
  m_error.clear();
  if (!IsPrivateFolder(folder)) {
    m_error = "not a private folder: \"" + folder + "\"";
    return kFailed;
  }
  std::string base = folder + "/" + name;
  m_lockPath = base + ".lock";
  int fd = open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    m_error = ErrnoText("cannot open", m_lockPath);
    return kFailed;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    bool busy = errno == EWOULDBLOCK;
    m_error = ErrnoText("cannot lock", m_lockPath);
    close(fd);
    if (!busy) return kFailed;
    SendRaiseRequest(base + ".raise");
    return kHeldByOther;
  }
  m_lockFd = fd;
  // Without the FIFO the lock still works; only the raise request is lost.
  if (!OpenRaiseFifo(base + ".raise")) m_error = ErrnoText("cannot open", base + ".raise");
  return kAcquired;
}

bool cInstanceLock::OpenRaiseFifo(const std::string& path) {
  if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) return false;
  // Non-blocking read end: opening never waits for a writer, reads never sleep.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return false;
  }
  m_fifoFd = fd;
  return true;
}

void cInstanceLock::SendRaiseRequest(const std::string& path) {
  // ENXIO when nobody reads: the first copy has no FIFO open, nothing to do.
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) {
    const char byte = 1;
    ssize_t written = write(fd, &byte, 1);
    (void)written;
  }
  close(fd);
}

bool cInstanceLock::TakeRaiseRequest() {
  if (m_fifoFd < 0) return false;
  bool any = false;
  char buffer[64];
  for (;;) {
    ssize_t got = read(m_fifoFd, buffer, sizeof(buffer));
    if (got > 0) {
      any = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    return any;
  }
}

void cInstanceLock::Release() {
  if (m_fifoFd >= 0) close(m_fifoFd);
  m_fifoFd = -1;
  // The lock file stays: removing it would let a third copy lock a new file
  // while a second still holds the old one.
  if (m_lockFd >= 0) close(m_lockFd);
  m_lockFd = -1;
}

}  // namespace platform
