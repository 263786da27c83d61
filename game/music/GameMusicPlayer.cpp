/*
 * Forwards music and sound calls to the cSoundPlayer instance, turning names into sound references
 * on the way. The calls about single sounds check the reference first, so an unknown name plays
 * nothing and reads as not playing; the two music calls pass the reference on unchecked. The
 * manager and the sources reach it through GetGameMusicPlayer.
 */
#include "music/GameMusicPlayer.h"

#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundFormatReader.h"
#include "sound/cSoundPlayer.h"

namespace {

GameMusicPlayer g_defaultMusicPlayer;
// Null means the default object above is in use; a set pointer is not deleted here.
GameMusicPlayer* g_musicPlayer = nullptr;

cSoundRef MusicSoundByName(const std::string& name) {
  cSoundRef sound;
  sound.SetByName(name);
  return sound;
}

}  // namespace

void GameMusicPlayer::PlayMusicFrom(const std::string& track, float startSeconds, float fadeIn, float volume,
                                    bool loop) {
  cSoundPlayer::Instance()->PlayMusicFrom(MusicSoundByName(track), startSeconds, fadeIn, volume, loop);
}

void GameMusicPlayer::PlayMusic(const std::string& track, float fade, float volume, bool loop) {
  cSoundPlayer::Instance()->PlayMusic(MusicSoundByName(track), fade, volume, loop);
}

void GameMusicPlayer::StopMusic(float fadeOut) { cSoundPlayer::Instance()->StopMusic(fadeOut); }

float GameMusicPlayer::GetMusicPosition() { return cSoundPlayer::Instance()->GetMusicPosition(); }

bool GameMusicPlayer::IsMusicPlaying() { return cSoundPlayer::Instance()->IsMusicPlaying(); }

void GameMusicPlayer::PlaySound(const std::string& sound, bool loop, float fadeIn, float volume) {
  const cSoundRef ref = MusicSoundByName(sound);
  if (ref) cSoundPlayer::Instance()->PlaySound(ref, loop, fadeIn, volume);
}

void GameMusicPlayer::StopSound(const std::string& sound, float fadeOut) {
  const cSoundRef ref = MusicSoundByName(sound);
  if (ref) cSoundPlayer::Instance()->StopSound(ref, fadeOut);
}

bool GameMusicPlayer::HasSound(const std::string& sound) { return static_cast<bool>(MusicSoundByName(sound)); }

bool GameMusicPlayer::IsSoundActive(const std::string& sound) {
  const cSoundRef ref = MusicSoundByName(sound);
  return ref && cSoundPlayer::Instance()->IsSoundActive(ref);
}

bool GameMusicPlayer::IsSoundPlaying(const std::string& sound) {
  const cSoundRef ref = MusicSoundByName(sound);
  return ref && cSoundPlayer::Instance()->IsSoundPlaying(ref);
}

float GameMusicPlayer::GetSoundLength(const std::string& sound) {
  const cSoundRef ref = MusicSoundByName(sound);
  // A missing sound and one without a reader both give -1, which DuckingTimeOf in the music
  // manager turns into no ducking time.
  if (!ref || !ref->GetReader()) return -1.0f;
  return ref->GetReader()->GetDuration();
}

// Chosen on every call, so a replacement counts from the next call on; callers should not keep the
// reference across SetGameMusicPlayer.
GameMusicPlayer& GetGameMusicPlayer() { return g_musicPlayer ? *g_musicPlayer : g_defaultMusicPlayer; }

void SetGameMusicPlayer(GameMusicPlayer* player) { g_musicPlayer = player; }
