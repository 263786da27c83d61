#pragma once
// The sounds of one location or close-up form: one-shots the script plays,
// looping sounds remembered in the location variable "loop_sounds" (a bar
// list, "rain|wind|") so they return with the player, the profile's global
// loops, weighted ambient sounds at random intervals, and the switch
// "global.__sys_sound_stopped" that silences all of it around a movie.
// Main thread only.

#include <string>
#include <vector>

class cLocationForm;

// Bar lists: every item is followed by "|". Items compare whole, so "rain"
// is not found inside "brain|".
bool PipeListHas(const std::string& list, const std::string& name);
void PipeListAdd(const std::string& name, std::string& list);
void PipeListRemove(const std::string& name, std::string& list);
// The non-empty items in order.
std::vector<std::string> PipeListItems(const std::string& list);

class cLocationSoundManager {
 public:
  struct AmbientSound {
    std::string sound;
    float weight = 0.0f;
  };

  explicit cLocationSoundManager(cLocationForm* owner) : m_owner(owner) {}

  void Update(float dt);
  void Start();
  void Stop();
  // The fade flag does not fade a sound in: sounds start at full volume.
  void PlaySound(const std::string& name, bool loop, bool fade);
  void StopSound(const std::string& name, bool fade);
  void StopAllSounds();
  void ResumeAllSounds();
  void AddRandomSound(const std::string& name, float weight);
  void SetAmbientInterval(float seconds) { m_ambientInterval = seconds; }
  // Writes the location's music text and resumes the game music.
  void SetMusic(const std::string& text);
  bool IsSoundStopped() const;

  const std::vector<std::string>& GetOneShots() const { return m_oneShots; }
  const std::vector<AmbientSound>& GetAmbientSounds() const { return m_ambient; }
  float GetAmbientInterval() const { return m_ambientInterval; }
  float GetTimer() const { return m_timer; }
  bool IsStarted() const { return m_started; }
  // Held false while a script popup covers the location.
  void SetStarted(bool started) { m_started = started; }

 private:
  std::string& LocationVariable(const std::string& name) const;
  void StepAmbient(float dt);
  size_t PickAmbient() const;
  void RestartLoopSounds();
  void StopLoopSounds();
  void PlayLoopSounds();
  void RestartGlobalLoops();

  cLocationForm* m_owner;
  float m_ambientInterval = 0.0f;
  float m_totalWeight = 0.0f;
  std::vector<AmbientSound> m_ambient;
  bool m_started = false;
  float m_timer = 0.0f;
  std::vector<std::string> m_oneShots;
};
