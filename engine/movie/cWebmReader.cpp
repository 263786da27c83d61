/*
 * Gives the WebM parser a forward reader with its own position over a shared stream. Parser reads
 * go through ReadAt, which seeks first, so other users moving the stream do not disturb them.
 */
#include "movie/cWebmReader.h"

#include <algorithm>

#include "foundation/cStream.h"

void cWebmReader::SetStream(cStream* stream) {
  m_stream = stream;
  m_position = 0;
}

uint64_t cWebmReader::GetSize() const { return m_stream ? m_stream->GetSize() : 0; }

webm::Status cWebmReader::Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) {
  *done = 0;
  uint64_t size = GetSize();
  // Without a stream the size is 0, so this also reports the end of the file.
  if (m_position >= size) return webm::Status(webm::Status::kEndOfFile);
  // With 10 bytes left, a request for 20 takes 10 and returns kOkPartial; the next call reports
  // the end.
  uint64_t take = std::min<uint64_t>(count, size - m_position);
  if (!ReadAt(m_position, take, buffer)) return webm::Status(webm::Status::kEndOfFile);
  m_position += take;
  *done = take;
  return webm::Status(take == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

webm::Status cWebmReader::Skip(std::uint64_t count, std::uint64_t* done) {
  *done = 0;
  uint64_t size = GetSize();
  if (m_position >= size) return webm::Status(webm::Status::kEndOfFile);
  uint64_t take = std::min<uint64_t>(count, size - m_position);
  // No seek is needed, as the next ReadAt does its own.
  m_position += take;
  *done = take;
  return webm::Status(take == count ? webm::Status::kOkCompleted : webm::Status::kOkPartial);
}

bool cWebmReader::ReadAt(uint64_t position, uint64_t length, uint8_t* buffer) {
  uint64_t size = GetSize();
  // Subtracting from size, once position is known not to exceed it, avoids the overflow position +
  // length could have.
  if (!m_stream || position > size || length > size - position) return false;
  if (length == 0) return true;
  m_stream->Seek(int32_t(uint32_t(position)), cStream::soBegin);
  return m_stream->Read(buffer, uint32_t(length)) == length;
}
