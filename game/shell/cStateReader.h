#pragma once
// Reads the game state section of a profile. Every count and length is
// checked against the bytes left before anything is sized for it; the first
// shortfall stops the reader for good: that read and every later one change
// nothing and return false, so a cut or damaged section keeps what was read
// before the fault and leaves the rest of its targets as they were.

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class cStream;
class cMemoryStream;

class cStateReader {
 public:
  explicit cStateReader(cStream& stream) : m_stream(stream) {}

  bool Ok() const { return m_ok; }
  uint32_t BytesLeft() const;

  bool U32(uint32_t& value);
  bool I32(int32_t& value);
  bool F32(float& value);
  // Any non-zero byte is true.
  bool Bool(bool& value);
  // Raw bytes (stored as they lie in memory).
  bool Bytes(void* buffer, uint32_t size);
  bool String(std::string& text);
  bool WString(std::u16string& text);
  // Empty the container first, then read a count and the texts.
  bool StringVector(std::vector<std::string>& texts);
  bool StringList(std::list<std::string>& texts);
  // A u32 count of entries of at least minBytesEach bytes each.
  bool Count(uint32_t& count, uint32_t minBytesEach);
  // A u32 byte count and the bytes: the stream's whole content, position 0.
  bool Block(cMemoryStream& block);
  // Marks the section damaged (one log line for the whole read): false.
  bool Fail();

 private:
  cStream& m_stream;
  bool m_ok = true;
};

// A u32 byte count, then the block's bytes from its first (its position is
// ignored).
void WriteStateBlock(cStream& stream, const cMemoryStream& block);
