#include "frontend/ProfileFiles.h"

#include <optional>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"

namespace {

constexpr uint32_t kProfileFrameHeader = 8;

std::optional<std::string> g_profileEngineFolder;
std::optional<std::string> g_saveSlotFolder;

// One byte of a file name as the encoder writes it: printable ASCII, or the
// lead and continuation bytes of UTF-8's two- and three-byte forms. With the
// count of continuation bytes still due, at most one reading of each number
// fits, so the walk never backtracks far.
bool DecodeNameBytes(const std::string& text, size_t at, int due, std::string& bytes) {
  if (at == text.size()) return due == 0;
  const bool negative = text[at] == '-';
  const size_t start = at + (negative ? 1 : 0);
  int value = 0;
  for (size_t end = start; end < text.size() && end < start + 3; ++end) {
    if (text[end] < '0' || text[end] > '9' || (end > start && text[start] == '0')) return false;
    value = value * 10 + (text[end] - '0');
    const int byte = negative ? 256 - value : value;
    int next;
    if (!negative && byte >= 32 && byte < 127 && due == 0)
      next = 0;
    else if (negative && byte >= 0x80 && byte < 0xC0 && due > 0)
      next = due - 1;
    else if (negative && byte >= 0xC2 && byte < 0xF0 && due == 0)
      next = byte < 0xE0 ? 1 : 2;
    else
      continue;
    bytes.push_back(static_cast<char>(byte));
    if (DecodeNameBytes(text, end + 1, next, bytes)) return true;
    bytes.pop_back();
  }
  return false;
}

bool IsPromptableName(const std::u16string& name) {
  if (name.empty() || name.front() <= 32 || name.back() <= 32) return false;
  for (char16_t unit : name)
    if (unit < 32 || unit == 0x7F) return false;
  return true;
}

}  // namespace

void WriteChecksummedBlock(const cMemoryStream& payload, cStream& out) {
  StreamWriteU32(out, payload.GetSize());
  StreamWriteU32(out, Adler32(payload.GetData(), payload.GetSize()));
  if (payload.GetSize()) out.Write(payload.GetData(), payload.GetSize());
}

bool ReadChecksummedBlock(cStream& in, cMemoryStream& payload) {
  payload.SetSize(0);
  uint32_t size = 0, checksum = 0;
  if (in.GetSize() < kProfileFrameHeader || !StreamReadU32(in, size) || !StreamReadU32(in, checksum))
    return false;
  if (size > in.GetBytesLeft()) return false;
  if (payload.GetCapacity() < size) payload.Reserve(size);
  payload.WriteFrom(in, static_cast<int32_t>(size));
  if (payload.GetSize() != size || Adler32(payload.GetData(), size) != checksum) return false;
  payload.Seek(0, cStream::soBegin);
  return true;
}

void BeginChecksummedBlock(cMemoryStream& frame) {
  frame.SetSize(0);
  StreamWriteU32(frame, 0);
  StreamWriteU32(frame, 0);
}

bool SaveChecksummedFile(const std::string& path, cMemoryStream& frame) {
  const uint32_t size = frame.GetSize() - kProfileFrameHeader;
  frame.Seek(0, cStream::soBegin);
  StreamWriteU32(frame, size);
  StreamWriteU32(frame, Adler32(frame.GetData() + kProfileFrameHeader, size));
  if (WriteFileSafely(path, frame.GetData(), frame.GetSize())) return true;
  DK_ERROR("Can not save profile file: %s", path.c_str());
  return false;
}

void PrepareProfileBuffer(cMemoryStream& buffer, uint32_t capacity) {
  buffer.SetSize(0);
  if (buffer.GetCapacity() < capacity) buffer.Reserve(capacity);
}

void KeepDamagedCopy(const std::string& path) {
  cFileStream file(path, 3, 2, 2);
  if (!file.IsOpen()) return;
  cMemoryStream bytes(file);
  const std::string copy = FreeNumberedPath(path + ".damaged");
  if (WriteFileSafely(copy, bytes.GetData(), bytes.GetSize()))
    DK_WARNING("Damaged file kept as %s", copy.c_str());
  else
    DK_ERROR("Can not keep the damaged file as %s", copy.c_str());
}

bool ProfileFileExists(const std::string& path) { return !cDirectoryListing(path).GetFiles().empty(); }

std::string MakeProfileFileName(const std::u16string& name, bool withExtension) {
  std::string utf8;
  WideToUtf8(name, utf8);
  std::string fileName;
  for (char byte : utf8) fileName += std::to_string(static_cast<int>(static_cast<signed char>(byte)));
  if (withExtension) fileName += ".profile";
  return fileName;
}

bool DecodeProfileFileName(const std::string& fileName, std::u16string& name) {
  std::string bytes;
  if (!DecodeNameBytes(fileName, 0, 0, bytes)) return false;
  Utf8ToWide(bytes, name);
  return IsPromptableName(name) && MakeProfileFileName(name, false) == fileName;
}

std::string GetProfilePath(const std::u16string& name, bool inSaveSlots) {
  return (inSaveSlots ? GetSaveSlotFolder() : GetProfileEngineFolder()) + MakeProfileFileName(name, true);
}

const std::string& GetProfileEngineFolder() {
  if (!g_profileEngineFolder) {
    std::string folder = GetApplicationConfig()->GetString("engine_directory");
    // Never the root folder: without a configured folder, the working folder.
    if (folder.empty()) {
      DK_WARNING("No engine_directory configured; profiles go to the working folder");
      folder = ".";
    }
    g_profileEngineFolder = folder + "/";
  }
  return *g_profileEngineFolder;
}

const std::string& GetSaveSlotFolder() {
  if (!g_saveSlotFolder) g_saveSlotFolder = GetCurrentFolder() + "/SaveSlots/";
  return *g_saveSlotFolder;
}

void ForgetProfileFolders() {
  g_profileEngineFolder.reset();
  g_saveSlotFolder.reset();
}
