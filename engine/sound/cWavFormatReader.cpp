/*
 * Recognises a WAVE file, remembers its format and where its samples lie, and then serves raw
 * sample bytes from there. Create builds a reader and keeps it only if Open can parse the header.
 * Each cSoundReadState carries its own position, so Read first seeks the window to it and stores
 * the new one at the end. The window itself has a single position, which is why Read holds a lock
 * from the seek to the last byte.
 */
#include "sound/cWavFormatReader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "foundation/Log.h"
#include "foundation/cSubStream.h"

namespace {

// Packs the first character into the lowest byte, the order ReadWord uses, so that ids compare as
// plain numbers: "RIFF" is 0x46464952 in both.
constexpr uint32_t Tag(const char (&id)[5]) {
  return uint32_t(uint8_t(id[0])) | uint32_t(uint8_t(id[1])) << 8 | uint32_t(uint8_t(id[2])) << 16 |
         uint32_t(uint8_t(id[3])) << 24;
}

bool ReadWord(cStream& stream, uint32_t& word) {
  uint8_t b[4];
  if (stream.Read(b, 4) != 4) return false;
  word = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  return true;
}

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16; }

constexpr uint32_t kFirstWaveChunk = 12;  // after "RIFF", its size and "WAVE"

struct sWaveChunks {
  bool hasFormat = false, hasData = false;
  uint32_t formatPos = 0, formatSize = 0;
  uint32_t dataPos = 0, dataSize = 0;
};

// Walks the RIFF chunks (id, size, data padded to an even size) and takes the
// first "fmt " and "data". Only "data" may run past the end (a cut file plays
// what is there); any other chunk that does is refused.
bool WalkWaveChunks(cStream& stream, sWaveChunks& chunks) {
  const uint64_t end = stream.GetSize();
  uint64_t pos = kFirstWaveChunk;
  // Positions are 64-bit because a size such as 0xFFFFFFFF added to a 32-bit position would wrap
  // around and pass the end check below. The walk ends when fewer than the 8 bytes of a chunk
  // header are left.
  while (pos + 8 <= end && !(chunks.hasFormat && chunks.hasData)) {
    uint32_t id = 0, size = 0;
    stream.Seek(static_cast<int32_t>(pos), cStream::soBegin);
    if (!ReadWord(stream, id) || !ReadWord(stream, size)) return false;
    const uint64_t body = pos + 8;
    if (id == Tag("data") && !chunks.hasData) {
      chunks.hasData = true;
      chunks.dataPos = uint32_t(body);
      chunks.dataSize = size;
      // Leaving here skips the end check, which is what lets a cut "data" chunk through. When
      // "data" comes before "fmt " the walk must step over it to find the format, so then it has
      // to fit in the file.
      if (chunks.hasFormat) break;
    } else if (id == Tag("fmt ") && !chunks.hasFormat) {
      chunks.hasFormat = true;
      chunks.formatPos = uint32_t(body);
      chunks.formatSize = size;
    }
    if (body + size > end) {
      DK_ERROR("WAVE chunk \"%.4s\" at %u runs past the end of the file", reinterpret_cast<const char*>(&id),
               uint32_t(pos));
      return false;
    }
    // A body at 44 with 5 bytes is followed by one pad byte, so the next chunk is at 50.
    pos = body + size + (size & 1);
  }
  // A missing "data" chunk is not an error here; Open refuses it.
  return chunks.hasFormat;
}

bool ParseHeader(cStream& stream, sWaveFormat& format, sWaveChunks& chunks) {
  uint32_t riff = 0, size = 0, wave = 0;
  if (!ReadWord(stream, riff) || !ReadWord(stream, size) || !ReadWord(stream, wave)) return false;
  if (riff != Tag("RIFF") || wave != Tag("WAVE")) return false;
  if (!WalkWaveChunks(stream, chunks) || chunks.formatSize > 16) return false;
  uint8_t raw[16];
  stream.Seek(static_cast<int32_t>(chunks.formatPos), cStream::soBegin);
  if (stream.Read(raw, 16) != 16) return false;
  format.formatTag = Le16(raw);
  format.channels = Le16(raw + 2);
  format.samplesPerSec = Le32(raw + 4);
  format.avgBytesPerSec = Le32(raw + 8);
  format.blockAlign = Le16(raw + 12);
  format.bitsPerSample = Le16(raw + 14);
  format.extraSize = 0;
  if (format.formatTag != 1) {
    uint8_t extra[2];
    if (stream.Read(extra, 2) != 2) return false;
    format.extraSize = Le16(extra);
  }
  return cSoundFormatReader::IsPlayableFormat(format);
}

}  // namespace

// The window runs from the stream's current position to its end, so chunk positions count from the
// "RIFF" id even when the sound lies inside a larger stream. A position at or past the end gives
// an empty window, which ParseHeader refuses.
cWavFormatReader::cWavFormatReader(cStream* stream) : cSoundFormatReader(stream) {
  uint32_t start = stream->GetPosition();
  uint32_t size = stream->GetSize();
  m_window = std::make_unique<cSubStream>(*stream, start, size > start ? size - start : 0);
}

cWavFormatReader::~cWavFormatReader() = default;

// On null the stream still belongs to the caller and is back at the position it came with, ready
// for another reader to try.
cSoundFormatReader* cWavFormatReader::Create(cStream* stream) {
  uint32_t position = stream->GetPosition();
  auto* reader = new cWavFormatReader(stream);
  if (reader->Open()) return reader;
  reader->m_stream = nullptr;  // not accepted: the stream goes back to the caller
  delete reader;
  stream->Seek(static_cast<int32_t>(position), cStream::soBegin);
  return nullptr;
}

bool cWavFormatReader::Open() {
  sWaveFormat format;
  sWaveChunks chunks;
  if (!ParseHeader(*m_window, format, chunks)) return false;
  if (format.extraSize > m_window->GetBytesLeft()) return false;
  m_formatBytes.resize(sizeof(sWaveFormat) + format.extraSize);
  std::memcpy(m_formatBytes.data(), &format, sizeof format);
  if (format.extraSize != 0 &&
      m_window->Read(m_formatBytes.data() + sizeof format, format.extraSize) != format.extraSize)
    return false;
  if (!chunks.hasData) return false;
  m_dataStart = chunks.dataPos;
  // A cut file, or a streamed one with an unknown size, plays what is there.
  uint32_t present = m_window->GetSize() - chunks.dataPos;
  // A header that claims 0xFFFFFFFF bytes with 1000 present gives 1000. The INT_MAX limit keeps
  // GetTotalBytes, which returns an int, from going negative.
  m_dataSize = std::min({chunks.dataSize, present, uint32_t(INT_MAX)});
  return true;
}

const sWaveFormat* cWavFormatReader::GetFormat() {
  return reinterpret_cast<const sWaveFormat*>(m_formatBytes.data());
}

float cWavFormatReader::GetDuration() {
  const sWaveFormat* f = GetFormat();
  return static_cast<float>(double(m_dataSize) / (double(f->blockAlign) * f->samplesPerSec));
}

void cWavFormatReader::SeekStream(int position) { m_window->Seek(position, cStream::soBegin); }

// Counts samples per channel: 1000 samples of 16-bit stereo are 16 * 1000 / 8 * 2 = 4000 bytes
// past the data start. The product is 64-bit, as bits times samples can exceed an int. Only the
// state changes; the next Read seeks there.
void cWavFormatReader::SetPosition(cSoundReadState& state, int samples) {
  const sWaveFormat* f = GetFormat();
  state.m_position = m_dataStart + int64_t(f->bitsPerSample) * samples / 8 * f->channels;
}

int cWavFormatReader::Read(cSoundReadState& state, void* destination, int bytes) {
  std::lock_guard<std::mutex> lock(m_lock);
  const int64_t dataEnd = m_dataStart + m_dataSize;
  int64_t start = std::clamp<int64_t>(state.m_position, 0, INT32_MAX);
  m_window->Seek(static_cast<int32_t>(start), cStream::soBegin);
  char* out = static_cast<char*>(destination);
  int total = 0;
  bool rewound = false, stalled = false;
  while (bytes > 0) {
    int64_t left = dataEnd - int64_t(m_window->GetPosition());
    // Held to the data chunk, so that chunks after it are not played as sound. A position past the
    // end asks for nothing.
    uint32_t want = left > 0 ? uint32_t(std::min<int64_t>(bytes, left)) : 0;
    uint32_t got = want ? m_window->Read(out, want) : 0;
    if (got > 0) {
      out += got;
      total += int(got);
      bytes -= int(got);
      // Any byte read clears the mark, so a short loop can wrap several times in one call: 250
      // bytes from a 100-byte sound take two rewinds.
      rewound = false;
      continue;
    }
    if (!state.m_loop) break;
    // Nothing even right after a rewind: an empty "data" chunk, end here.
    if (rewound) {
      stalled = true;
      break;
    }
    Rewind(state);
    m_window->Seek(static_cast<int32_t>(m_dataStart), cStream::soBegin);
    rewound = true;
  }
  state.m_position = m_window->GetPosition();
  // A sound that does not loop is marked ended by the read that takes its last byte, even if that
  // read filled the whole request. A looping one ends only when it stalls.
  state.m_end = stalled || (!state.m_loop && state.m_position == dataEnd);
  return total;
}
