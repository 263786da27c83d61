/*
 * Supplies the default handling of a read state, the check of a wave format and the choice of a
 * reader. The place in a sound lives in the caller's cSoundReadState, so Rewind and SetPosition do
 * not move the shared stream. CreateReader offers the stream to the creators in the order they
 * were added.
 */
#include "sound/cSoundFormatReader.h"

#include <algorithm>

#include "foundation/cStream.h"

cSoundFormatReader::~cSoundFormatReader() { delete m_stream; }

void cSoundFormatReader::Rewind(cSoundReadState& state) {
  state.m_end = false;
  state.m_position = m_dataStart;
  state.m_byteCount = 0;
}

void cSoundFormatReader::SeekStream(int position) { m_stream->Seek(position, cStream::soBegin); }

void cSoundFormatReader::SetPosition(cSoundReadState& state, int samples) {
  state.m_position = samples;
  state.m_end = false;
}

bool cSoundFormatReader::IsPlayableFormat(const sWaveFormat& f) {
  constexpr uint32_t kMaxRate = 384000;
  // The fields must also agree with each other: 16-bit stereo at 44100 Hz has blockAlign 4 and
  // must state 176400 bytes per second.
  return f.channels >= 1 && f.channels <= 8 && f.samplesPerSec >= 1 && f.samplesPerSec <= kMaxRate &&
         f.bitsPerSample >= 8 && f.bitsPerSample <= 32 && f.blockAlign >= 1 && f.blockAlign <= 64 &&
         uint64_t(f.blockAlign) * f.samplesPerSec == f.avgBytesPerSec;
}

int cSoundFormatReader::GetTotalSamples() {
  const sWaveFormat* format = GetFormat();
  // For 16-bit stereo a frame is 2 * 2 = 4 bytes, so 176400 bytes are 44100 samples.
  int frame = format->bitsPerSample / 8 * format->channels;
  return frame > 0 ? GetTotalBytes() / frame : 0;
}

void cSoundFormatRegistry::AddCreator(Creator creator) {
  if (std::find(m_creators.begin(), m_creators.end(), creator) == m_creators.end())
    m_creators.push_back(creator);
}

cSoundFormatReader* cSoundFormatRegistry::CreateReader(cStream* stream) {
  if (!stream) return nullptr;
  for (Creator creator : m_creators) {
    uint32_t position = stream->GetPosition();
    if (cSoundFormatReader* reader = creator(stream)) return reader;
    // Each creator must see the data from the same byte, wherever the one before it left the
    // stream.
    stream->Seek(static_cast<int32_t>(position), cStream::soBegin);
  }
  delete stream;
  return nullptr;
}
