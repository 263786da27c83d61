#pragma once
// The OpenAL side of one playing sound: takes a voice when it starts,
// streams PCM from the sound's reader into the voice's buffers, refills them
// as they play out and keeps the play position across stops.

#include <deque>
#include <mutex>

#include "sound/cSoundFormatReader.h"

class cSoundImpl;
struct cOpenAlVoice;

class cOpenAlSource {
 public:
  // The reader belongs to the sound and is shared by its sources.
  cOpenAlSource(cSoundImpl* impl, cSoundFormatReader* reader);
  virtual ~cOpenAlSource();
  cOpenAlSource(const cOpenAlSource&) = delete;
  cOpenAlSource& operator=(const cOpenAlSource&) = delete;

  // The sound has played out (or could not start).
  virtual void OnEnd() {}

  void TakeVoice();
  void DropVoice();
  // First: position the read state and fill all three buffers; otherwise
  // refill the buffers that have played. Ends through OnEnd.
  void Fill(bool first);
  void PlayVoice();
  void PauseVoice();
  void SetGain(float gain);
  // Samples since the start of the sound.
  int GetPlayPosition();

  bool HasVoice() const { return m_voice != nullptr; }
  cOpenAlVoice* GetVoice() const { return m_voice; }
  float GetAppliedGain() const { return m_appliedGain; }
  int GetQueuedCount() const { return m_queuedCount; }
  cSoundFormatReader* GetReader() const { return m_reader; }
  cSoundReadState& GetReadState() { return m_readState; }
  // Every operation above takes it; callers may hold it around several.
  std::recursive_mutex& GetSourceLock() { return m_sourceLock; }

 protected:
  void SetPlayPosition(int samples) { m_playPosition = samples; }

 private:
  void FillBuffer(unsigned buffer);
  // Samples of the oldest `count` queued buffers.
  int QueuedSamples(int count) const;
  // Samples played from the oldest buffer still queued.
  int CurrentOffset() const;
  // Where in the sound the reader resumes after that many played samples.
  int ReadPositionOf(int playedSamples) const;

  std::recursive_mutex m_sourceLock;
  cSoundImpl* m_impl;
  cOpenAlVoice* m_voice = nullptr;
  cSoundFormatReader* m_reader;
  cSoundReadState m_readState;
  int m_playPosition = 0;
  // Samples of each queued buffer, oldest first: the last buffer of a sound
  // holds less than a second.
  std::deque<int> m_queuedSamples;
  float m_appliedGain = 1.f;
  int m_queuedCount = 0;
};
