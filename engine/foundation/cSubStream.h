#pragma once
// A read-only window onto part of another stream. Every read seeks the
// parent, so two windows over one parent must not be read at the same time.
// The parent is not owned and must outlive the window.

#include "foundation/cStream.h"

class cSubStream : public cStream {
 public:
  cSubStream(cStream& parent, uint32_t offset, uint32_t size);

  bool IsEof() const override { return m_position == m_size; }
  uint32_t GetSize() const override { return m_size; }
  uint32_t GetBaseOffset() const override { return m_offset; }
  void SetSize(uint32_t) override {}
  uint32_t Read(void* buffer, uint32_t count) override;
  uint32_t Write(const void*, uint32_t) override { return 0; }
  uint32_t Seek(int32_t offset, int origin) override;

 private:
  uint32_t m_offset;
  uint32_t m_position = 0;
  uint32_t m_size;
  cStream* m_parent;
};
