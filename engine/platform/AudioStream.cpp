/*
 * Feeds PCM through an SDL audio stream that converts it piece by piece. After Build returns 1,
 * data goes in with Put and comes out with Get; Flush after the last Put releases the remainder
 * for further Get calls. Without a stream, Put refuses and Get returns 0.
 */
#include "platform/AudioStream.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> s_audioConvertCount{0};
}  // namespace

struct cAudioStream::sImpl {
  SDL_AudioStream* stream = nullptr;

  ~sImpl() { Free(); }
  void Free() {
    if (stream) SDL_FreeAudioStream(stream);
    stream = nullptr;
  }
};

cAudioStream::cAudioStream() : m_impl(std::make_unique<sImpl>()) {}
cAudioStream::~cAudioStream() = default;

int cAudioStream::Build(int channels, int rate) {
  // A rebuild drops the previous stream and its unread output, even when the new format is then
  // refused.
  m_impl->Free();
  if (channels < 1 || channels > 8 || rate < 1) return -1;
  if (channels == 2 && rate == 44100) return 0;
  m_impl->stream = SDL_NewAudioStream(AUDIO_S16LSB, uint8_t(channels), rate, AUDIO_S16LSB, 2, 44100);
  return m_impl->stream ? 1 : -1;
}

bool cAudioStream::IsConverting() const { return m_impl->stream != nullptr; }

bool cAudioStream::Put(const uint8_t* data, int len) {
  if (!m_impl->stream) return false;
  ++s_audioConvertCount;
  return SDL_AudioStreamPut(m_impl->stream, data, len) == 0;
}

void cAudioStream::Flush() {
  if (m_impl->stream) SDL_AudioStreamFlush(m_impl->stream);
}

int cAudioStream::Available() const { return m_impl->stream ? SDL_AudioStreamAvailable(m_impl->stream) : 0; }

int cAudioStream::Get(uint8_t* out, int len) {
  if (!m_impl->stream || len < 1) return 0;
  // The request is rounded down to 4-byte stereo frames: 4098 asks for 4096, and 3 asks for
  // nothing. An SDL error comes back as 0.
  int got = SDL_AudioStreamGet(m_impl->stream, out, len - len % 4);
  return got > 0 ? got : 0;
}

int cAudioStream::ConvertCount() { return s_audioConvertCount.load(); }

}  // namespace platform
