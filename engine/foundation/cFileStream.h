#pragma once
// File streams. cFile is a shared reference to an open platform file: copies
// share it and the last one closes it. A cFile whose opening failed is empty
// and every operation on it returns 0 or false.

#include <memory>
#include <string>

#include "foundation/cStream.h"

class cWin32File;

class cFile {
 public:
  cFile() = default;
  // Mode, access and share as in platform/cWin32File.h. A failure logs
  // "Could not open file: ... error: ..." and leaves the cFile empty.
  cFile(const std::string& path, int mode, int access, int share);

  bool IsOpen() const { return m_file != nullptr; }
  bool IsEof() const;
  uint32_t GetSize() const;
  void SetSize(uint32_t size);
  uint32_t Read(void* buffer, uint32_t count);
  uint32_t Write(const void* buffer, uint32_t count);
  uint32_t Seek(int32_t offset, int origin);
  // Flushes the written data to the disk; false when that fails.
  bool Sync();

 private:
  std::shared_ptr<cWin32File> m_file;
};

class cFileStream : public cStream {
 public:
  // Typical calls: (3, 2, 2) read an existing file, (0, 6, 2) create or
  // truncate for writing, (2, 6, 2) write a file that may exist. The stream
  // exists even when the file could not be opened; it is then empty.
  cFileStream(const std::string& path, int mode, int access, int share);
  explicit cFileStream(const cFile& file) : m_file(file) {}

  bool IsOpen() const { return m_file.IsOpen(); }
  const cFile& GetFile() const { return m_file; }

  bool IsEof() const override { return m_file.IsEof(); }
  uint32_t GetSize() const override { return m_file.GetSize(); }
  void SetSize(uint32_t size) override { m_file.SetSize(size); }
  uint32_t Read(void* buffer, uint32_t count) override { return m_file.Read(buffer, count); }
  uint32_t Write(const void* buffer, uint32_t count) override { return m_file.Write(buffer, count); }
  uint32_t Seek(int32_t offset, int origin) override { return m_file.Seek(offset, origin); }
  bool Sync() { return m_file.Sync(); }

 private:
  cFile m_file;
};

// The whole of an existing regular file, opened read-only; false (nothing
// logged) when it is missing or cannot be read.
bool ReadWholeFile(const std::string& path, std::string& text);
