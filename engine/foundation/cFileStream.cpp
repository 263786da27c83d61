/*
 * Wraps the platform file in a shared handle that stays null when opening fails, which is why the
 * operations test m_file first. cFileStream passes its calls on to such a cFile. ReadWholeFile
 * uses a stream to load a file into a string.
 */
#include "foundation/cFileStream.h"

#include <filesystem>

#include "foundation/Log.h"
#include "platform/cWin32File.h"

cFile::cFile(const std::string& path, int mode, int access, int share) {
  auto file = std::make_shared<cWin32File>(path, mode, access, share);
  if (!file->IsOpen()) {
    DK_ERROR("Could not open file: %s error: %x", path.c_str(), file->GetLastError());
    return;
  }
  m_file = std::move(file);
}

bool cFile::IsEof() const { return !m_file || m_file->IsEof(); }

uint32_t cFile::GetSize() const { return m_file ? m_file->GetSize() : 0; }

void cFile::SetSize(uint32_t size) {
  if (m_file) m_file->SetSize(size);
}

uint32_t cFile::Read(void* buffer, uint32_t count) {
  if (!m_file) return 0;
  const uint32_t got = m_file->Read(buffer, count);
  // Zero bytes alone can be the end of the file, so only an error code beside it is logged.
  if (got == 0 && m_file->GetLastError() != 0)
    DK_ERROR("file read failed with critical error: %d", m_file->GetLastError());
  return got;
}

uint32_t cFile::Write(const void* buffer, uint32_t count) {
  return m_file ? m_file->Write(buffer, count) : 0;
}

bool cFile::Sync() { return m_file && m_file->Sync(); }

uint32_t cFile::Seek(int32_t offset, int origin) {
  return m_file ? m_file->Seek(offset, origin) : 0;
}

cFileStream::cFileStream(const std::string& path, int mode, int access, int share)
    : m_file(path, mode, access, share) {}

bool ReadWholeFile(const std::string& path, std::string& text) {
  std::error_code error;
  // Tested first because cFile logs a failed open; the error_code overload reports a failed query
  // without throwing.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  cFileStream file(path, 3, 2, 1);
  if (!file.IsOpen()) return false;
  text.resize(file.GetSize());
  // An empty file succeeds without a read. After a short read the result is false, but text has
  // already been resized.
  return text.empty() || file.Read(text.data(), uint32_t(text.size())) == text.size();
}
