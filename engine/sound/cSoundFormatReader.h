#pragma once
// The reader interface that turns a sound's data into PCM on demand, the
// per-source read state, and the registry that picks a reader by content.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/SingletoneBase.h"

class cStream;

// Laid out as the Windows WAVEFORMATEX record (18 bytes, no padding).
#pragma pack(push, 2)
struct sWaveFormat {
  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;
};
#pragma pack(pop)
static_assert(sizeof(sWaveFormat) == 18);

// Per-play data of readers that need more than a position (movie sound).
class cSoundPlayData {
 public:
  virtual ~cSoundPlayData() = default;
};

// One source's place in a sound. Several states may read one reader.
struct cSoundReadState {
  bool m_end = false;   // the data ended and the loop flag is clear
  bool m_loop = false;  // at the end continue from the start
  // Ogg Vorbis: PCM sample index; WAVE: byte offset in the stream.
  int64_t m_position = 0;
  int m_byteCount = 0;
  SharedPtr<cSoundPlayData> m_playData;
};

class cSoundFormatReader {
 public:
  // Takes ownership of the stream.
  explicit cSoundFormatReader(cStream* stream) : m_stream(stream) {}
  cSoundFormatReader(const cSoundFormatReader&) = delete;
  cSoundFormatReader& operator=(const cSoundFormatReader&) = delete;

  virtual bool IsAtEnd() { return false; }
  virtual float GetDuration() = 0;
  virtual int GetTotalBytes() = 0;
  virtual const sWaveFormat* GetFormat() = 0;
  virtual ~cSoundFormatReader();
  virtual void Rewind(cSoundReadState& state);
  virtual void SeekStream(int position);
  // Decodes up to `bytes` bytes at the state's position; returns the count.
  virtual int Read(cSoundReadState& state, void* destination, int bytes) = 0;
  virtual void SetPosition(cSoundReadState& state, int samples);

  // Format values a voice can be sized from: nothing zero that is divided
  // by, one second of audio within a few megabytes.
  static bool IsPlayableFormat(const sWaveFormat& format);

  // GetTotalBytes in samples (frames); 0 for a format without sample size.
  int GetTotalSamples();

 protected:
  cStream* m_stream;
  int64_t m_dataStart = 0;
};

// Creators in order; the first that accepts the data makes the reader.
class cSoundFormatRegistry : public cSingleton<cSoundFormatRegistry> {
 public:
  // Takes the stream; returns null (without touching it) when not accepted.
  using Creator = cSoundFormatReader* (*)(cStream* stream);

  // Adds the creator unless it is there already.
  void AddCreator(Creator creator);
  // The reader owns the stream; when no creator accepts it, it is deleted.
  cSoundFormatReader* CreateReader(cStream* stream);
  size_t GetCreatorCount() const { return m_creators.size(); }

 private:
  std::vector<Creator> m_creators;
};
