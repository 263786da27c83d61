/*
 * Moves one sound between silent, fading in, playing and fading out. Start and Stop set the state
 * and the fade timer, and take or drop the voice; Update then advances the fade, sets the gain and
 * refills the buffers. The volume set by the caller stays in m_volume, while the gain of the voice
 * follows the fade and the group volume. The state changes and Update share the source lock, which
 * has to be recursive because Pause, Restart and SetPosition call other locked methods, and Fill
 * can come back into Stop through OnEnd.
 */
#include "sound/cSoundSource.h"

#include <algorithm>
#include <cmath>

#include "platform/OpenAlDevice.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundImpl.h"
#include "sound/cSoundManager.h"

using Lock = std::lock_guard<std::recursive_mutex>;

cSoundSource::cSoundSource(cSoundManager* manager, cSoundImpl* impl, const cSoundRef& sound, bool isMusic)
    : cOpenAlSource(impl, sound ? sound->GetReader() : nullptr),
      m_manager(manager),
      m_sound(sound),
      m_isMusic(isMusic) {}

cSoundSource::~cSoundSource() {
  DropVoice();
  if (m_manager) m_manager->RemoveSource(this);
}

bool cSoundSource::IsPlaying() {
  Lock lock(GetSourceLock());
  return m_state == kFadingIn || m_state == kPlaying || m_state == kFadingOut;
}

bool cSoundSource::IsActive() {
  Lock lock(GetSourceLock());
  return m_state == kFadingIn || m_state == kPlaying;
}

bool cSoundSource::IsStopped() {
  Lock lock(GetSourceLock());
  return m_state == kStopped;
}

bool cSoundSource::IsPaused() {
  Lock lock(GetSourceLock());
  return m_paused;
}

bool cSoundSource::IsSuspended() {
  Lock lock(GetSourceLock());
  return m_suspended;
}

int cSoundSource::GetState() {
  Lock lock(GetSourceLock());
  return m_state;
}

float cSoundSource::GetFadeRemaining() {
  Lock lock(GetSourceLock());
  return m_fadeRemaining;
}

float cSoundSource::GetFadeTime() {
  Lock lock(GetSourceLock());
  return m_fadeTime;
}

float cSoundSource::GetVolume() {
  Lock lock(GetSourceLock());
  return m_volume;
}

void cSoundSource::SetVolume(float volume) {
  Lock lock(GetSourceLock());
  m_volume = volume;
  // During a fade only the stored value changes; the next Update computes its level from it, so
  // the fade bends towards the new volume without a jump.
  if (!IsFading()) ApplyLevel(volume);
}

void cSoundSource::SetLoop(bool loop) {
  Lock lock(GetSourceLock());
  GetReadState().m_loop = loop;
}

void cSoundSource::ApplyLevel(float level) {
  float group = m_manager ? m_manager->GetGroupVolume(m_isMusic) : 1.f;
  SetGain(level * group);
}

void cSoundSource::StopNow() {
  m_state = kStopped;
  PauseVoice();
  DropVoice();  // records the play position
}

// Clears the paused flag in every case, so Pause has to set it after this call.
void cSoundSource::Stop(float fadeOut) {
  Lock lock(GetSourceLock());
  m_paused = false;
  if (fadeOut > kFadeEpsilon) {
    if (m_state == kFadingIn && m_fadeTime > kFadeEpsilon) {
      // Fade out from the level the fade-in reached.
      m_state = kFadingOut;
      // Example: a 2 s fade-in with 0.5 s left has reached 75 % of the volume. Stop(4) leaves 4 *
      // (1 - 0.5 / 2) = 3 s of 4, which Update again turns into 75 %.
      m_fadeRemaining = fadeOut * (1.f - m_fadeRemaining / m_fadeTime);
      m_fadeTime = fadeOut;
      return;
    }
    // A fade-out already running keeps its own timing; only a stop without a fade cuts it short.
    if (m_state == kFadingOut && m_fadeTime > kFadeEpsilon) return;
    if (m_state == kPlaying) {
      m_state = kFadingOut;
      m_fadeRemaining = m_fadeTime = fadeOut;
      return;
    }
  }
  // Also reached by a new source, with or without a fade. Restart relies on this, because Start
  // does nothing in kNew.
  StopNow();
}

void cSoundSource::Start(float fadeIn) {
  Lock lock(GetSourceLock());
  if (fadeIn > kFadeEpsilon && m_fadeTime > kFadeEpsilon && m_state == kFadingOut) {
    // Fade in from the level the fade-out reached.
    m_state = kFadingIn;
    // The mirror of Stop: a 2 s fade-out with 0.5 s left stands at 25 %, so Start(4) leaves 3 s of
    // 4 and the level goes on from 25 %. The voice is kept.
    m_fadeRemaining = fadeIn * (1.f - m_fadeRemaining / m_fadeTime);
    m_fadeTime = fadeIn;
    m_paused = false;
    return;
  }
  if (m_state == kFadingOut || m_state == kStopped) StartVoice(fadeIn);
}

// The state is set before Fill because Fill may end the source through OnEnd; set afterwards, it
// would overwrite kStopped. The gain is set before PlayVoice, so a fade-in never begins with a
// burst at the old level.
void cSoundSource::StartVoice(float fadeIn) {
  TakeVoice();  // drops the old voice first, recording the position
  if (fadeIn > kFadeEpsilon) {
    ApplyLevel(0.f);
    m_fadeRemaining = m_fadeTime = fadeIn;
    m_state = kFadingIn;
  } else {
    ApplyLevel(m_volume);
    m_state = kPlaying;
  }
  m_paused = false;
  Fill(true);  // without a voice this ends the source through OnEnd
  if (m_state == kStopped) return;
  // A suspended source keeps its filled voice silent until Resume plays it.
  if (!m_suspended) PlayVoice();
}

void cSoundSource::Pause(float fadeOut) {
  Lock lock(GetSourceLock());
  Stop(fadeOut);
  // With a fade the source counts as paused at once, while it can still be heard fading out.
  m_paused = true;
}

void cSoundSource::Restart(float fadeIn) {
  Lock lock(GetSourceLock());
  Stop(0.f);
  if (GetReader()) GetReader()->Rewind(GetReadState());
  SetPlayPosition(0);
  Start(fadeIn);
  m_paused = false;
}

// Works by a full stop and start, so a running fade is dropped: a source that was fading in or out
// goes on in kPlaying at its volume. One that was not playing ends up in kStopped at the new
// position.
void cSoundSource::SetPosition(int64_t samples) {
  Lock lock(GetSourceLock());
  float volume = m_volume;
  SetVolume(0.f);
  // Read before Stop, after which it would be false.
  bool wasPlaying = IsPlaying();
  Stop(0.f);
  // The play position is a 32-bit count.
  SetPlayPosition(static_cast<int>(static_cast<uint32_t>(samples)));
  if (wasPlaying) Start(0.f);
  SetVolume(volume);
}

int64_t cSoundSource::GetPositionSamples() { return GetPlayPosition(); }

float cSoundSource::GetPositionSeconds() {
  Lock lock(GetSourceLock());
  return SamplesToSeconds(GetPlayPosition());
}

uint32_t cSoundSource::SampleRate() const {
  cSoundFormatReader* reader = GetReader();
  return reader ? reader->GetFormat()->samplesPerSec : 0;
}

int64_t cSoundSource::SecondsToSamples(float seconds) {
  uint32_t rate = SampleRate();
  return rate ? std::llround(static_cast<double>(seconds) * rate) : 0;
}

float cSoundSource::SamplesToSeconds(int64_t samples) {
  uint32_t rate = SampleRate();
  return rate ? static_cast<float>(static_cast<double>(samples) / rate) : 0.f;
}

void cSoundSource::Update(float dt) {
  Lock lock(GetSourceLock());
  // The fade timer stands still too, so a fade goes on after Resume from where it was.
  if (m_suspended) return;
  switch (m_state) {
    case kFadingIn:
      if (m_fadeRemaining > 0.f) {
        m_fadeRemaining -= dt;
        // With volume 0.8 and 0.25 s left of 1 s this gives 0.8 * 0.75 = 0.6. The last step can
        // take the remaining time below zero, hence the clamp. The divisor is not zero, since a
        // fade state is entered only with a time above kFadeEpsilon.
        ApplyLevel(std::clamp(m_volume * (m_fadeTime - m_fadeRemaining) / m_fadeTime, 0.f, 1.f));
      } else {
        ApplyLevel(m_volume);
        m_state = kPlaying;
        m_fadeRemaining = 0.f;
      }
      WrapPosition();
      Refill();
      break;
    case kPlaying:
      Refill();
      break;
    case kFadingOut:
      if (m_fadeRemaining > 0.f) {
        m_fadeRemaining -= dt;
        ApplyLevel(std::clamp(m_volume * m_fadeRemaining / m_fadeTime, 0.f, 1.f));
        Refill();
      } else {
        m_fadeRemaining = 0.f;
        StopNow();
      }
      break;
    default:
      break;
  }
}

// The base class's running offset, read the way it reads it.
int cSoundSource::VoiceOffset() {
  cOpenAlVoice* voice = GetVoice();
  if (openal::IsActive(voice->m_source)) return openal::SampleOffset(voice->m_source);
  return openal::ProcessedCount(voice->m_source) * voice->m_frequency;
}

// The stored position (the start of the oldest queued buffer). The base adds
// the voice's running offset, which the mixer moves on; the read counts only
// when the offset stood still across it.
bool cSoundSource::ReadStoredPosition(int& stored) {
  if (!HasVoice()) {
    stored = GetPlayPosition();
    return true;
  }
  for (int attempt = 0; attempt < 4; ++attempt) {
    int before = VoiceOffset();
    int position = GetPlayPosition();
    if (VoiceOffset() == before) {
      // Example: with an offset of 1000 on both sides and a position of 89200, the stored position
      // is 88200.
      stored = position - before;
      return true;
    }
  }
  // The caller then leaves the position as it is, and a later Update tries again.
  return false;
}

// A looping sound's position kept inside the sound. A sound without samples
// has nothing to wrap around.
void cSoundSource::WrapPosition() {
  uint32_t length = GetReader() ? static_cast<uint32_t>(GetReader()->GetTotalSamples()) : 0;
  int stored = 0;
  if (length == 0 || !ReadStoredPosition(stored)) return;
  // For a sound of 44100 samples a stored 100000 becomes 11800.
  SetPlayPosition(static_cast<int>(static_cast<uint32_t>(stored) % length));
}

void cSoundSource::Suspend() {
  Lock lock(GetSourceLock());
  if (m_suspended) return;
  PauseVoice();
  m_suspended = true;
}

void cSoundSource::Resume() {
  Lock lock(GetSourceLock());
  if (!m_suspended) return;
  PlayVoice();
  m_suspended = false;
}
