#pragma once
// The OpenAL back end, and the owner of the sound thread: the default device
// with its one context, a pool of streaming voices, and the one thread that
// runs cSoundManager::UpdateStep every 200 ms plus the step's own time. The
// fade arithmetic itself is cSoundSource::Update (sound/cSoundSource.h).
//
// In a counted run (cFrameSync) the device is a loopback one instead, mixed
// by the frame loop (MixUntil) as far as the application clock has come:
// play positions, ends of sounds and the movies that keep their sound's time
// then follow the frames, and the thread leaves the steps to the frames too.
// Nothing is heard.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/Delegate.h"
#include "foundation/cEvent.h"
#include "foundation/cThread.h"
#include "platform/OpenAlDevice.h"

class cSoundFormatReader;
struct sWaveFormat;

// One OpenAL source with three streaming buffers of one second each; made
// once at start-up and reused for sound after sound.
struct cOpenAlVoice {
  static constexpr int kBufferCount = 3;
  int m_bufferCount = kBufferCount;
  int m_format = 0;
  int m_frequency = 0;
  unsigned m_source = 0;
  unsigned m_buffers[kBufferCount] = {};
  std::vector<uint8_t> m_data[kBufferCount];
};

class cSoundImpl : public cThread {
 public:
  static constexpr int kMaxVoices = 256;
  static constexpr unsigned kStepMs = 200;

  cSoundImpl();
  ~cSoundImpl() override;

  bool IsDeviceReady() const { return m_deviceReady; }
  // The loopback device of a counted run.
  bool IsFrameStepped() const { return m_device.IsLoopback(); }
  // Frame-stepped only: mixes from the first call's time up to `seconds`.
  void MixUntil(double seconds);
  // Frame-stepped only: every sample frame mixed from now on is appended to
  // `into` (interleaved stereo, 16 bits, kLoopbackFrequency) until this is
  // called with null; a test's ear, since the loopback device plays nothing.
  void RecordMix(std::vector<int16_t>* into) { m_mixRecord = into; }
  // Installed by the manager before it resumes the thread.
  void SetUpdateJob(const cDelegate<void()>& job);

  // A free voice prepared for the reader's format, or null (no device, pool
  // empty, no reader). The last voice released is the first taken.
  cOpenAlVoice* AcquireVoice(cSoundFormatReader* reader);
  void ReleaseVoice(cOpenAlVoice* voice);
  int GetFreeVoiceCount();

  // Guards the manager's source lists; re-entered by the manager.
  std::recursive_mutex& GetSoundLock() { return m_soundLock; }

  // Set once the manager's constructor has returned, cleared at the end of
  // its destruction: the job never runs on a half-built manager.
  static void SetManagerExists(bool exists) { s_managerExists = exists; }
  static bool ManagerExists() { return s_managerExists; }

  // AL_FORMAT_MONO8 ... AL_FORMAT_STEREO16 for channels and bits.
  static int FormatFor(const sWaveFormat& format);

 protected:
  bool Run() override;
  void OnStop() override;

 private:
  void OpenDevice();
  void FillPool();
  cOpenAlVoice* CreateVoice();
  static void DestroyVoice(cOpenAlVoice* voice);

  static inline std::atomic<bool> s_managerExists{false};

  bool m_deviceReady = false;
  openal::cDevice m_device;
  bool m_mixStarted = false;
  double m_mixStart = 0;
  int64_t m_mixedFrames = 0;
  std::vector<int16_t>* m_mixRecord = nullptr;
  std::recursive_mutex m_soundLock;
  std::mutex m_poolLock;
  std::vector<cOpenAlVoice*> m_pool;
  std::mutex m_jobLock;  // the delegate's count is not atomic
  cDelegate<void()> m_updateJob;
  cEvent m_wake{false, true};
};
