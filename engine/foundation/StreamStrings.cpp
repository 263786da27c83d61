/*
 * Writes and reads length-prefixed texts, text collections and flags on a cStream, with the counts
 * passing through the two u32 functions. Bytes are built and joined by shifts, so the layout does
 * not depend on the host's byte order. A failed read does not rewind the stream, and a collection
 * that fails partway keeps what was read so far.
 */
#include "foundation/StreamStrings.h"

#include <algorithm>

#include "foundation/cStream.h"

bool BigEndianSwitch = false;

// Moves each byte to its mirrored place: 0x11223344 gives 0x11, 0x2200, 0x330000 and 0x44000000,
// which join as 0x44332211.
uint32_t ByteSwap32(uint32_t value) {
  return (value >> 24) | ((value >> 8) & 0xff00u) | ((value << 8) & 0xff0000u) | (value << 24);
}

void StreamWriteU32(cStream& stream, uint32_t value) {
  if (BigEndianSwitch) value = ByteSwap32(value);
  const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                            uint8_t(value >> 24)};
  stream.Write(bytes, 4);
}

bool StreamReadU32(cStream& stream, uint32_t& value) {
  uint8_t bytes[4] = {};
  const bool ok = stream.Read(bytes, 4) == 4;
  value = ok ? uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                   uint32_t(bytes[3]) << 24
             : 0;
  return ok;
}

void StreamWriteString(cStream& stream, const std::string& text) {
  const auto length = static_cast<uint32_t>(text.size());
  StreamWriteU32(stream, length);
  if (length) stream.Write(text.data(), length);
}

bool StreamReadString(cStream& stream, std::string& text) {
  uint32_t length = 0;
  // The length comes from the data, so it is checked before resize; otherwise a damaged prefix
  // could ask for up to 4 GB.
  if (!StreamReadU32(stream, length) || length > stream.GetBytesLeft()) {
    text.clear();
    return false;
  }
  text.resize(length);
  if (length == 0) return true;
  const uint32_t got = stream.Read(text.data(), length);
  if (got == length) return true;
  // A short read keeps the bytes that arrived and drops the zero padding added by the resize
  // above.
  text.resize(got);
  return false;
}

namespace {

// Every stored text takes at least its 4 length bytes, so a count above a
// quarter of what is left cannot be genuine.
bool ReadCount(cStream& stream, uint32_t& count) {
  // Dividing the bytes left avoids the 32-bit wrap that count * 4 could have. With 10 bytes left,
  // at most 2 texts are accepted.
  return StreamReadU32(stream, count) && count <= stream.GetBytesLeft() / 4;
}

}  // namespace

void StreamWriteStringList(cStream& stream, const std::list<std::string>& list) {
  StreamWriteU32(stream, static_cast<uint32_t>(list.size()));
  for (const std::string& text : list) StreamWriteString(stream, text);
}

bool StreamReadStringList(cStream& stream, std::list<std::string>& list) {
  list.clear();
  uint32_t count = 0;
  if (!ReadCount(stream, count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    list.emplace_back();
    if (!StreamReadString(stream, list.back())) return false;
  }
  return true;
}

void StreamWriteStringVector(cStream& stream, const std::vector<std::string>& vector) {
  StreamWriteU32(stream, static_cast<uint32_t>(vector.size()));
  for (const std::string& text : vector) StreamWriteString(stream, text);
}

bool StreamReadStringVector(cStream& stream, std::vector<std::string>& vector) {
  uint32_t count = 0;
  if (!ReadCount(stream, count)) {
    vector.clear();
    return false;
  }
  // Existing strings are kept and overwritten in turn. If a text fails, the vector already has its
  // full stored size, and the elements after the failed one hold their earlier text or are empty.
  vector.resize(count);
  for (std::string& text : vector)
    if (!StreamReadString(stream, text)) return false;
  return true;
}

void StreamWriteWString(cStream& stream, const std::u16string& text) {
  StreamWriteU32(stream, static_cast<uint32_t>(text.size()));
  if (text.empty()) return;
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    // Low byte first, whatever the host order: the unit 0x0416 is stored as 16 04.
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool StreamReadWString(cStream& stream, std::u16string& text) {
  text.clear();
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / 2) return false;
  std::string bytes(size_t(count) * 2, '\0');
  if (count && stream.Read(bytes.data(), count * 2) != count * 2) return false;
  // Sized only once all the bytes have arrived, so a short read leaves the text empty rather than
  // partly filled.
  text.resize(count);
  for (uint32_t i = 0; i < count; ++i)
    text[i] = static_cast<char16_t>(uint8_t(bytes[2 * i]) | uint8_t(bytes[2 * i + 1]) << 8);
  return true;
}

void StreamWriteBool(cStream& stream, bool value) {
  const uint8_t byte = value ? 1 : 0;
  stream.Write(&byte, 1);
}

void StreamReadBool(cStream& stream, bool& value) {
  uint8_t byte = 0;
  stream.Read(&byte, 1);
  value = byte != 0;
}

bool RemoveFromStringVector(std::vector<std::string>& vector, const std::string& text) {
  const auto it = std::find(vector.begin(), vector.end(), text);
  if (it == vector.end()) return false;
  vector.erase(it);
  return true;
}
