/*
 * Keeps the stream's bytes in one heap array that each object owns alone. Write and WriteFrom
 * enlarge it through SetSize, which calls Reallocate when the capacity is too small, while Read
 * and Seek only move the position. Assign and CopyFrom empty the object first and then fill a new
 * array of exactly the size needed. SetSize and Reserve pull the position back when the size
 * shrinks, because the unsigned subtractions in Read and Write would wrap if the position passed
 * the size.
 */
#include "foundation/cMemoryStream.h"

#include <algorithm>
#include <cstring>
#include <utility>

cMemoryStream::cMemoryStream(cStream& source) { Assign(source); }

cMemoryStream::cMemoryStream(const cMemoryStream& other) { CopyFrom(other); }

cMemoryStream& cMemoryStream::operator=(const cMemoryStream& other) {
  CopyFrom(other);
  return *this;
}

// The source is left empty with a null buffer, so its destructor frees nothing that now belongs
// here.
cMemoryStream::cMemoryStream(cMemoryStream&& other) noexcept
    : m_position(std::exchange(other.m_position, 0)),
      m_buffer(std::exchange(other.m_buffer, nullptr)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_size(std::exchange(other.m_size, 0)) {}

cMemoryStream& cMemoryStream::operator=(cMemoryStream&& other) noexcept {
  if (this != &other) {
    // After Clear this object is all null and zero, so the swaps hand the source a valid empty
    // state.
    Clear();
    std::swap(m_position, other.m_position);
    std::swap(m_buffer, other.m_buffer);
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_size, other.m_size);
  }
  return *this;
}

cMemoryStream::~cMemoryStream() { delete[] m_buffer; }

void cMemoryStream::Clear() {
  delete[] m_buffer;
  m_buffer = nullptr;
  m_position = m_capacity = m_size = 0;
}

// Replaces the buffer by one of exactly capacity bytes, keeping the content
// that fits. New bytes are left uninitialised: they are written before use.
void cMemoryStream::Reallocate(uint32_t capacity) {
  uint8_t* buffer = capacity ? new uint8_t[capacity] : nullptr;
  if (m_buffer && buffer) std::memcpy(buffer, m_buffer, std::min(m_size, capacity));
  delete[] m_buffer;
  m_buffer = buffer;
  m_capacity = capacity;
}

void cMemoryStream::SetSize(uint32_t size) {
  if (size > m_capacity) {
    // Grow by half so that a run of small writes costs amortised constant time.
    const uint64_t grown = uint64_t(m_capacity) + m_capacity / 2;
    // From a capacity of 100, a size of 101 gives 150 and a size of 400 gives 400. The 64-bit
    // arithmetic keeps the growth from wrapping before it is capped.
    Reallocate(static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(size, grown), UINT32_MAX)));
  }
  // Shrinking keeps the capacity, so the array is not moved.
  m_size = size;
  m_position = std::min(m_position, m_size);
}

void cMemoryStream::Reserve(uint32_t capacity) {
  if (capacity != m_capacity) Reallocate(capacity);
  m_size = std::min(m_size, capacity);
  m_position = std::min(m_position, m_size);
}

uint32_t cMemoryStream::Read(void* buffer, uint32_t count) {
  const uint32_t n = std::min(count, m_size - m_position);
  if (n) std::memcpy(buffer, m_buffer + m_position, n);
  m_position += n;
  return n;
}

uint32_t cMemoryStream::Write(const void* buffer, uint32_t count) {
  if (count == 0) return 0;
  const auto* source = static_cast<const uint8_t*>(buffer);
  // Comparing with the room left avoids a sum that could wrap; a write that fits inside the size
  // leaves the size alone.
  if (count > m_size - m_position) {
    if (uint64_t(m_position) + count > UINT32_MAX) return 0;
    // Bytes taken from this stream's own buffer must survive its growth.
    const bool own = m_buffer && source >= m_buffer && source < m_buffer + m_capacity;
    const size_t ownOffset = own ? source - m_buffer : 0;
    SetSize(m_position + count);
    if (own) source = m_buffer + ownOffset;
  }
  // Source and target can overlap when the bytes come from this buffer, which memcpy does not
  // allow.
  std::memmove(m_buffer + m_position, source, count);
  m_position += count;
  return count;
}

uint32_t cMemoryStream::Seek(int32_t offset, int origin) {
  int64_t target = offset;
  if (origin == soCurrent) target += m_position;
  else if (origin == soEnd) target += m_size;
  // Targets outside the content are clamped, not refused: with size 10, -20 from the end lands on
  // 0.
  m_position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, m_size));
  return m_position;
}

void cMemoryStream::WriteFrom(cStream& source, int32_t count) {
  if (count == 0 || &source == this) return;
  uint32_t amount;
  if (count == -1) {
    amount = source.GetSize();
    source.Seek(0, soBegin);
  } else {
    amount = std::min(static_cast<uint32_t>(count), source.GetBytesLeft());
  }
  if (amount == 0 || uint64_t(m_position) + amount > UINT32_MAX) return;
  // With size 10, position 8 and amount 6, the size first becomes 14; if the source yields 1 byte,
  // it returns to max(10, 9) = 10.
  const uint32_t oldSize = m_size;
  const uint32_t end = m_position + amount;
  if (end > m_size) SetSize(end);
  // Straight into the buffer, no intermediate copy.
  const uint32_t got = source.Read(m_buffer + m_position, amount);
  // A short source must not leave unwritten bytes inside the size.
  if (got < amount && end > oldSize) m_size = std::max(oldSize, m_position + got);
  m_position += got;
}

void cMemoryStream::Assign(cStream& source) {
  if (&source == this) return;
  const uint32_t size = source.GetSize();
  if (size == 0) {
    Clear();
    return;
  }
  // Emptying first keeps Reallocate from copying old content that is about to be replaced.
  Clear();
  Reallocate(size);
  source.Seek(0, soBegin);
  m_size = source.Read(m_buffer, size);
  m_position = 0;
}

void cMemoryStream::CopyFrom(const cMemoryStream& other) {
  if (&other == this) return;
  if (other.m_size == 0) {
    Clear();
    return;
  }
  Clear();
  Reallocate(other.m_size);
  std::memcpy(m_buffer, other.m_buffer, other.m_size);
  m_size = other.m_size;
  m_position = other.m_position;
}
