/*
 * Reads one section of a pack under the manager's recursive lock, so cResourceSource::OpenStream
 * can read while already holding it.
 */
#include "resources/cPackEntryStream.h"

#include <mutex>

#include "resources/cResourceManager.h"

cPackEntryStream::cPackEntryStream(cStream& pack, uint32_t offset, uint32_t size)
    : cSubStream(pack, offset, size) {}

cPackEntryStream::~cPackEntryStream() = default;

uint32_t cPackEntryStream::Read(void* buffer, uint32_t count) {
  std::lock_guard<std::recursive_mutex> lock(cResourceManager::GetMutex());
  return cSubStream::Read(buffer, count);
}
