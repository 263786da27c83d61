#pragma once
// A range of vertices inside a vertex buffer: what a model object draws.

#include <cstdint>
#include <memory>

class cDirectXVertexBuffer;

struct cVertexBufferView {
  cDirectXVertexBuffer* buffer = nullptr;
  uint32_t first = 0;  // first vertex
  uint32_t end = 0;    // one past the last vertex

  uint32_t GetCount() const { return end > first ? end - first : 0; }
  // A new buffer of the same format holding a copy of the range; null when
  // the range cannot be read.
  std::unique_ptr<cDirectXVertexBuffer> Clone(bool dynamic) const;
};
