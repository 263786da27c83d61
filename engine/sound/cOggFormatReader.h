#pragma once
// Ogg Vorbis through vorbisfile, decoded to 16-bit little-endian PCM. One
// decoder is shared by every source of the sound; reads are serialised.

#include <memory>
#include <mutex>

#include "sound/cSoundFormatReader.h"

struct OggVorbis_File;

class cOggFormatReader : public cSoundFormatReader {
 public:
  // Takes the stream; the decoder opens on it at its current position.
  explicit cOggFormatReader(cStream* stream);
  ~cOggFormatReader() override;

  // The registry's creator: a reader when the stream holds Ogg Vorbis.
  static cSoundFormatReader* Create(cStream* stream);

  float GetDuration() override;
  int GetTotalBytes() override;
  const sWaveFormat* GetFormat() override { return &m_format; }
  int Read(cSoundReadState& state, void* destination, int bytes) override;

 private:
  void SeekDecoder(int64_t sample);

  std::mutex m_lock;
  std::unique_ptr<OggVorbis_File> m_file;
  bool m_open = false;
  alignas(4) sWaveFormat m_format;  // keeps the 32-bit fields aligned
};
