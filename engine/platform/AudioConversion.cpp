/*
 * Wraps one SDL audio conversion that works in a buffer the caller supplies. Build comes first,
 * since its stored result decides whether the later calls do any work; LengthMultiplier then sizes
 * the buffer for Convert.
 */
#include "platform/AudioConversion.h"

#include <SDL.h>

#include <atomic>

namespace platform {

namespace {
std::atomic<int> s_audioConvertCount{0};
}  // namespace

struct cAudioConversion::sImpl {
  SDL_AudioCVT cvt{};
  int built = -1;
};

cAudioConversion::cAudioConversion() : m_impl(std::make_unique<sImpl>()) {}
cAudioConversion::~cAudioConversion() = default;

int cAudioConversion::Build(int channels, int rate) {
  // The range check comes before the cast to 8 bits, where 257 channels would turn into 1.
  if (channels < 1 || channels > 8 || rate < 1) return m_impl->built = -1;
  m_impl->built = SDL_BuildAudioCVT(&m_impl->cvt, AUDIO_S16LSB, uint8_t(channels), rate, AUDIO_S16LSB, 2, 44100);
  return m_impl->built;
}

int cAudioConversion::LengthMultiplier() const { return m_impl->built == 1 ? m_impl->cvt.len_mult : 1; }

int cAudioConversion::Convert(uint8_t* buffer, int len) {
  if (m_impl->built != 1) return len;
  ++s_audioConvertCount;
  m_impl->cvt.buf = buffer;
  m_impl->cvt.len = len;
  int result = SDL_ConvertAudio(&m_impl->cvt);
  // The buffer belongs to the caller, so no pointer to it is kept.
  m_impl->cvt.buf = nullptr;
  return result == 0 ? m_impl->cvt.len_cvt : -1;
}

int cAudioConversion::ConvertCount() { return s_audioConvertCount.load(); }

}  // namespace platform
