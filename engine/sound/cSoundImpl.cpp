/*
 * Owns the sound device, the pool of voices and the loop that runs the installed update job. The
 * constructor opens the device and makes the voices up front; a source then borrows one with
 * AcquireVoice and hands it back with ReleaseVoice. In real time Run calls the job, while in a
 * frame-stepped run it only waits and MixUntil renders the sound instead.
 */
#include "sound/cSoundImpl.h"

#include <algorithm>
#include <cmath>

#include "foundation/Log.h"
#include "foundation/cFrameSync.h"
#include "sound/cSoundFormatReader.h"

cSoundImpl::cSoundImpl() {
  OpenDevice();
  if (m_deviceReady) FillPool();
}

cSoundImpl::~cSoundImpl() {
  // The thread is stopped before the pool is emptied, and the voices go before the device they
  // were made on. Only voices in the pool are destroyed here, so sources must have returned theirs
  // by now.
  Stop();
  {
    std::lock_guard<std::mutex> lock(m_poolLock);
    for (cOpenAlVoice* voice : m_pool) DestroyVoice(voice);
    m_pool.clear();
  }
  // Closing the device also finishes what the wave writer has written.
  m_device.Close();
  std::lock_guard<std::mutex> lock(m_jobLock);
  m_updateJob.Reset();
}

void cSoundImpl::OpenDevice() {
  m_deviceReady = cFrameSync::IsCounted() && m_device.OpenLoopback();
  if (cFrameSync::IsCounted() && !m_deviceReady) DK_WARNING("cSoundImpl: no loopback device: sound keeps real time");
  // Reached in an ordinary run, and also as the fallback when a counted run got no loopback
  // device.
  if (!m_deviceReady) m_deviceReady = m_device.OpenDefault();
  if (!m_deviceReady) DK_ERROR("cSoundImpl: Error!! Unable Initialize sound device!");
  m_device.CreateContext();
  if (const char* error = m_device.TakeError()) DK_ERROR("OpenALC error: %s\n", error);
  m_device.MakeCurrent();
  if (const char* error = m_device.TakeError()) DK_ERROR("OpenALC error: %s\n", error);
  openal::SetDefaultListener();
}

void cSoundImpl::FillPool() {
  while (m_pool.size() < kMaxVoices) {
    cOpenAlVoice* voice = CreateVoice();
    // The first refusal ends the filling: a device that grants fewer than kMaxVoices sources just
    // gives a smaller pool.
    if (!voice) break;
    m_pool.push_back(voice);
  }
}

cOpenAlVoice* cSoundImpl::CreateVoice() {
  openal::ClearError();
  auto* voice = new cOpenAlVoice;
  if (!openal::GenSource(voice->m_source)) {
    delete voice;
    return nullptr;
  }
  if (!openal::GenBuffers(voice->m_buffers, cOpenAlVoice::kBufferCount)) {
    openal::DeleteBuffers(voice->m_buffers, cOpenAlVoice::kBufferCount);
    openal::DeleteSource(voice->m_source);
    delete voice;
    return nullptr;
  }
  return voice;
}

void cSoundImpl::DestroyVoice(cOpenAlVoice* voice) {
  // OpenAL refuses to delete a buffer that is still queued on a source, so the source is stopped
  // and its queue emptied first.
  openal::Stop(voice->m_source);
  openal::UnqueueAll(voice->m_source);
  openal::DeleteSource(voice->m_source);
  openal::DeleteBuffers(voice->m_buffers, cOpenAlVoice::kBufferCount);
  delete voice;
}

int cSoundImpl::FormatFor(const sWaveFormat& format) {
  bool wide = format.bitsPerSample == 16;
  if (format.channels == 2) return wide ? openal::kFormatStereo16 : openal::kFormatStereo8;
  return wide ? openal::kFormatMono16 : openal::kFormatMono8;
}

cOpenAlVoice* cSoundImpl::AcquireVoice(cSoundFormatReader* reader) {
  cOpenAlVoice* voice = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_poolLock);
    if (!m_deviceReady || m_pool.empty() || !reader) return nullptr;
    voice = m_pool.back();
    m_pool.pop_back();
  }
  // Once off the pool the voice belongs to this caller alone, so it is set up without the lock.
  const sWaveFormat& format = *reader->GetFormat();
  voice->m_format = FormatFor(format);
  voice->m_frequency = static_cast<int>(format.samplesPerSec);
  openal::PrepareSource(voice->m_source);
  // One second per block: 176400 bytes for 16-bit stereo at 44100 Hz.
  for (auto& block : voice->m_data) block.resize(format.avgBytesPerSec);
  return voice;
}

void cSoundImpl::ReleaseVoice(cOpenAlVoice* voice) {
  if (!voice) return;
  std::lock_guard<std::mutex> lock(m_poolLock);
  m_pool.push_back(voice);
}

int cSoundImpl::GetFreeVoiceCount() {
  std::lock_guard<std::mutex> lock(m_poolLock);
  return static_cast<int>(m_pool.size());
}

void cSoundImpl::SetUpdateJob(const cDelegate<void()>& job) {
  std::lock_guard<std::mutex> lock(m_jobLock);
  m_updateJob = job;
}

void cSoundImpl::MixUntil(double seconds) {
  if (!IsFrameStepped()) return;
  if (!m_mixStarted) {
    m_mixStarted = true;
    m_mixStart = seconds;
  }
  // Counted from the first call rather than summed per frame, so rounding errors do not add up
  // over a long run.
  const int64_t due = std::llround((seconds - m_mixStart) * openal::cDevice::kLoopbackFrequency);
  // At most a second per call: a clock that jumps ahead loses the rest.
  const int64_t frames = std::min<int64_t>(due - m_mixedFrames, openal::cDevice::kLoopbackFrequency);
  if (frames > 0) {
    m_device.Render(static_cast<int>(frames));
    if (m_mixRecord) m_mixRecord->insert(m_mixRecord->end(), m_device.LastMix().begin(), m_device.LastMix().end());
  }
  // A clock that steps back lowers this mark too, so mixing resumes with the next advance instead
  // of waiting for the old time to be reached.
  m_mixedFrames = due;
}

bool cSoundImpl::Run() {
  if (ManagerExists() && !IsFrameStepped()) {
    cDelegate<void()> job;
    {
      std::lock_guard<std::mutex> lock(m_jobLock);
      // The job is copied so that it can run without m_jobLock, leaving SetUpdateJob free to
      // proceed during a long step.
      job = m_updateJob;
    }
    job();
    std::lock_guard<std::mutex> lock(m_jobLock);
    // The copy shares its count with m_updateJob, so it is dropped under the lock; its destructor
    // would run only after the lock was released.
    job.Reset();
  }
  // A timed wait rather than a sleep, so that a stop is prompt.
  m_wake.Wait(kStepMs);
  return true;
}

void cSoundImpl::OnStop() { m_wake.Set(); }
