/*
 * Keeps a location's sounds in step with its being entered, left, silenced and resumed. What must
 * outlast a visit, the loop list and the music text, lives in profile variables named after the
 * owner, while one-shots and ambient sounds live in the manager. Start brings the remembered loops
 * back and Stop silences them without forgetting them; both then pass on to an open close-up.
 * Update runs the ambient timer and drops finished one-shots. StopAllSounds and ResumeAllSounds
 * form a pair around the stop switch, which also holds Update still.
 */
#include "music/cLocationSoundManager.h"

#include <algorithm>

#include "foundation/Log.h"
#include "foundation/MathUtils.h"
#include "foundation/StreamStrings.h"
#include "music/GameMusicPlayer.h"
#include "location/cLocationForm.h"
#include "scenario/IGameScreen.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

namespace {

constexpr float kLocationLoopFadeIn = 1.0f;
constexpr float kLocationLoopFadeOut = 0.5f;
constexpr float kLocationSoundFade = 1.0f;
constexpr float kAmbientFadeIn = 0.5f;
constexpr char kSoundStoppedVariable[] = "global.__sys_sound_stopped";

cMusicManagerBase* LocationMusicManager() {
  IGameScreen* screen = GetGameScreen();
  return screen ? screen->GetGameMusic() : nullptr;
}

// Variables outside a player's profile go to a scratch text.
std::string& LocationProfileVariable(const std::string& text) {
  static std::string scratch;
  cGameProfile* profile = GetCurrentGameProfile();
  if (profile) return profile->GetVariable(text);
  scratch.clear();
  return scratch;
}

std::vector<std::string>* LocationGlobalLoops() {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile ? &profile->GetGlobalLoopSounds() : nullptr;
}

// The item's offset in the list, or npos.
size_t PipeListFind(const std::string& list, const std::string& name) {
  if (name.empty()) return std::string::npos;
  for (size_t start = 0; start < list.size();) {
    size_t bar = list.find('|', start);
    // An item counts only once its bar is there: in "rain|wind" the name "wind" is not found.
    if (bar == std::string::npos) return std::string::npos;
    if (list.compare(start, bar - start, name) == 0) return start;
    start = bar + 1;
  }
  return std::string::npos;
}

}  // namespace

bool PipeListHas(const std::string& list, const std::string& name) {
  return PipeListFind(list, name) != std::string::npos;
}

void PipeListAdd(const std::string& name, std::string& list) {
  if (name.empty() || PipeListHas(list, name)) return;
  list += name + "|";
}

void PipeListRemove(const std::string& name, std::string& list) {
  const size_t at = PipeListFind(list, name);
  // The item goes with its bar: taking "rain" out of "brain|rain|" erases five characters at
  // offset 6 and leaves "brain|".
  if (at != std::string::npos) list.erase(at, name.size() + 1);
}

std::vector<std::string> PipeListItems(const std::string& list) {
  std::vector<std::string> items;
  size_t start = 0;
  for (size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
    if (bar > start) items.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  return items;
}

std::string& cLocationSoundManager::LocationVariable(const std::string& name) const {
  return LocationProfileVariable(m_owner->GetName() + "." + name);
}

bool cLocationSoundManager::IsSoundStopped() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return profile && profile->FindVariable(kSoundStoppedVariable) == "true";
}

void cLocationSoundManager::PlaySound(const std::string& name, bool loop, bool fade) {
  GameMusicPlayer& player = GetGameMusicPlayer();
  if (loop) {
    PipeListAdd(name, LocationVariable("loop_sounds"));
    if (!player.IsSoundActive(name)) player.PlaySound(name, true, 0.0f, 1.0f);
    return;
  }
  player.PlaySound(name, false, 0.0f, 1.0f);
  m_oneShots.push_back(name);
}

// Takes the name out of the one-shots, the global loops and the loop list besides stopping the
// sound; a name left in one of them could be started again by Start or ResumeAllSounds.
void cLocationSoundManager::StopSound(const std::string& name, bool fade) {
  RemoveFromStringVector(m_oneShots, name);
  if (std::vector<std::string>* globals = LocationGlobalLoops()) RemoveFromStringVector(*globals, name);
  PipeListRemove(name, LocationVariable("loop_sounds"));
  GameMusicPlayer& player = GetGameMusicPlayer();
  if (player.IsSoundPlaying(name)) player.StopSound(name, fade ? kLocationSoundFade : 0.0f);
}

void cLocationSoundManager::AddRandomSound(const std::string& name, float weight) {
  m_totalWeight += weight;
  m_ambient.push_back(AmbientSound{name, weight});
}

// Scales a random roll by the average weight and picks among the sounds that weigh more than the
// result. With weights 1 and 3 the average is 2: a roll of 0.75 gives 1.5 and only the second
// sound qualifies, a roll of 0.25 gives 0.5 and both do. The list must not be empty, which
// StepAmbient checks, since its size is a divisor here.
size_t cLocationSoundManager::PickAmbient() const {
  const float threshold = RandomUnit() * m_totalWeight / static_cast<float>(m_ambient.size());
  std::vector<size_t> candidates;
  for (size_t i = 0; i < m_ambient.size(); ++i)
    if (m_ambient[i].weight > threshold) candidates.push_back(i);
  // With all weights zero nothing exceeds the threshold, so the pick is made from the whole list.
  if (candidates.empty()) return static_cast<size_t>(Random()) % m_ambient.size();
  return candidates[static_cast<size_t>(Random()) % candidates.size()];
}

void cLocationSoundManager::StepAmbient(float dt) {
  m_timer -= dt;
  if (m_timer >= 0.0f || m_ambient.empty()) return;
  const AmbientSound& chosen = m_ambient[PickAmbient()];
  GameMusicPlayer& player = GetGameMusicPlayer();
  // A chosen sound still playing: draw again next frame.
  if (player.IsSoundPlaying(chosen.sound)) return;
  player.PlaySound(chosen.sound, false, kAmbientFadeIn, 1.0f);
  // The next wait varies by a fifth either way: an interval of 10 gives 8 to 12 seconds, counted
  // from the start of this sound, not its end.
  m_timer = RandomRange(0.8f * m_ambientInterval, 1.2f * m_ambientInterval);
}

void cLocationSoundManager::Update(float dt) {
  // While stopped, the one-shot list must stay as it is: its sounds no longer play, so the
  // clean-up below would drop them before ResumeAllSounds could replay them.
  if (IsSoundStopped()) return;
  if (m_started) StepAmbient(dt);
  GameMusicPlayer& player = GetGameMusicPlayer();
  std::erase_if(m_oneShots, [&](const std::string& name) { return !player.IsSoundPlaying(name); });
}

void cLocationSoundManager::RestartLoopSounds() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : PipeListItems(LocationVariable("loop_sounds")))
    if (!player.IsSoundActive(name)) player.PlaySound(name, true, kLocationLoopFadeIn, 1.0f);
}

void cLocationSoundManager::StopLoopSounds() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : PipeListItems(LocationVariable("loop_sounds")))
    if (player.IsSoundActive(name)) player.StopSound(name, kLocationLoopFadeOut);
}

void cLocationSoundManager::PlayLoopSounds() {
  for (const std::string& name : PipeListItems(LocationVariable("loop_sounds")))
    GetGameMusicPlayer().PlaySound(name, true, kLocationLoopFadeIn, 1.0f);
}

void cLocationSoundManager::RestartGlobalLoops() {
  std::vector<std::string>* globals = LocationGlobalLoops();
  if (!globals) return;
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : *globals)
    if (!player.IsSoundPlaying(name)) player.PlaySound(name, true, kLocationLoopFadeIn, 1.0f);
}

void cLocationSoundManager::SetMusic(const std::string& text) {
  LocationVariable("music") = text;
  if (cMusicManagerBase* music = LocationMusicManager()) music->Resume();
}

void cLocationSoundManager::Start() {
  m_timer = 0.0f;
  m_started = true;
  cMusicManagerBase* music = LocationMusicManager();
  // Read first because SetMusic resumes the music; music that was paused is paused again below.
  const bool wasPaused = music && music->IsPaused();
  const std::string text = LocationVariable("music");
  SetMusic(text);
  if (wasPaused)
    music->Pause();
  else
    DK_LOG("Location start, music: \"%s\"", text.c_str());
  if (!IsSoundStopped()) {
    RestartLoopSounds();
    RestartGlobalLoops();
  }
  if (cLocationForm* closeUp = m_owner->GetOpenCloseUp()) closeUp->GetLocationSounds().Start();
}

void cLocationSoundManager::Stop() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : m_oneShots) player.StopSound(name, 0.0f);
  cLocationForm* parent = m_owner->GetParentLocation();
  std::vector<std::string>* globals = LocationGlobalLoops();
  // Global loops stop only with a top-level location; closing a close-up leaves them alone.
  if (!parent && globals) {
    for (const std::string& name : *globals)
      if (player.IsSoundPlaying(name)) player.StopSound(name, kLocationSoundFade);
  }
  StopLoopSounds();
  if (parent) {
    cLocationSoundManager& parentSounds = parent->GetLocationSounds();
    // The parent's text is written back unchanged; what counts is the Resume inside SetMusic, made
    // once the close-up's own loops have been told to stop.
    parentSounds.SetMusic(parentSounds.LocationVariable("music"));
  }
  if (cLocationForm* closeUp = m_owner->GetOpenCloseUp()) closeUp->GetLocationSounds().Stop();
}

void cLocationSoundManager::StopAllSounds() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : m_oneShots) player.StopSound(name, kLocationSoundFade);
  StopLoopSounds();
  if (std::vector<std::string>* globals = LocationGlobalLoops()) {
    for (const std::string& name : *globals)
      if (player.IsSoundPlaying(name)) player.StopSound(name, kLocationSoundFade);
  }
  for (const AmbientSound& ambient : m_ambient)
    if (player.IsSoundPlaying(ambient.sound)) player.StopSound(ambient.sound, kLocationSoundFade);
  m_started = false;
  // Kept in the profile, so it holds for every location's manager, not just this one; without a
  // profile the write goes to the scratch text and IsSoundStopped still answers false.
  LocationProfileVariable(kSoundStoppedVariable) = "true";
}

void cLocationSoundManager::ResumeAllSounds() {
  GameMusicPlayer& player = GetGameMusicPlayer();
  for (const std::string& name : m_oneShots) player.PlaySound(name, false, kLocationLoopFadeIn, 1.0f);
  PlayLoopSounds();
  RestartGlobalLoops();
  LocationProfileVariable(kSoundStoppedVariable) = "false";
  // A zero timer lets the next Update with a positive step draw an ambient sound at once instead
  // of waiting out an interval.
  m_timer = 0.0f;
  m_started = true;
}
