#pragma once
// One playing instance of a sound: its own volume, a fade state machine
// (Update, run on the sound thread through cSoundManager::UpdateStep), its
// group (music or effects) and its own lock. The OpenAL side (voice, buffers,
// read state, play position) is the base class.
//
// Levels applied to the voice are a value (the volume or a fade level) times
// the group volume of the manager.

#include <cstdint>

#include "resources/cResourceRef.h"
#include "sound/cOpenAlSource.h"

class cResourceSound;
class cSoundImpl;
class cSoundManager;

class cSoundSource : public cOpenAlSource {
 public:
  enum eState { kNew = 0, kFadingIn = 1, kPlaying = 2, kFadingOut = 4, kStopped = 5 };
  // A fade at or below this many seconds happens at once.
  static constexpr float kFadeEpsilon = 0.0001f;

  // Made by cSoundManager::CreateSource only; the sound must have a reader.
  cSoundSource(cSoundManager* manager, cSoundImpl* impl, const cSoundRef& sound, bool isMusic);
  // Releases the voice, leaves the manager's lists, drops the sound.
  ~cSoundSource() override;

  void OnEnd() override { Stop(0.f); }

  bool IsPlaying();  // fading in, playing or fading out
  bool IsStopped();
  bool IsPaused();
  bool IsActive();  // fading in or playing
  bool IsMusic() const { return m_isMusic; }
  bool IsSuspended();
  int GetState();
  float GetFadeRemaining();
  float GetFadeTime();

  float GetVolume();
  // Applied at once unless a fade is running; the fade picks it up.
  void SetVolume(float volume);
  void SetLoop(bool loop);

  void Start(float fadeIn);
  void Stop(float fadeOut);
  void Pause(float fadeOut);
  // From the start of the sound; the way to start a new source.
  void Restart(float fadeIn);
  void SetPosition(int64_t samples);

  int64_t GetPositionSamples();
  float GetPositionSeconds();
  int64_t SecondsToSamples(float seconds);
  float SamplesToSeconds(int64_t samples);

  // The fade step of the sound thread.
  void Update(float dt);
  void Suspend();
  void Resume();

  cResourceSound* GetSound() const { return m_sound.Get(); }
  bool BelongsTo(const cSoundRef& sound) const { return sound && sound.Get() == m_sound.Get(); }

 private:
  void ApplyLevel(float level);
  bool IsFading() const { return m_state == kFadingIn || m_state == kFadingOut; }
  void StopNow();
  void StartVoice(float fadeIn);
  void Refill() { Fill(false); }
  void WrapPosition();
  bool ReadStoredPosition(int& stored);
  int VoiceOffset();
  uint32_t SampleRate() const;

  cSoundManager* m_manager;
  cSoundRef m_sound;
  int m_state = kNew;
  float m_volume = 1.f;
  float m_fadeRemaining = 0.f;
  float m_fadeTime = 0.f;
  bool m_isMusic;
  bool m_paused = false;
  bool m_suspended = false;
};
