/*
 * Keeps 16-bit indices in CPU memory and sends the changed span to a device buffer. Lock and
 * Unlock record which indices were touched, and SetCurrent uploads that span before it binds the
 * buffer; Unlock uploads at once when the buffer is already bound. The device buffer is made on
 * the first upload and dropped on a capacity change or a lost device.
 */
#include "graphics/cDirectXIndexBuffer.h"

#include <algorithm>
#include <cstring>

#include "foundation/Log.h"
#include "graphics/cGraphics.h"

using namespace platform;

cDirectXIndexBuffer::~cDirectXIndexBuffer() {
  if (IsCurrent()) ForgetCurrent();
  if (m_dynamic) cDeviceResourceList::Remove(this);
  ReleaseDeviceBuffer();
}

void cDirectXIndexBuffer::ReleaseDeviceBuffer() {
  if (IsCurrent()) ForgetCurrent();
  if (m_handle != 0 && cGraphics::Device()) cGraphics::Device()->ReleaseIndexBuffer(m_handle);
  m_handle = 0;
  m_dirtyFrom = m_dirtyTo = 0;
}

void cDirectXIndexBuffer::SetCapacity(uint32_t n) {
  if (n == m_capacity) return;
  m_capacity = n;
  ReleaseDeviceBuffer();
  m_data.assign(n, 0);
}

void cDirectXIndexBuffer::Resize(uint32_t n) {
  if (n == m_count) return;
  // Growth leaves about a tenth spare: 100 indices ask for a capacity of 112. SetCapacity zeroes
  // the data, so indices written before the growth are gone.
  if (m_capacity < n) SetCapacity(n + n / 10 + 2);
  m_count = n;
}

uint16_t* cDirectXIndexBuffer::Lock(uint32_t first, uint32_t count, uint32_t flags) {
  if (first >= m_count) return nullptr;
  uint32_t n = count == 0 ? m_count - first : std::min(count, m_count - first);
  if (n == 0) return nullptr;
  // The count is not limited by the capacity; a range past it cannot lock.
  if (m_data.size() < size_t(first) + n) {
    DK_LOG("index buffer lock failed");
    return nullptr;
  }
  // Bit 0 of flags makes the lock read-only: its span stays empty, so Unlock adds nothing to
  // upload.
  bool readOnly = (flags & 1) != 0;
  m_lockFrom = readOnly ? 0 : first;
  m_lockTo = readOnly ? 0 : first + n;
  return m_data.data() + first;
}

void cDirectXIndexBuffer::Unlock() {
  if (m_lockTo > m_lockFrom) {
    bool any = m_dirtyTo > m_dirtyFrom;
    // Two spans merge into one that covers both: 0 to 10 and 50 to 60 become 0 to 60.
    m_dirtyFrom = any ? std::min(m_dirtyFrom, m_lockFrom) : m_lockFrom;
    m_dirtyTo = any ? std::max(m_dirtyTo, m_lockTo) : m_lockTo;
  }
  m_lockFrom = m_lockTo = 0;
  if (IsCurrent()) Upload();
}

void cDirectXIndexBuffer::Assign(const uint16_t* data, uint32_t n) {
  m_count = 0;
  SetCapacity(n);
  m_count = n;
  if (n == 0) return;
  uint16_t* p = Lock(0, n, 0);
  if (p == nullptr) return;
  std::memcpy(p, data, size_t(n) * 2);
  Unlock();
}

void cDirectXIndexBuffer::Upload() {
  cRenderDevice* d = cGraphics::Device();
  if (d == nullptr || m_capacity == 0) return;
  if (m_handle == 0) {
    m_handle = d->CreateIndexBuffer(m_capacity * 2, m_dynamic);
    // The dirty span is kept here, so a later upload can try again.
    if (m_handle == 0) return;
  }
  if (m_dirtyTo > m_dirtyFrom)
    d->UpdateIndexBuffer(m_handle, m_dirtyFrom * 2, m_data.data() + m_dirtyFrom, (m_dirtyTo - m_dirtyFrom) * 2);
  m_dirtyFrom = m_dirtyTo = 0;
}

void cDirectXIndexBuffer::SetCurrent() {
  if (IsCurrent()) return;
  cRenderDevice* d = cGraphics::Device();
  if (d == nullptr) return;
  Upload();
  s_current.store(this, std::memory_order_relaxed);
  d->SetIndices(m_handle);
}

void cDirectXIndexBuffer::OnLostDevice() { ReleaseDeviceBuffer(); }

void cDirectXIndexBuffer::OnResetDevice() { std::fill(m_data.begin(), m_data.end(), 0); }
