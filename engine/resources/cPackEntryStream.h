#pragma once
// One pack entry as a stream of its own. All entries of a pack share the
// pack's file stream, so every read holds the manager lock.

#include <memory>

#include "foundation/cSubStream.h"

class cPackEntryStream : public cSubStream {
 public:
  cPackEntryStream(cStream& pack, uint32_t offset, uint32_t size);
  ~cPackEntryStream() override;

  uint32_t Read(void* buffer, uint32_t count) override;

 private:
  std::unique_ptr<cStream> m_owned;  // never set here
};
