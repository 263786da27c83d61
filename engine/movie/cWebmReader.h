#pragma once
// The WebM parser's reader over an engine stream (borrowed, not owned), and
// reads of a frame at a known position. Callers hold the resource-manager
// lock: the stream is shared with the resource system.

#include <cstdint>

#include <webm/reader.h>

class cStream;

class cWebmReader : public webm::Reader {
 public:
  void SetStream(cStream* stream);
  cStream* GetStream() const { return m_stream; }

  webm::Status Read(std::size_t count, std::uint8_t* buffer, std::uint64_t* done) override;
  webm::Status Skip(std::uint64_t count, std::uint64_t* done) override;
  std::uint64_t Position() const override { return m_position; }

  // Exactly `length` bytes at `position`; false without a stream or when
  // they are not all there.
  bool ReadAt(uint64_t position, uint64_t length, uint8_t* buffer);
  uint64_t GetSize() const;

 private:
  cStream* m_stream = nullptr;
  uint64_t m_position = 0;
};
