#pragma once
// The engine's sound service: owns every playing source, keeps them in a music
// and an effects group whose volumes follow "music_volume" and
// "sound_volume" (whole percents), drives the fades (UpdateStep, called on
// the sound thread that cSoundImpl owns, steps each source's fade in
// cSoundSource::Update) and freezes every source while the window is inactive. Game code goes through
// cSoundPlayer; the movie player uses the manager directly.
//
// Lock order: the sound lock (source lists), a source's lock, the group
// volume lock, the voice-pool lock.

#include <atomic>
#include <deque>
#include <mutex>

#include "foundation/SingletoneBase.h"
#include "resources/cResourceRef.h"
#include "sound/cSoundImpl.h"

class cSoundSource;

class cSoundManager : public cSingleton<cSoundManager> {
 public:
  cSoundManager();
  ~cSoundManager() override;

  // Null when the sound has no reader. The new source is silent until
  // Restart; while the window is inactive it starts suspended.
  cSoundSource* CreateSource(const cSoundRef& sound, bool isMusic);
  void DestroySource(cSoundSource* source);
  bool RemoveSource(cSoundSource* source);

  // Percent of full volume; every source of the group follows.
  void SetSoundVolume(int percent);
  void SetMusicVolume(int percent);
  float GetGroupVolume(bool isMusic);

  bool IsDeviceReady() const { return m_impl.IsDeviceReady(); }
  // The frame's call. Timing lives on the sound thread, but in a counted
  // run, where the frames step and mix the sound (cSoundImpl).
  void Update();
  void OnActivate(bool active);
  bool IsActive() const { return m_active; }

  // One step of the sound thread: dt from the application clock, then every
  // fade and refill. Tests call it directly over a frozen clock.
  void UpdateStep();

  cSoundImpl& GetImpl() { return m_impl; }
  const std::deque<cSoundSource*>& GetMusicSources() const { return m_musicSources; }
  const std::deque<cSoundSource*>& GetEffectSources() const { return m_effectSources; }

  // Set from construction until destruction has deleted the sources.
  static bool IsManagerAlive() { return s_managerAlive.load(); }
  // Counts constructions, so holders of sources can tell a new manager.
  static int GetGeneration() { return s_generation.load(); }

 private:
  using Lock = std::lock_guard<std::recursive_mutex>;

  void SetGroupVolume(bool isMusic, int percent);
  void ApplyConfiguration(float music, float sound);
  void BindConfiguration();
  void UnbindConfiguration();
  float GetMusicVolumeValue() { return GetGroupVolume(true); }
  float GetSoundVolumeValue() { return GetGroupVolume(false); }
  void OnMusicVolumeChanged(float value);
  void OnSoundVolumeChanged(float value);
  double Now();

  cSoundImpl m_impl;  // first in, last out: sources give their voices back to it
  std::deque<cSoundSource*> m_effectSources;
  std::deque<cSoundSource*> m_musicSources;
  std::mutex m_volumeLock;
  float m_soundVolume = 1.f;
  float m_musicVolume = 1.f;
  bool m_active = true;
  double m_lastUpdateTime = 0;

  static inline std::atomic<bool> s_managerAlive{false};
  static inline std::atomic<int> s_generation{0};
};

// The lazy getter: the sound thread runs the update job only once this has
// returned the finished manager.
cSoundManager* GetSoundManager();
