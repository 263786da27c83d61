/*
 * Maps numeric open codes onto one POSIX descriptor and reports failures as errno values. The
 * constructor keeps either a descriptor or the error, and the size, transfer, seek and sync
 * methods give 0 or false without a descriptor. Transfers and seeks share the kernel's file
 * position. Read raises the end-of-file flag, and only Write and Seek lower it.
 */
#include "platform/cWin32File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

int OpenFlags(int mode, int access) {
  int flags = O_CLOEXEC;
  const bool read = access & 2, write = access & 4;
  // Access 6 holds bits 2 and 4 and gives O_RDWR; 4 alone gives O_WRONLY; a value with neither bit
  // still opens for reading.
  if (read && write) flags |= O_RDWR;
  else if (write) flags |= O_WRONLY;
  else flags |= O_RDONLY;
  switch (mode) {
    case 0: flags |= O_CREAT | O_TRUNC; break;
    case 1: flags |= O_CREAT | O_EXCL | O_NOFOLLOW; break;
    case 2: flags |= O_CREAT; break;
    default: break;
  }
  return flags;
}

// Largest single transfer; the kernel caps one call below 2 GiB anyway.
constexpr uint32_t kMaxTransfer = 0x40000000;

}  // namespace

cWin32File::cWin32File(const std::string& path, int mode, int access, int share) {
  std::string native = path;
  std::replace(native.begin(), native.end(), '\\', '/');
  // A signal can interrupt open, which is no real failure, so it is tried again.
  do {
    m_handle = ::open(native.c_str(), OpenFlags(mode, access), 0644);
  } while (m_handle < 0 && errno == EINTR);
  if (m_handle < 0) m_error = errno;
}

cWin32File::~cWin32File() {
  if (m_handle >= 0) ::close(m_handle);
}

uint32_t cWin32File::GetSize() const {
  struct stat info;
  if (m_handle < 0 || ::fstat(m_handle, &info) != 0) return 0;
  return static_cast<uint32_t>(info.st_size);
}

bool cWin32File::SetSize(uint32_t size) {
  if (m_handle < 0) return false;
  if (::ftruncate(m_handle, static_cast<off_t>(size)) != 0) {
    m_error = errno;
    return false;
  }
  // ftruncate leaves the file position alone, so it is moved here.
  return ::lseek(m_handle, static_cast<off_t>(size), SEEK_SET) >= 0;
}

uint32_t cWin32File::Read(void* buffer, uint32_t count) {
  if (m_handle < 0) return 0;
  // Every read, one of 0 bytes too, replaces the last error: a read of
  // nothing is an end of file, never an earlier write's failure.
  m_error = 0;
  if (count == 0) {
    m_eof = true;
    return 0;
  }
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(m_handle, out + done, std::min(count - done, kMaxTransfer));
    if (got < 0) {
      if (errno == EINTR) continue;
      m_error = errno;
      return 0;
    }
    if (got == 0) break;
    done += static_cast<uint32_t>(got);
  }
  // A short read is not yet the end: with 30 bytes left, a request for 100 returns 30, and the
  // next Read gets 0 and sets the flag.
  if (done == 0) m_eof = true;
  return done;
}

uint32_t cWin32File::Write(const void* buffer, uint32_t count) {
  if (m_handle < 0) return 0;
  m_eof = false;
  const auto* in = static_cast<const uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < count) {
    const ssize_t put = ::write(m_handle, in + done, std::min(count - done, kMaxTransfer));
    if (put < 0) {
      if (errno == EINTR) continue;
      m_error = errno;
      return 0;
    }
    done += static_cast<uint32_t>(put);
  }
  return done;
}

bool cWin32File::Sync() {
  if (m_handle < 0) return false;
  if (::fsync(m_handle) == 0) return true;
  m_error = errno;
  return false;
}

uint32_t cWin32File::Seek(int32_t offset, int origin) {
  if (m_handle < 0) return 0;
  m_eof = false;
  const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
  off_t position = ::lseek(m_handle, static_cast<off_t>(offset), whence);
  // A failed lseek moves nothing, so this asks for the unchanged position: at 10, an offset of -20
  // from origin 1 returns 10.
  if (position < 0) position = ::lseek(m_handle, 0, SEEK_CUR);
  return static_cast<uint32_t>(position);
}
