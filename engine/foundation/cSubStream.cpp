/*
 * Maps reads at a window's own position onto the parent stream, shifted by the window's offset.
 */
#include "foundation/cSubStream.h"

#include <algorithm>

cSubStream::cSubStream(cStream& parent, uint32_t offset, uint32_t size)
    : m_offset(offset), m_size(size), m_parent(&parent) {}

uint32_t cSubStream::Read(void* buffer, uint32_t count) {
  // Size 10, position 8 and count 5 leave 2, so parent bytes behind the window stay out of reach.
  count = std::min(count, m_size - m_position);
  if (count == 0) return 0;
  m_parent->Seek(static_cast<int32_t>(m_offset + m_position), soBegin);
  const uint32_t got = m_parent->Read(buffer, count);
  // Advances by what the parent delivered, which may be less.
  m_position += got;
  return got;
}

uint32_t cSubStream::Seek(int32_t offset, int origin) {
  int64_t target = offset;
  if (origin == soCurrent) target += m_position;
  else if (origin == soEnd) target += m_size;
  m_position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, m_size));
  return m_position;
}
