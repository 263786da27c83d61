#pragma once
// A growable vertex buffer: vertices in use, a capacity that grows with
// slack, and its vertex format (an FVF code or a declaration). Every buffer
// keeps its vertices in CPU memory: locks write there, so loader threads
// never touch the device; the device buffer is made and filled on the main
// thread when the buffer is bound. Dynamic buffers sit in the device-resource
// list and lose their content on a device reset.

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/cDeviceResource.h"
#include "graphics/cVertexDeclaration.h"
#include "platform/RenderDevice.h"

class cDirectXVertexBuffer : public cDeviceResource {
 public:
  // Flags the callers pass to Lock.
  enum eLockFlags : uint32_t { kLockReadOnly = 1, kLockDiscard = 2 };
  // What a lock asked of the device (kept for tests and statistics).
  enum eDeviceLock : uint32_t { dlNone = 0, dlReadOnly = 0x10, dlDiscard = 0x2000 };

  cDirectXVertexBuffer() = default;
  ~cDirectXVertexBuffer() override;

  void Init(int32_t format, const sVertexElement* elements = nullptr, uint32_t elementCount = 0);
  void SetFormat(int32_t format, const sVertexElement* elements = nullptr, uint32_t elementCount = 0);
  void CopyFormat(const cDirectXVertexBuffer& other);
  void SetCapacity(uint32_t n);
  void Resize(uint32_t n);
  void SetDynamic(bool on);
  void* Lock(uint32_t first, uint32_t count, uint32_t flags);
  void Unlock();
  void Assign(const void* data, uint32_t n);
  void Bind();
  uint32_t GetElementOffset(uint32_t element) const;

  void OnLostDevice() override;
  void OnResetDevice() override;

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t GetStride() const { return m_stride; }
  int32_t GetFormat() const { return m_format; }
  bool IsDynamic() const { return m_dynamic; }
  bool IsContentLost() const { return m_contentLost; }
  uint32_t GetLastDeviceLock() const { return m_lastLock; }
  const std::shared_ptr<const cVertexDeclaration>& GetDeclaration() const { return m_declaration; }
  platform::RdHandle GetHandle() const { return m_handle; }
  // The vertices as last written (read-only locks give this memory too).
  const uint8_t* GetData() const { return m_data.data(); }

  static cDirectXVertexBuffer* GetCurrent() { return s_current.load(std::memory_order_relaxed); }
  // Called at every frame start: the next bind sets the stream again.
  static void ForgetCurrent() { s_current.store(nullptr, std::memory_order_relaxed); }
  // The next n locks of any buffer fail as a lost device lock does, so the
  // callers' failure paths can be tested.
  static void FailNextLocks(int n) { s_failingLocks = n; }

 private:
  void DropBuffer();
  void ReleaseDeviceBuffer();
  void Upload();
  uint32_t DeviceFvf() const;

  // The bound buffer, set on the main thread; a loading thread filling a
  // new buffer only compares against it, so it is atomic.
  static inline std::atomic<cDirectXVertexBuffer*> s_current{nullptr};
  bool IsCurrent() const { return s_current.load(std::memory_order_relaxed) == this; }
  static inline int s_failingLocks = 0;

  std::shared_ptr<const cVertexDeclaration> m_declaration;
  std::vector<uint8_t> m_data;  // capacity x stride bytes
  platform::RdHandle m_handle = 0;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  uint32_t m_stride = 0;
  int32_t m_format = 0;
  bool m_dynamic = false;
  bool m_contentLost = false;
  bool m_hasStorage = false;  // a device buffer exists or will be made at bind
  uint32_t m_dirtyFrom = 0, m_dirtyTo = 0;  // bytes to upload
  uint32_t m_lockFrom = 0, m_lockTo = 0;
  uint32_t m_lastLock = dlNone;
};
