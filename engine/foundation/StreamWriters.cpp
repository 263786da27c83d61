/*
 * Writes integer vectors as a count and one memory block, and reads integers and floats back from
 * little-endian bytes. The integer reader fills its output only after the whole block has arrived,
 * so a failure leaves the vector empty.
 */
#include "foundation/StreamWriters.h"

#include <cstdint>
#include <cstring>

#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"

static_assert(sizeof(int) == 4, "saved integer vectors hold 4-byte elements");

void StreamWriteIntVector(cStream& stream, const std::vector<int>& vector) {
  const auto count = static_cast<uint32_t>(vector.size());
  stream.WriteUInt32(&count);
  if (count) stream.Write(vector.data(), count * 4u);
}

bool StreamReadIntVector(cStream& stream, std::vector<int>& vector) {
  vector.clear();
  uint32_t count = 0;
  if (!StreamReadU32(stream, count) || count > stream.GetBytesLeft() / 4u) return false;
  if (count == 0) return true;
  std::vector<uint8_t> bytes(count * 4u);
  if (stream.Read(bytes.data(), count * 4u) != count * 4u) return false;
  vector.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* b = &bytes[i * 4u];
    // Joined by shifts, so the result is the same on any host: FE FF FF FF gives 0xFFFFFFFE, which
    // is -2.
    const uint32_t bits = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    vector[i] = static_cast<int>(bits);
  }
  return true;
}

bool StreamReadFloat(cStream& stream, float& value) {
  uint32_t bits = 0;
  const bool ok = StreamReadU32(stream, bits);
  std::memcpy(&value, &bits, sizeof value);
  return ok;
}
