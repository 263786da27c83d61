/*
 * Plays effects and music by sound resource, keeping plain pointers to sources that the manager
 * owns. Effects collect in m_sounds; in m_music the last entry is the current music, and earlier
 * ones may still be fading out. Calls that start sound go through Available, which creates the
 * manager if needed, while queries go through Live, which does not. Update destroys effects that
 * have ended and music that was told to stop and has done so.
 */
#include "sound/cSoundPlayer.h"


#include <algorithm>

#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundSource.h"

cSoundPlayer* GetSoundPlayer() { return cSoundPlayer::Instance(); }

namespace {

std::string PlayerSoundName(const cSoundRef& sound) { return sound ? sound->GetName() : std::string(); }

}  // namespace

cSoundPlayer::cSoundPlayer() {
  // The flag is static, so a player made after an earlier one was destroyed has to clear it, or
  // StopAll would do nothing.
  s_shuttingDown = false;
  SetFormSounds(&m_formSounds);
}

cSoundPlayer::~cSoundPlayer() {
  // Cleared only if it still points here; form sounds installed by someone else stay.
  if (GetFormSounds() == &m_formSounds) SetFormSounds(nullptr);
  StopAll();
  // Set after StopAll, which returns at once when the flag is up.
  s_shuttingDown = true;
  // The music sources are the manager's to delete.
  m_sounds.clear();
  m_music.clear();
}

// Returns the running manager or null, and first forgets sources that died with an earlier one. A
// manager deletes its sources when it goes, so the lists are cleared without touching the
// pointers. For example, sources made under generation 1 are dropped when the manager is gone (-1)
// or when generation 2 is found.
cSoundManager* cSoundPlayer::Live() {
  cSoundManager* manager = cSoundManager::IsManagerAlive() ? cSoundManager::Existing() : nullptr;
  int generation = manager ? cSoundManager::GetGeneration() : -1;
  if (generation != m_managerGeneration) {
    m_sounds.clear();
    m_music.clear();
    m_managerGeneration = generation;
  }
  return manager;
}

cSoundManager* cSoundPlayer::Available() {
  GetSoundManager();
  cSoundManager* manager = Live();
  return manager && manager->IsDeviceReady() ? manager : nullptr;
}

cSoundSource* cSoundPlayer::PlaySound(const cSoundRef& sound, bool loop, float fadeIn, float volume) {
  if (s_observer && sound) s_observer->OnSoundStart(PlayerSoundName(sound), false, loop, volume);
  cSoundManager* manager = Available();
  if (!manager || !sound) return nullptr;
  cSoundSource* source = manager->CreateSource(sound, false);
  if (!source) return nullptr;
  source->SetLoop(loop);
  source->SetVolume(volume);
  source->Restart(fadeIn);
  // The manager keeps ownership, and Update destroys the source once it neither plays nor is
  // paused, so the returned pointer is good only until then.
  m_sounds.push_back(source);
  return source;
}

void cSoundPlayer::StopSound(const cSoundRef& sound, float fadeOut) {
  if (s_observer && sound) s_observer->OnSoundStop(PlayerSoundName(sound), false);
  if (!Available() || !sound) return;
  // Stopped sources stay in the list so that a fade-out can finish; Update removes them later.
  for (cSoundSource* source : m_sounds)
    if (source->BelongsTo(sound)) source->Stop(fadeOut);
}

bool cSoundPlayer::IsSoundPlaying(const cSoundRef& sound) {
  if (!Live() || !sound) return false;
  return std::any_of(m_sounds.begin(), m_sounds.end(),
                     [&](cSoundSource* s) { return s->BelongsTo(sound) && s->IsPlaying(); });
}

bool cSoundPlayer::IsSoundActive(const cSoundRef& sound) {
  if (!Live() || !sound) return false;
  return std::any_of(m_sounds.begin(), m_sounds.end(),
                     [&](cSoundSource* s) { return s->BelongsTo(sound) && s->IsActive(); });
}

void cSoundPlayer::StopAll() {
  if (s_shuttingDown) return;
  // Only effects are destroyed; music is left alone.
  if (cSoundManager* manager = Live())
    for (cSoundSource* source : m_sounds) manager->DestroySource(source);
  m_sounds.clear();
}

void cSoundPlayer::PauseAll() {
  if (!Available()) return;
  for (cSoundSource* source : m_sounds)
    if (!source->IsPaused()) source->Pause(0.f);
}

void cSoundPlayer::ResumeAll() {
  if (!Available()) return;
  // This starts every paused effect, including one that was paused on its own before PauseAll.
  for (cSoundSource* source : m_sounds)
    if (source->IsPaused()) source->Start(0.f);
}

void cSoundPlayer::StopEveryMusic(float fadeOut) {
  for (sMusicEntry& entry : m_music) {
    entry.source->Stop(fadeOut);
    // The mark lets Update destroy the entry once its source has stopped. Without it the source is
    // kept and can be started again.
    entry.stopping = true;
  }
}

void cSoundPlayer::PlayMusic(const cSoundRef& sound, float /*fade*/, float volume, bool loop) {
  if (s_observer && sound) s_observer->OnSoundStart(PlayerSoundName(sound), true, loop, volume);
  cSoundManager* manager = Available();
  if (!manager) return;
  Update();
  if (!sound) return;
  // Asking for music that already plays changes nothing, not even its volume or loop flag.
  for (const sMusicEntry& entry : m_music)
    if (entry.source->BelongsTo(sound) && entry.source->IsPlaying()) return;
  // Callers pass fades meant for different things; one fixed pair keeps
  // them all working: the old music goes at once, the new one fades in.
  StopEveryMusic(0.f);
  cSoundSource* source = manager->CreateSource(sound, true);
  if (!source) return;
  source->SetLoop(loop);
  source->SetVolume(volume);
  source->Restart(kMusicFadeIn);
  source->SetVolume(volume);
  m_music.push_back({source, false});
}

void cSoundPlayer::PlayMusicFrom(const cSoundRef& sound, float startSeconds, float fadeIn, float volume,
                                 bool loop) {
  if (s_observer && sound) s_observer->OnSoundStart(PlayerSoundName(sound), true, loop, volume);
  cSoundManager* manager = Available();
  if (!manager) return;
  Update();
  if (!sound) return;
  // Unlike PlayMusic, there is no test for the same sound already playing: a start position was
  // asked for, so the music begins anew.
  StopEveryMusic(0.f);
  cSoundSource* source = manager->CreateSource(sound, true);
  if (!source) return;
  m_music.push_back({source, false});
  source->SetLoop(loop);
  // The source is started and stopped once at volume 0, so that the beginning of the sound is not
  // heard. Only after SetPosition has moved it does it get its real volume and fade in.
  source->SetVolume(0.f);
  source->Restart(0.f);
  source->Stop(0.f);
  source->SetPosition(source->SecondsToSamples(startSeconds));
  source->SetVolume(volume);
  source->Start(fadeIn);
}

void cSoundPlayer::SwitchMusic(const cSoundRef& sound, float fade) {
  if (!Available() || !sound) return;
  auto found = std::find_if(m_music.begin(), m_music.end(),
                            [&](const sMusicEntry& e) { return e.source->BelongsTo(sound); });
  if (found == m_music.end()) {
    // The fade has no effect on this path, as PlayMusic uses its own fixed pair.
    PlayMusic(sound, fade, 1.0f, true);
    return;
  }
  cSoundSource* source = found->source;
  // The entry is taken out first so that StopEveryMusic passes over it, then added at the back as
  // the current music with its stopping mark cleared. The source pointer is copied before, since
  // the erase invalidates the iterator.
  m_music.erase(found);
  StopEveryMusic(fade);
  source->Start(0.f);
  m_music.push_back({source, false});
}

void cSoundPlayer::StopMusic(float fadeOut) {
  if (s_observer) s_observer->OnSoundStop(std::string(), true);
  if (!Available() || m_music.empty()) return;
  m_music.back().source->Stop(fadeOut);
  m_music.back().stopping = true;
}

void cSoundPlayer::StopCurrentMusic(float fadeOut) {
  if (!Available() || m_music.empty()) return;
  // The entry is not marked as stopping, so Update keeps it and StartCurrentMusic can bring it
  // back; after StopMusic it would be destroyed.
  m_music.back().source->Stop(fadeOut);
}

void cSoundPlayer::StartCurrentMusic(float fadeIn) {
  if (!Available() || m_music.empty()) return;
  m_music.back().source->Start(fadeIn);
}

bool cSoundPlayer::IsMusicPlaying() {
  if (!Live()) return false;
  return std::any_of(m_music.begin(), m_music.end(),
                     [](const sMusicEntry& e) { return e.source->IsPlaying(); });
}

bool cSoundPlayer::IsMusicStopped() {
  if (!Live()) return false;
  // Not the opposite of IsMusicPlaying: with no music both are false, and while an older entry
  // fades out behind a stopped current one both are true.
  return !m_music.empty() && !m_music.back().source->IsPlaying();
}

float cSoundPlayer::GetMusicPosition() {
  if (!Live() || m_music.empty()) return 0.f;
  cSoundSource* source = m_music.back().source;
  return source->SamplesToSeconds(source->GetPositionSamples());
}

void cSoundPlayer::Update() {
  cSoundManager* manager = Live();
  if (!manager) return;
  // The test also destroys the source. That works because remove_if calls it exactly once per
  // element, and the erase then drops the dead pointers.
  auto ended = [&](cSoundSource* s) {
    if (s->IsPlaying() || s->IsPaused()) return false;
    manager->DestroySource(s);
    return true;
  };
  m_sounds.erase(std::remove_if(m_sounds.begin(), m_sounds.end(), ended), m_sounds.end());
  auto stopped = [&](const sMusicEntry& e) {
    // Music that merely played to its end is not marked, so it stays as the current entry and
    // IsMusicStopped can report it.
    if (!e.stopping || !e.source->IsStopped()) return false;
    manager->DestroySource(e.source);
    return true;
  };
  m_music.erase(std::remove_if(m_music.begin(), m_music.end(), stopped), m_music.end());
}
