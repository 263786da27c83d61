#pragma once
// Thin layer over OpenAL Soft: the default device with its one context, and
// the source and buffer calls the sound back end streams through. Names are
// plain unsigned integers; errors come back as codes or texts for the caller
// to log, since this layer logs nothing itself.

#include <cstdint>
#include <vector>

namespace openal {

// AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16.
constexpr int kFormatMono8 = 0x1100;
constexpr int kFormatMono16 = 0x1101;
constexpr int kFormatStereo8 = 0x1102;
constexpr int kFormatStereo16 = 0x1103;

// The default playback device and its context, or a loopback device whose
// mix advances only when Render asks for samples (stereo, 16 bits).
class cDevice {
 public:
  static constexpr int kLoopbackFrequency = 44100;

  cDevice() = default;
  ~cDevice() { Close(); }
  cDevice(const cDevice&) = delete;
  cDevice& operator=(const cDevice&) = delete;

  bool OpenDefault();
  // False when the library has no loopback devices.
  bool OpenLoopback();
  bool IsLoopback() const { return m_loopback; }
  // Creates the context (with the loopback's format, else without
  // attributes); the caller reads TakeError after.
  void CreateContext();
  // Loopback only: mixes that many sample frames into LastMix.
  void Render(int frames);
  // The last Render's sample frames (interleaved stereo, 16 bits).
  const std::vector<int16_t>& LastMix() const { return m_mix; }
  void MakeCurrent();
  // The pending device error as text, or null when there is none.
  const char* TakeError();
  // No current context, context destroyed, device closed.
  void Close();
  bool IsOpen() const { return m_device != nullptr; }

 private:
  void* m_device = nullptr;
  void* m_context = nullptr;
  bool m_loopback = false;
  void* m_render = nullptr;  // alcRenderSamplesSOFT
  std::vector<int16_t> m_mix;
};

// Listener gain 1, at the origin, at rest, facing -z with +y up.
void SetDefaultListener();

void ClearError();
int GetError();  // 0 when there is none
const char* ErrorText(int code);

bool GenSource(unsigned& source);
bool GenBuffers(unsigned* buffers, int count);
void DeleteSource(unsigned source);
void DeleteBuffers(const unsigned* buffers, int count);

// Pitch 1, position and velocity zero, relative to the listener; errors dropped.
void PrepareSource(unsigned source);
void SetGain(unsigned source, float gain);
void Play(unsigned source);
void Pause(unsigned source);
void Stop(unsigned source);
void Rewind(unsigned source);
void DetachBuffers(unsigned source);

int ProcessedCount(unsigned source);
int QueuedCount(unsigned source);
bool IsPlaying(unsigned source);
// Playing or paused: the sample offset is valid.
bool IsActive(unsigned source);
// Samples from the head of the queue; 0 once stopped.
int SampleOffset(unsigned source);

// Each returns the error code of its call, 0 on success.
int BufferData(unsigned buffer, int format, const void* data, int size, int frequency);
int QueueBuffer(unsigned source, unsigned buffer);
// Unqueues the oldest processed buffer; 0 when none could be unqueued.
unsigned UnqueueBuffer(unsigned source);
// Unqueues every buffer of a stopped source.
void UnqueueAll(unsigned source);

}  // namespace openal
