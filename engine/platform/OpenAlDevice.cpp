/*
 * Wraps the OpenAL calls for one device, its context, and the sources and buffers played on it. A
 * device is opened first, as playback or loopback, then gets its context, which must be made
 * current before the listener, source and buffer functions can work. Those functions act on
 * whichever context is current and take plain names. OpenAL keeps a pending error until it is
 * read, so the functions that report success read it right after their call.
 */
#include "platform/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

// The header spells these values out so that its users need no OpenAL headers; a mismatch stops
// the build here.
static_assert(openal::kFormatMono8 == AL_FORMAT_MONO8);
static_assert(openal::kFormatMono16 == AL_FORMAT_MONO16);
static_assert(openal::kFormatStereo8 == AL_FORMAT_STEREO8);
static_assert(openal::kFormatStereo16 == AL_FORMAT_STEREO16);

namespace openal {

static ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
static ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

bool cDevice::OpenDefault() {
  m_device = alcOpenDevice(nullptr);
  return m_device != nullptr;
}

bool cDevice::OpenLoopback() {
  // Loopback is an extension, so its functions are looked up at run time, and a missing one counts
  // as failure.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  m_render = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !m_render) return false;
  m_device = open(nullptr);
  m_loopback = m_device != nullptr;
  return m_loopback;
}

void cDevice::CreateContext() {
  // Pairs of attribute and value, ended by 0. Render depends on this format: two channels of
  // 16-bit samples.
  const ALCint loopback[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                             ALC_FREQUENCY, kLoopbackFrequency, 0};
  m_context = alcCreateContext(Dev(m_device), m_loopback ? loopback : nullptr);
}

void cDevice::Render(int frames) {
  if (!m_loopback || !m_context || frames <= 0) return;
  // Two samples per frame: 480 frames need 960 values. The render call counts frames, not samples.
  m_mix.resize(size_t(frames) * 2);
  reinterpret_cast<LPALCRENDERSAMPLESSOFT>(m_render)(Dev(m_device), m_mix.data(), frames);
}

void cDevice::MakeCurrent() { alcMakeContextCurrent(Ctx(m_context)); }

const char* cDevice::TakeError() {
  // Reading the error also clears it, so a second call in a row returns null unless something new
  // failed.
  ALCenum err = alcGetError(Dev(m_device));
  return err == ALC_NO_ERROR ? nullptr : alcGetString(Dev(m_device), err);
}

// The order matters: the context is released before it is destroyed, and destroyed before its
// device is closed. The cleared pointers make a second call harmless, such as the destructor's
// after an explicit Close.
void cDevice::Close() {
  if (m_context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(m_context));
    m_context = nullptr;
  }
  if (m_device) {
    alcCloseDevice(Dev(m_device));
    m_device = nullptr;
    m_loopback = false;
  }
}

void SetDefaultListener() {
  // The first three values are the direction faced, the last three the up vector.
  const ALfloat orientation[6] = {0.f, 0.f, -1.f, 0.f, 1.f, 0.f};
  alListenerf(AL_GAIN, 1.f);
  alListener3f(AL_POSITION, 0.f, 0.f, 0.f);
  alListener3f(AL_VELOCITY, 0.f, 0.f, 0.f);
  alListenerfv(AL_ORIENTATION, orientation);
}

void ClearError() { alGetError(); }
int GetError() { return alGetError(); }

const char* ErrorText(int code) {
  const ALchar* text = alGetString(code);
  return text ? text : "unknown error";
}

bool GenSource(unsigned& source) {
  ALuint name = 0;
  alGenSources(1, &name);
  source = name;
  // An error still pending from an earlier call would also make this false, so ClearError belongs
  // before it; the same holds for the other calls that return a result.
  return alGetError() == AL_NO_ERROR;
}

bool GenBuffers(unsigned* buffers, int count) {
  alGenBuffers(count, buffers);
  return alGetError() == AL_NO_ERROR;
}

void DeleteSource(unsigned source) { alDeleteSources(1, &source); }
void DeleteBuffers(const unsigned* buffers, int count) { alDeleteBuffers(count, buffers); }

void PrepareSource(unsigned source) {
  alSourcef(source, AL_PITCH, 1.f);
  alSource3f(source, AL_POSITION, 0.f, 0.f, 0.f);
  alSource3f(source, AL_VELOCITY, 0.f, 0.f, 0.f);
  // With position zero, this keeps the source at the listener's own place wherever the listener
  // moves.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alGetError();
}

void SetGain(unsigned source, float gain) { alSourcef(source, AL_GAIN, gain); }
void Play(unsigned source) { alSourcePlay(source); }
void Pause(unsigned source) { alSourcePause(source); }
void Stop(unsigned source) { alSourceStop(source); }
void Rewind(unsigned source) { alSourceRewind(source); }
// Buffer 0 empties the whole queue; OpenAL refuses this while the source is playing or paused.
void DetachBuffers(unsigned source) { alSourcei(source, AL_BUFFER, 0); }

static int SourceInt(unsigned source, ALenum param) {
  // Stays 0 when the query fails, which then reads as no buffers or not playing.
  ALint value = 0;
  alGetSourcei(source, param, &value);
  return value;
}

int ProcessedCount(unsigned source) { return SourceInt(source, AL_BUFFERS_PROCESSED); }
int QueuedCount(unsigned source) { return SourceInt(source, AL_BUFFERS_QUEUED); }
bool IsPlaying(unsigned source) { return SourceInt(source, AL_SOURCE_STATE) == AL_PLAYING; }
bool IsActive(unsigned source) {
  int state = SourceInt(source, AL_SOURCE_STATE);
  return state == AL_PLAYING || state == AL_PAUSED;
}
int SampleOffset(unsigned source) { return SourceInt(source, AL_SAMPLE_OFFSET); }

int BufferData(unsigned buffer, int format, const void* data, int size, int frequency) {
  alBufferData(buffer, format, data, size, frequency);
  return alGetError();
}

int QueueBuffer(unsigned source, unsigned buffer) {
  alSourceQueueBuffers(source, 1, &buffer);
  return alGetError();
}

unsigned UnqueueBuffer(unsigned source) {
  ALuint buffer = 0;
  alSourceUnqueueBuffers(source, 1, &buffer);
  // 0 is never the name of a generated buffer, so it can stand for failure, such as when no buffer
  // has been processed yet.
  return alGetError() == AL_NO_ERROR ? buffer : 0;
}

// Works on a stopped source because stopping marks its whole queue as processed; buffers still
// pending on a playing source would stay queued.
void UnqueueAll(unsigned source) {
  int queued = QueuedCount(source);
  for (int i = 0; i < queued; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
  }
  alGetError();
}

}  // namespace openal
