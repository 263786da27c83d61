#pragma once
// An open operating-system file. Opening codes:
//   mode   0 create or truncate, 1 create new (fails on anything at the
//          path, a link too), 2 open or create,
//          3 (or any other value) open existing;
//   access bits 2 read, 4 write (1, execute, is ignored);
//   share bits are accepted and ignored: POSIX has no mandatory sharing.
// Paths are UTF-8; '\' is taken as a folder separator. Errors are errno
// values, left for the caller to report.

#include <cstdint>
#include <string>

class cWin32File {
 public:
  cWin32File(const std::string& path, int mode, int access, int share);
  ~cWin32File();
  cWin32File(const cWin32File&) = delete;
  cWin32File& operator=(const cWin32File&) = delete;

  bool IsOpen() const { return m_handle >= 0; }
  // errno of the failed open or of the last failed read or write.
  int GetLastError() const { return m_error; }
  bool IsEof() const { return !IsOpen() || m_eof; }

  uint32_t GetSize() const;
  // Cuts or extends the file to size and leaves the file pointer there.
  bool SetSize(uint32_t size);
  // Bytes read; 0 at the end (sets the end-of-file flag) or on an error
  // (GetLastError tells which, and is 0 for the end).
  uint32_t Read(void* buffer, uint32_t count);
  uint32_t Write(const void* buffer, uint32_t count);
  // Origins 0 start, 1 current, 2 end. A failed seek keeps the position.
  uint32_t Seek(int32_t offset, int origin);
  // Flushes the written data to the disk (fsync).
  bool Sync();

 private:
  int m_handle = -1;
  bool m_eof = false;
  int m_error = 0;
};
