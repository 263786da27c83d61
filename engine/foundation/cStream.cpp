/*
 * Builds bulk reading, stream-to-stream copying and number writing on the virtual GetSize, Seek,
 * Read and Write that each stream type supplies.
 */
#include "foundation/cStream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/StreamStrings.h"

namespace {
constexpr uint32_t kCopyBufferSize = 1048576;
}

std::unique_ptr<uint8_t[]> cStream::ReadAll() {
  const uint32_t size = GetSize();
  std::unique_ptr<uint8_t[]> data(new uint8_t[size]);
  Seek(0, soBegin);
  Read(data.get(), size);
  return data;
}

uint32_t cStream::GetBytesLeft() {
  const uint32_t size = GetSize();
  const uint32_t position = GetPosition();
  // A position at or past the end yields 0 instead of a wrapped difference.
  return position < size ? size - position : 0;
}

void cStream::WriteFrom(cStream& source, int32_t count) {
  if (count == 0 || &source == this) return;
  uint32_t amount;
  if (count == -1) {
    amount = source.GetSize();
    source.Seek(0, soBegin);
  } else {
    // A negative count other than -1 becomes a huge unsigned value, so everything left is copied.
    amount = std::min(static_cast<uint32_t>(count), source.GetBytesLeft());
  }
  if (amount == 0) return;
  std::vector<uint8_t> buffer(std::min(amount, kCopyBufferSize));
  while (amount > 0) {
    // With full reads, 2500000 bytes pass as 1048576, 1048576 and 402848.
    const uint32_t want = std::min<uint32_t>(amount, buffer.size());
    const uint32_t got = source.Read(buffer.data(), want);
    // A source that ends early would otherwise loop forever.
    if (got == 0) break;
    Write(buffer.data(), got);
    amount -= got;
  }
}

void cStream::WriteUInt32(const uint32_t* value) { StreamWriteU32(*this, *value); }

void cStream::WriteUInt32(const int32_t* value) { StreamWriteU32(*this, static_cast<uint32_t>(*value)); }

void cStream::WriteUInt32(const float* value) {
  uint32_t bits;
  // Copies the float's bit pattern; a cast would convert the number.
  std::memcpy(&bits, value, sizeof bits);
  StreamWriteU32(*this, bits);
}

void cStream::WriteInt(int32_t value) { WriteUInt32(&value); }
