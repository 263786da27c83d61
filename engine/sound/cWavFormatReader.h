#pragma once
// RIFF WAVE PCM, read straight from the "data" chunk. The chunks are walked
// by their sizes and the first "fmt " and "data" taken; a "fmt " chunk larger
// than 16 bytes is refused.

#include <memory>
#include <mutex>
#include <vector>

#include "sound/cSoundFormatReader.h"

class cSubStream;

class cWavFormatReader : public cSoundFormatReader {
 public:
  // The registry's creator: a reader when the stream holds usable WAVE PCM.
  static cSoundFormatReader* Create(cStream* stream);
  ~cWavFormatReader() override;

  float GetDuration() override;
  int GetTotalBytes() override { return static_cast<int>(m_dataSize); }
  const sWaveFormat* GetFormat() override;
  void SeekStream(int position) override;
  int Read(cSoundReadState& state, void* destination, int bytes) override;
  void SetPosition(cSoundReadState& state, int samples) override;

 private:
  explicit cWavFormatReader(cStream* stream);
  // Parses through the window; false leaves the reader unusable.
  bool Open();

  std::mutex m_lock;
  std::unique_ptr<cSubStream> m_window;
  // The 18-byte record followed by its extra bytes.
  std::vector<uint8_t> m_formatBytes;
  uint32_t m_dataSize = 0;
};
