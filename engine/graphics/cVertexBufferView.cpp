/*
 * Copies a vertex range into a new buffer of the same format.
 */
#include "graphics/cVertexBufferView.h"

#include <cstring>

#include "graphics/cDirectXVertexBuffer.h"

std::unique_ptr<cDirectXVertexBuffer> cVertexBufferView::Clone(bool dynamic) const {
  if (buffer == nullptr) return nullptr;
  auto copy = std::make_unique<cDirectXVertexBuffer>();
  copy->CopyFormat(*buffer);
  copy->SetDynamic(dynamic);
  uint32_t n = GetCount();
  // An empty range still gives a buffer, with the format set but no vertices.
  if (n == 0) return copy;
  const void* source = buffer->Lock(first, n, cDirectXVertexBuffer::kLockReadOnly);
  if (source == nullptr || first + n > buffer->GetCount()) {
    // A lock that succeeded must be undone before failing.
    if (source) buffer->Unlock();
    return nullptr;
  }
  copy->Assign(source, n);
  buffer->Unlock();
  return copy;
}
