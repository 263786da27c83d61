#include "sound/cOggFormatReader.h"

#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstdio>

#include "foundation/Log.h"
#include "foundation/cStream.h"

namespace {

size_t StreamRead(void* buffer, size_t size, size_t count, void* source) {
  size_t bytes = size * count;
  if (bytes > UINT32_MAX) bytes = UINT32_MAX;
  return static_cast<cStream*>(source)->Read(buffer, static_cast<uint32_t>(bytes));
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
  if (offset < INT32_MIN || offset > INT32_MAX) return -1;
  int origin = whence == SEEK_SET ? cStream::soBegin
               : whence == SEEK_CUR ? cStream::soCurrent
                                    : cStream::soEnd;
  static_cast<cStream*>(source)->Seek(static_cast<int32_t>(offset), origin);
  return 0;
}

// The reader owns the stream, so closing the decoder leaves it alone.
int StreamClose(void*) { return 0; }

long StreamTell(void* source) { return static_cast<cStream*>(source)->Seek(0, cStream::soCurrent); }

const ov_callbacks kStreamCallbacks = {StreamRead, StreamSeek, StreamClose, StreamTell};

}  // namespace

cOggFormatReader::cOggFormatReader(cStream* stream)
    : cSoundFormatReader(stream), m_file(std::make_unique<OggVorbis_File>()) {
  m_open = ov_open_callbacks(m_stream, m_file.get(), nullptr, 0, kStreamCallbacks) == 0;
  vorbis_info* info = m_open ? ov_info(m_file.get(), -1) : nullptr;
  m_format.formatTag = 1;
  // Out-of-range values are caught by the creator's format check.
  bool sane = info && info->channels > 0 && info->channels <= 8 && info->rate > 0 && info->rate <= 384000;
  m_format.channels = sane ? static_cast<uint16_t>(info->channels) : 0;
  m_format.samplesPerSec = sane ? static_cast<uint32_t>(info->rate) : 0;
  m_format.bitsPerSample = 16;
  m_format.blockAlign = static_cast<uint16_t>(2 * m_format.channels);
  m_format.avgBytesPerSec = m_format.blockAlign * m_format.samplesPerSec;
  m_format.extraSize = 18;
  m_dataStart = 0;
}

cOggFormatReader::~cOggFormatReader() {
  if (m_open) ov_clear(m_file.get());
}

cSoundFormatReader* cOggFormatReader::Create(cStream* stream) {
  uint32_t position = stream->GetPosition();
  OggVorbis_File trial;
  if (ov_open_callbacks(stream, &trial, nullptr, 0, kStreamCallbacks) != 0) return nullptr;
  ov_clear(&trial);
  stream->Seek(static_cast<int32_t>(position), cStream::soBegin);
  auto* reader = new cOggFormatReader(stream);
  if (reader->m_open && IsPlayableFormat(reader->m_format)) return reader;
  // Not playable after all: hand the stream back untouched.
  reader->m_stream = nullptr;
  delete reader;
  stream->Seek(static_cast<int32_t>(position), cStream::soBegin);
  return nullptr;
}

float cOggFormatReader::GetDuration() {
  double seconds = ov_time_total(m_file.get(), -1);
  return seconds > 0 ? static_cast<float>(seconds) : 0.f;
}

int cOggFormatReader::GetTotalBytes() {
  ogg_int64_t samples = ov_pcm_total(m_file.get(), -1);
  if (samples <= 0) return 0;
  ogg_int64_t bytes = samples * m_format.blockAlign;
  return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

void cOggFormatReader::SeekDecoder(int64_t sample) {
  // Sequential reads are already in place; a seek would decode the page again.
  if (ov_pcm_tell(m_file.get()) == sample) return;
  int error = ov_pcm_seek(m_file.get(), sample);
  if (error != 0) DK_ERROR("ogg seek error %d; ", error);
}

int cOggFormatReader::Read(cSoundReadState& state, void* destination, int bytes) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (!m_open) return 0;
  SeekDecoder(state.m_position);
  char* out = static_cast<char*>(destination);
  int total = 0;
  bool rewound = false;
  while (bytes > 0) {
    int link = 0;
    // An end reached earlier counts as a read of nothing, so a loop flag set
    // after the end still rewinds.
    long got = state.m_end ? 0 : ov_read(m_file.get(), out, bytes, 0, m_format.bitsPerSample / 8, 1, &link);
    if (got > 0) {
      out += got;
      total += static_cast<int>(got);
      bytes -= static_cast<int>(got);
      rewound = false;
      continue;
    }
    // A pass right after a rewind that yields nothing means there is nothing
    // to loop: end rather than spin under the lock.
    if (!state.m_loop || rewound) {
      state.m_end = true;
      break;
    }
    Rewind(state);
    SeekDecoder(state.m_position);
    rewound = true;
  }
  state.m_position = ov_pcm_tell(m_file.get());
  return total;
}
