/*
 * Streams one sound through a borrowed OpenAL voice by refilling its buffers from a shared reader.
 * TakeVoice obtains the voice, Fill(true) loads its buffers from the saved position, and later
 * Fill calls recycle the played ones until the queue is empty and OnEnd runs. m_playPosition holds
 * the samples already taken off the queue, and m_queuedSamples the size of each buffer still on
 * it. The lock is recursive because these methods call one another while holding it.
 */
#include "sound/cOpenAlSource.h"

#include "foundation/Log.h"
#include "platform/OpenAlDevice.h"
#include "sound/cSoundImpl.h"

using Lock = std::lock_guard<std::recursive_mutex>;

cOpenAlSource::cOpenAlSource(cSoundImpl* impl, cSoundFormatReader* reader)
    : m_impl(impl), m_reader(reader) {}

cOpenAlSource::~cOpenAlSource() { DropVoice(); }

void cOpenAlSource::TakeVoice() {
  Lock lock(m_sourceLock);
  DropVoice();
  m_queuedCount = 0;
  // May leave no voice; the next Fill then reports the end through OnEnd.
  m_voice = m_impl ? m_impl->AcquireVoice(m_reader) : nullptr;
}

// Needs a voice, which callers check first.
int cOpenAlSource::CurrentOffset() const {
  // OpenAL Soft counts the offset from the head of the queue, processed
  // buffers included, and reads 0 once stopped: then only the processed
  // buffers tell how far it got.
  if (openal::IsActive(m_voice->m_source)) return openal::SampleOffset(m_voice->m_source);
  return QueuedSamples(openal::ProcessedCount(m_voice->m_source));
}

int cOpenAlSource::QueuedSamples(int count) const {
  int samples = 0;
  for (int i = 0; i < count && size_t(i) < m_queuedSamples.size(); ++i) samples += m_queuedSamples[size_t(i)];
  return samples;
}

void cOpenAlSource::DropVoice() {
  Lock lock(m_sourceLock);
  if (!m_voice) return;
  // Saved before the stop and rewind below, which lose the offset; a voice taken later resumes
  // from here.
  m_playPosition += CurrentOffset();
  unsigned source = m_voice->m_source;
  openal::Stop(source);
  openal::Rewind(source);
  openal::DetachBuffers(source);
  m_impl->ReleaseVoice(m_voice);
  m_voice = nullptr;
  m_queuedCount = 0;
  m_queuedSamples.clear();
}

void cOpenAlSource::Fill(bool first) {
  Lock lock(m_sourceLock);
  if (!m_voice) {
    OnEnd();
    return;
  }
  if (first) {
    // The decoder is shared, so this source's own read state says where its data continues.
    m_reader->SetPosition(m_readState, ReadPositionOf(m_playPosition));
    for (unsigned buffer : m_voice->m_buffers) FillBuffer(buffer);
    return;
  }
  unsigned source = m_voice->m_source;
  int processed = openal::ProcessedCount(source);
  if (processed > cOpenAlVoice::kBufferCount) return;
  for (int i = 0; i < processed; ++i) {
    unsigned buffer = openal::UnqueueBuffer(source);
    if (!m_queuedSamples.empty()) {
      // Keeps the reported position continuous. With buffers of 1000 samples and an offset of
      // 2500, removing two played buffers moves 2000 into m_playPosition and leaves an offset of
      // 500.
      m_playPosition += m_queuedSamples.front();
      m_queuedSamples.pop_front();
    }
    if (buffer != 0) FillBuffer(buffer);
  }
  // A source that played all its buffers before the refill has stopped by itself and must be
  // started again.
  if (!openal::IsPlaying(source)) PlayVoice();
  m_queuedCount = openal::QueuedCount(source);
  if (m_queuedCount <= 0) OnEnd();
}

void cOpenAlSource::FillBuffer(unsigned buffer) {
  // Finds the buffer's index, which also selects its data block in m_data.
  int index = 0;
  while (index < cOpenAlVoice::kBufferCount && m_voice->m_buffers[index] != buffer) ++index;
  if (index == cOpenAlVoice::kBufferCount) return;
  std::vector<uint8_t>& block = m_voice->m_data[index];
  if (block.empty()) return;
  int bytes = m_reader->Read(m_readState, block.data(), static_cast<int>(block.size()));
  if (bytes <= 0) return;  // the end of the sound: the buffer stays out of the queue
  int error = openal::BufferData(buffer, m_voice->m_format, block.data(), bytes, m_voice->m_frequency);
  if (error) DK_ERROR("OpenAL error 0x%x (%d): %s\n", error, error, openal::ErrorText(error));
  error = openal::QueueBuffer(m_voice->m_source, buffer);
  if (error) DK_ERROR("OpenAL error 0x%x (%d): %s\n", error, error, openal::ErrorText(error));
  ++m_queuedCount;
  const sWaveFormat* format = m_reader->GetFormat();
  const int frameBytes = format && format->blockAlign > 0 ? format->blockAlign : 1;
  // Appended in queue order, since Fill removes from the front. 4096 bytes of 16-bit stereo, at 4
  // bytes a frame, count as 1024.
  m_queuedSamples.push_back(bytes / frameBytes);
}

void cOpenAlSource::PlayVoice() {
  Lock lock(m_sourceLock);
  if (!m_voice) return;
  // Silent across the state change, so no click is heard.
  openal::SetGain(m_voice->m_source, 0.f);
  openal::Play(m_voice->m_source);
  openal::SetGain(m_voice->m_source, m_appliedGain);
}

void cOpenAlSource::PauseVoice() {
  Lock lock(m_sourceLock);
  if (!m_voice) return;
  openal::SetGain(m_voice->m_source, 0.f);
  openal::Pause(m_voice->m_source);
  openal::SetGain(m_voice->m_source, m_appliedGain);
}

void cOpenAlSource::SetGain(float gain) {
  Lock lock(m_sourceLock);
  if (!m_voice) return;
  m_appliedGain = gain;
  openal::SetGain(m_voice->m_source, gain);
}

int cOpenAlSource::ReadPositionOf(int playedSamples) const {
  // A looping sound counts on past its end; its reader can only be put back
  // inside it.
  if (!m_readState.m_loop) return playedSamples;
  const int total = m_reader->GetTotalSamples();
  // With 1000 samples in all, position 2500 becomes 500. An unknown total of 0 skips the modulo,
  // which would divide by zero.
  return total > 0 ? playedSamples % total : playedSamples;
}

int cOpenAlSource::GetPlayPosition() {
  Lock lock(m_sourceLock);
  // For a looping sound this keeps growing past the sound's length.
  return m_voice ? m_playPosition + CurrentOffset() : m_playPosition;
}
