/*
 * Stores and finds the players' files. A save starts a frame with BeginChecksummedBlock, appends
 * the payload and ends with SaveChecksummedFile; a load goes through ReadChecksummedFile, which
 * checks the frame before reporting success. File names are a reversible numeric spelling of the
 * player's name. The two folders and the set of paths that must not be overwritten are shared,
 * unlocked state, held until ForgetProfileFolders clears them.
 */
#include "frontend/ProfileFiles.h"

#include <optional>
#include <set>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/StreamStrings.h"
#include "foundation/TextEncoding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cMemoryStream.h"

namespace {

constexpr uint32_t kProfileFrameHeader = 8;

std::optional<std::string> g_profileEngineFolder;
std::optional<std::string> g_saveSlotFolder;
std::set<std::string> g_keptInPlace;

// One byte of a file name as the encoder writes it: printable ASCII, or the
// lead and continuation bytes of UTF-8's two- and three-byte forms. With the
// count of continuation bytes still due, at most one reading of each number
// fits, so the walk never backtracks far.
bool DecodeNameBytes(const std::string& text, size_t at, int due, std::string& bytes) {
  // The text may end only between characters: a lead byte still waiting for its continuation makes
  // the name invalid.
  if (at == text.size()) return due == 0;
  const bool negative = text[at] == '-';
  const size_t start = at + (negative ? 1 : 0);
  int value = 0;
  // Tries one, two, then three digits. In "6511011097" the 6 fits nothing and 65 is "A"; then 1
  // and 11 fail and 110 is "n". In "-61-87", 256 - 61 = 0xC3 is a lead byte with one byte due, and
  // 256 - 87 = 0xA9 completes it.
  for (size_t end = start; end < text.size() && end < start + 3; ++end) {
    // A number of several digits cannot start with 0, as std::to_string never writes one that way.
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
    // Takes back the byte of the failed reading, so a longer number starts from the same prefix.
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
  // An empty payload still gets its header, so it reads back as a valid block of size 0.
  if (payload.GetSize()) out.Write(payload.GetData(), payload.GetSize());
}

bool ReadChecksummedBlock(cStream& in, cMemoryStream& payload) {
  payload.SetSize(0);
  uint32_t size = 0, checksum = 0;
  if (in.GetSize() < kProfileFrameHeader || !StreamReadU32(in, size) || !StreamReadU32(in, checksum))
    return false;
  // Compared before anything is reserved, so a damaged size field cannot cause a huge allocation.
  if (size > in.GetBytesLeft()) return false;
  if (payload.GetCapacity() < size) payload.Reserve(size);
  payload.WriteFrom(in, static_cast<int32_t>(size));
  if (payload.GetSize() != size || Adler32(payload.GetData(), size) != checksum) return false;
  // Writing left the position at the end; callers read from the start.
  payload.Seek(0, cStream::soBegin);
  return true;
}

void BeginChecksummedBlock(cMemoryStream& frame) {
  frame.SetSize(0);
  // Placeholders for the size and the checksum, which are known only once the payload is complete.
  StreamWriteU32(frame, 0);
  StreamWriteU32(frame, 0);
}

bool SaveChecksummedFile(const std::string& path, cMemoryStream& frame) {
  // Player files live under an absolute folder; a relative path means there
  // was none, and the working folder must not take the player's files.
  if (path.empty() || path[0] != '/') {
    DK_ERROR("Can not save profile file %s: no folder for the player's files", path.c_str());
    return false;
  }
  if (IsKeptInPlace(path)) {
    DK_ERROR("Not saved over %s: it holds a player's data that could not be set aside", path.c_str());
    return false;
  }
  // The frame must come from BeginChecksummedBlock: with under 8 bytes this unsigned subtraction
  // would wrap. A 108-byte frame stores size 100 and the checksum of its last 100 bytes.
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
  // Reserves only to grow, so a buffer that was once large keeps its memory.
  if (buffer.GetCapacity() < capacity) buffer.Reserve(capacity);
}

bool ReadChecksummedFile(const std::string& path, const char* what, cMemoryStream& payload, eFileState& state,
                         std::vector<uint8_t>* raw) {
  std::vector<uint8_t> bytes;
  std::string reason;
  state = ReadPlayerFile(path, bytes, reason);
  if (state == eFileState::kFolder || state == eFileState::kUnreadable)
    DK_ERROR("Can not read %s%s: %s", what, path.c_str(), reason.c_str());
  cMemoryStream frame;
  if (!bytes.empty()) frame.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  frame.Seek(0, cStream::soBegin);
  // `payload` is touched only when a regular file was read; in the other states it keeps its
  // former content, so check the result first.
  const bool framed = state == eFileState::kFile && ReadChecksummedBlock(frame, payload);
  // Moved only now, after the frame has taken its copy of the bytes. `raw` is filled even when the
  // frame does not check.
  if (raw) *raw = std::move(bytes);
  return framed;
}

bool SetPlayerFileAside(const std::string& path, const char* suffix) {
  if (!SetFileAside(path, suffix).empty()) return true;
  // SaveChecksummedFile looks the path up in this set by exact text, so both must be given the
  // same spelling.
  g_keptInPlace.insert(path);
  DK_ERROR("%s stays where it is; nothing is saved over it in this run", path.c_str());
  return false;
}

bool IsKeptInPlace(const std::string& path) { return g_keptInPlace.count(path) > 0; }

bool ProfileFileExists(const std::string& path) { return !cDirectoryListing(path).GetFiles().empty(); }

std::string MakeProfileFileName(const std::u16string& name, bool withExtension) {
  std::string utf8;
  WideToUtf8(name, utf8);
  std::string fileName;
  // The cast gives bytes from 0x80 up a minus sign even where plain char is unsigned: 0xC3 becomes
  // -61. The decoder relies on that sign.
  for (char byte : utf8) fileName += std::to_string(static_cast<int>(static_cast<signed char>(byte)));
  if (withExtension) fileName += ".profile";
  return fileName;
}

bool DecodeProfileFileName(const std::string& fileName, std::u16string& name) {
  std::string bytes;
  if (!DecodeNameBytes(fileName, 0, 0, bytes)) return false;
  Utf8ToWide(bytes, name);
  // The walk above checks only the pattern of lead and continuation bytes. Encoding the name again
  // rejects any spelling that the encoder itself would not produce.
  return IsPromptableName(name) && MakeProfileFileName(name, false) == fileName;
}

std::string GetProfilePath(const std::u16string& name, bool inSaveSlots) {
  // Without an engine folder this is a bare file name, which SaveChecksummedFile refuses because
  // it does not start with "/".
  return (inSaveSlots ? GetSaveSlotFolder() : GetProfileEngineFolder()) + MakeProfileFileName(name, true);
}

const std::string& GetProfileEngineFolder() {
  if (!g_profileEngineFolder) {
    std::string folder = GetApplicationConfig()->GetString("engine_directory");
    // Never the root folder, nor the working folder in its place: that may
    // be the game's own data, and the players would be hidden there.
    if (folder.empty()) DK_ERROR("No folder for the player's files: they are neither read nor saved");
    // The empty result is kept too, so the error above is logged once and not at every call.
    g_profileEngineFolder = folder.empty() ? folder : folder + "/";
  }
  return *g_profileEngineFolder;
}

const std::string& GetSaveSlotFolder() {
  if (!g_saveSlotFolder) g_saveSlotFolder = GetCurrentFolder() + "/SaveSlots/";
  return *g_saveSlotFolder;
}

// References returned earlier by the two folder getters become invalid here.
void ForgetProfileFolders() {
  g_keptInPlace.clear();
  g_profileEngineFolder.reset();
  g_saveSlotFolder.reset();
}
