#pragma once
// Little-endian byte output of the particle file writers; optionally notes
// the offset of every count and length it writes.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace emitterwriter {

class cBytes {
 public:
  explicit cBytes(std::vector<size_t>* countOffsets) : m_countOffsets(countOffsets) {}
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) m_bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Count(uint32_t v) {
    if (m_countOffsets) m_countOffsets->push_back(m_bytes.size());
    U32(v);
  }
  void F32(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    U32(bits);
  }
  void Byte(uint8_t v) { m_bytes.push_back(v); }
  void String(const std::string& s) {
    Count(static_cast<uint32_t>(s.size()));
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
  }
  std::vector<uint8_t>& Bytes() { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  std::vector<size_t>* m_countOffsets;
};

// Writes the bytes as the whole file at path.
inline bool WriteParticleBytesTo(const std::vector<uint8_t>& bytes, const std::string& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace emitterwriter
