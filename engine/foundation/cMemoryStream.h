#pragma once
// A growable in-memory buffer with a position. Invariant:
// position <= size <= capacity. The buffer and size are open to callers that
// fill or checksum the bytes directly.

#include "foundation/cStream.h"

class cMemoryStream : public cStream {
 public:
  cMemoryStream() = default;
  // Holds the whole content of the source (Assign).
  explicit cMemoryStream(cStream& source);
  // Copies content and position (CopyFrom).
  cMemoryStream(const cMemoryStream& other);
  cMemoryStream& operator=(const cMemoryStream& other);
  cMemoryStream(cMemoryStream&& other) noexcept;
  cMemoryStream& operator=(cMemoryStream&& other) noexcept;
  ~cMemoryStream() override;

  bool IsEof() const override { return m_position == m_size; }
  uint32_t GetSize() const override { return m_size; }
  void SetSize(uint32_t size) override;
  uint32_t Read(void* buffer, uint32_t count) override;
  uint32_t Write(const void* buffer, uint32_t count) override;
  uint32_t Seek(int32_t offset, int origin) override;
  void WriteFrom(cStream& source, int32_t count) override;
  // Sets the capacity to exactly n (0 frees the buffer), cutting size and
  // position when they exceed it.
  virtual void Reserve(uint32_t capacity);

  // Replaces the content with all of the source, read from its start.
  void Assign(cStream& source);
  void CopyFrom(const cMemoryStream& other);

  uint8_t* GetData() { return m_buffer; }
  const uint8_t* GetData() const { return m_buffer; }
  uint32_t GetCapacity() const { return m_capacity; }
  uint32_t Tell() const { return m_position; }

 private:
  void Clear();
  void Reallocate(uint32_t capacity);

  uint32_t m_position = 0;
  uint8_t* m_buffer = nullptr;
  uint32_t m_capacity = 0;
  uint32_t m_size = 0;
};
