#pragma once
// The sound interface of all game and front-end code: effects with loop, fade
// and volume; one current music (the last entry of the music list, every
// other entry on its way out); pause and resume of all effects. The sources
// it started go back to cSoundManager once they have finished; Update runs
// once per frame, active or idle.
//
// Without a sound device every play, stop, pause and resume does nothing.

#include "sound/cFormSoundAdapter.h"
#include <atomic>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "resources/cResourceRef.h"

class cSoundManager;
class cSoundSource;

// Hears every start and stop asked of the player, with or without a sound
// device, before it plays anything; the game test bench records them.
class ISoundPlayerObserver {
 public:
  virtual ~ISoundPlayerObserver() = default;
  virtual void OnSoundStart(const std::string& name, bool isMusic, bool loop, float volume) = 0;
  // An empty name stands for the current music.
  virtual void OnSoundStop(const std::string& name, bool isMusic) = 0;
};

class cSoundPlayer : public cSingleton<cSoundPlayer> {
 public:
  struct sMusicEntry {
    cSoundSource* source;
    bool stopping;
  };

  cSoundPlayer();
  ~cSoundPlayer() override;

  // The new source, or null (empty handle, no device, no source). The player
  // keeps it and destroys it in Update once it has stopped: a caller may use
  // it only within the frame.
  cSoundSource* PlaySound(const cSoundRef& sound, bool loop, float fadeIn, float volume);
  void StopSound(const cSoundRef& sound, float fadeOut);
  bool IsSoundPlaying(const cSoundRef& sound);  // fading in, playing or fading out
  bool IsSoundActive(const cSoundRef& sound);   // fading in or playing
  void StopAll();
  void PauseAll();
  void ResumeAll();

  // Every other music stops at once and the new one fades in over a fixed
  // second; `fade` has no effect. Nothing happens while music of the same
  // sound plays, even when it is fading out.
  void PlayMusic(const cSoundRef& sound, float fade, float volume, bool loop);
  void PlayMusicFrom(const cSoundRef& sound, float startSeconds, float fadeIn, float volume, bool loop);
  // Brings back the listed source of the sound at full volume, or plays it.
  void SwitchMusic(const cSoundRef& sound, float fade);
  void StopMusic(float fadeOut);
  // Stops the current music but keeps it current, for StartCurrentMusic.
  void StopCurrentMusic(float fadeOut);
  void StartCurrentMusic(float fadeIn);
  bool IsMusicPlaying();
  bool IsMusicStopped();
  float GetMusicPosition();

  void Update();

  const std::vector<cSoundSource*>& GetSounds() const { return m_sounds; }
  const std::vector<sMusicEntry>& GetMusic() const { return m_music; }

  // Null removes it. Kept across players, so a test may set it before start-up.
  static void SetObserver(ISoundPlayerObserver* observer) { s_observer = observer; }

  // The standard music fade the callers pass; start-up raises it.
  float m_musicFadeTime = 1.1f;
  static constexpr float kMusicFadeIn = 1.0f;

 private:
  // The manager when sound is available, else null. Lists made under an
  // earlier manager are dropped: that manager deleted their sources.
  cSoundManager* Available();
  cSoundManager* Live();
  void StopEveryMusic(float fadeOut);

  std::vector<cSoundSource*> m_sounds;
  std::vector<sMusicEntry> m_music;
  cFormSoundAdapter m_formSounds;
  int m_managerGeneration = -1;

  static inline std::atomic<bool> s_shuttingDown{false};
  static inline ISoundPlayerObserver* s_observer = nullptr;
};

cSoundPlayer* GetSoundPlayer();
