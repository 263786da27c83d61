#pragma once
// A growable buffer of 16-bit indices. Like vertex buffers it keeps its
// indices in CPU memory and fills the device buffer on the main thread when
// it is made current.

#include <atomic>
#include <cstdint>
#include <vector>

#include "graphics/cDeviceResource.h"
#include "platform/RenderDevice.h"

class cDirectXIndexBuffer : public cDeviceResource {
 public:
  cDirectXIndexBuffer() = default;
  ~cDirectXIndexBuffer() override;

  void SetCapacity(uint32_t n);
  void Resize(uint32_t n);
  uint16_t* Lock(uint32_t first, uint32_t count, uint32_t flags);
  void Unlock();
  void Assign(const uint16_t* data, uint32_t n);
  void SetCurrent();

  void OnLostDevice() override;
  void OnResetDevice() override;

  uint32_t GetCount() const { return m_count; }
  uint32_t GetCapacity() const { return m_capacity; }
  bool IsDynamic() const { return m_dynamic; }
  platform::RdHandle GetHandle() const { return m_handle; }
  const uint16_t* GetData() const { return m_data.data(); }

  static cDirectXIndexBuffer* GetCurrent() { return s_current.load(std::memory_order_relaxed); }
  // Frame start, or someone else set the device's indices.
  static void ForgetCurrent() { s_current.store(nullptr, std::memory_order_relaxed); }

 private:
  void ReleaseDeviceBuffer();
  void Upload();

  // The bound buffer, set on the main thread; a loading thread filling a
  // new buffer only compares against it, so it is atomic.
  static inline std::atomic<cDirectXIndexBuffer*> s_current{nullptr};
  bool IsCurrent() const { return s_current.load(std::memory_order_relaxed) == this; }

  std::vector<uint16_t> m_data;
  platform::RdHandle m_handle = 0;
  uint32_t m_count = 0;
  uint32_t m_capacity = 0;
  bool m_dynamic = false;  // nothing makes an index buffer dynamic
  uint32_t m_dirtyFrom = 0, m_dirtyTo = 0;  // indices to upload
  uint32_t m_lockFrom = 0, m_lockTo = 0;
};
