/*
 * Keeps vertices in CPU memory and mirrors them to a device buffer that is created only when first
 * needed. Lock records the byte range being written, Unlock merges it into a pending range, and
 * Upload sends that range to the device, either from Bind or straight from Unlock when the buffer
 * is already bound. Changes of format, capacity or dynamic state discard the storage or its
 * contents, so vertices must be written again afterwards.
 */
#include "graphics/cDirectXVertexBuffer.h"

#include <algorithm>
#include <cstring>

#include "foundation/Log.h"
#include "graphics/cGraphics.h"

using namespace platform;

cDirectXVertexBuffer::~cDirectXVertexBuffer() {
  if (IsCurrent()) ForgetCurrent();
  if (m_dynamic) cDeviceResourceList::Remove(this);
  ReleaseDeviceBuffer();
}

void cDirectXVertexBuffer::Init(int32_t format, const sVertexElement* elements, uint32_t elementCount) {
  SetFormat(format, elements, elementCount);
}

void cDirectXVertexBuffer::SetFormat(int32_t format, const sVertexElement* elements, uint32_t elementCount) {
  if (format == m_format) return;
  m_declaration.reset();
  if (format == -1) {
    m_declaration = std::make_shared<cVertexDeclaration>(elements, elementCount);
    m_stride = m_declaration->GetStride();
  } else {
    m_stride = uint32_t(DecodeFvf(uint32_t(format)).stride);
  }
  m_format = format;
  // Stored bytes are laid out by the old stride, so they go; zero capacity makes the next Assign
  // allocate with the new one.
  if (m_capacity > 0) DropBuffer();
}

void cDirectXVertexBuffer::CopyFormat(const cDirectXVertexBuffer& other) {
  m_format = other.m_format;
  m_stride = other.m_stride;
  m_declaration = other.m_declaration;
  DropBuffer();
}

void cDirectXVertexBuffer::DropBuffer() {
  ReleaseDeviceBuffer();
  m_data.clear();
  m_data.shrink_to_fit();
  m_capacity = m_count = 0;
  m_hasStorage = false;
}

void cDirectXVertexBuffer::ReleaseDeviceBuffer() {
  // A released buffer must not stay current, or Bind would return early and never set the new
  // handle as stream.
  if (IsCurrent()) ForgetCurrent();
  if (m_handle != 0 && cGraphics::Device()) cGraphics::Device()->ReleaseVertexBuffer(m_handle);
  m_handle = 0;
  m_dirtyFrom = m_dirtyTo = 0;
}

void cDirectXVertexBuffer::SetCapacity(uint32_t n) {
  if (n == m_capacity) return;
  m_capacity = n;
  ReleaseDeviceBuffer();
  m_count = std::min(m_count, n);
  // The old contents are not kept, as with a new device buffer.
  m_data.assign(size_t(n) * m_stride, 0);
  m_hasStorage = n > 0;
}

void cDirectXVertexBuffer::Resize(uint32_t n) {
  if (n == m_count) return;
  // A tenth plus two spare vertices limit reallocation: n = 100 gives a capacity of 112. Growing
  // zeroes the existing vertices too.
  if (m_capacity < n) SetCapacity(n + n / 10 + 2);
  m_count = n;
}

void cDirectXVertexBuffer::SetDynamic(bool on) {
  if (on == m_dynamic) return;
  m_dynamic = on;
  if (on) cDeviceResourceList::Add(this);
  else cDeviceResourceList::Remove(this);
  DropBuffer();
}

void* cDirectXVertexBuffer::Lock(uint32_t first, uint32_t count, uint32_t flags) {
  if (first >= m_count) return nullptr;
  // A zero count means up to the last vertex, and longer requests are clipped: with 100 in use,
  // first 90 and count 20 give 10.
  uint32_t n = count == 0 ? m_count - first : std::min(count, m_count - first);
  if (n == 0) return nullptr;
  m_lastLock = (flags & kLockReadOnly) ? dlReadOnly : ((flags & kLockDiscard) && m_dynamic) ? dlDiscard : dlNone;
  const bool failing = s_failingLocks > 0;
  if (failing) --s_failingLocks;
  if (failing || !m_hasStorage || m_data.size() < size_t(first + n) * m_stride) {
    DK_LOG("vertex buffer lock failed");
    return nullptr;
  }
  m_lockFrom = first * m_stride;
  m_lockTo = (first + n) * m_stride;
  // An empty range keeps Unlock from marking bytes that were only read.
  if (m_lastLock == dlReadOnly) m_lockFrom = m_lockTo = 0;
  return m_data.data() + size_t(first) * m_stride;
}

void cDirectXVertexBuffer::Unlock() {
  if (m_lockTo > m_lockFrom) {
    if (m_dirtyTo > m_dirtyFrom) {
      // One range covers all pending writes, gaps included: bytes 0-64 and 256-320 become 0-320.
      m_dirtyFrom = std::min(m_dirtyFrom, m_lockFrom);
      m_dirtyTo = std::max(m_dirtyTo, m_lockTo);
    } else {
      m_dirtyFrom = m_lockFrom;
      m_dirtyTo = m_lockTo;
    }
  }
  m_lockFrom = m_lockTo = 0;
  // A bound buffer is on the main thread: refresh the device copy now.
  if (IsCurrent()) Upload();
}

void cDirectXVertexBuffer::Assign(const void* data, uint32_t n) {
  // Cleared even when n is 0 or the lock then fails.
  m_contentLost = false;
  m_count = 0;
  if (n == 0) return;
  if (m_capacity < n) SetCapacity(n + n / 10 + 2);
  m_count = n;
  void* p = Lock(0, n, kLockDiscard);
  if (p == nullptr) return;
  std::memcpy(p, data, size_t(n) * m_stride);
  Unlock();
}

uint32_t cDirectXVertexBuffer::DeviceFvf() const {
  if (m_format != -1) return uint32_t(m_format);
  return m_declaration ? m_declaration->ToFvf() : 0;
}

void cDirectXVertexBuffer::Upload() {
  cRenderDevice* d = cGraphics::Device();
  if (d == nullptr || !m_hasStorage) return;
  if (m_handle == 0) {
    // Sized for the full capacity, so Resize within it keeps the same device buffer.
    m_handle = d->CreateVertexBuffer(uint32_t(m_data.size()), m_dynamic);
    if (m_handle == 0) return;
  }
  if (m_dirtyTo > m_dirtyFrom) d->UpdateVertexBuffer(m_handle, m_dirtyFrom, m_data.data() + m_dirtyFrom, m_dirtyTo - m_dirtyFrom);
  m_dirtyFrom = m_dirtyTo = 0;
}

void cDirectXVertexBuffer::Bind() {
  if (IsCurrent()) return;
  cRenderDevice* d = cGraphics::Device();
  if (d == nullptr) return;
  // Must precede SetStreamSource, since this may create m_handle.
  Upload();
  s_current.store(this, std::memory_order_relaxed);
  d->SetStreamSource(m_handle, m_stride);
  d->SetFVF(DeviceFvf());
}

uint32_t cDirectXVertexBuffer::GetElementOffset(uint32_t element) const {
  if (m_format == -1 && m_declaration) return m_declaration->GetElementOffset(element);
  return cVertexDeclaration(uint32_t(m_format)).GetElementOffset(element);
}

void cDirectXVertexBuffer::OnLostDevice() { ReleaseDeviceBuffer(); }

// The device buffer comes back empty: owners that filled it once refill it.
void cDirectXVertexBuffer::OnResetDevice() {
  // Stays set until the next Assign; filling through Lock and Unlock does not clear it.
  m_contentLost = true;
  m_dirtyFrom = m_dirtyTo = 0;
  if (m_hasStorage) std::fill(m_data.begin(), m_data.end(), 0);
}
