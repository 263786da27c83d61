#pragma once
// What the game music and the location sounds ask of the sound player, in
// one place: the game calls cSoundPlayer; tests put a scripted player in its
// place to drive track ends, sound ends and lengths frame by frame.

#include <string>

class GameMusicPlayer {
 public:
  virtual ~GameMusicPlayer() = default;
  // Tracks and sounds are resource names, never paths; an unknown name plays
  // nothing.
  virtual void PlayMusicFrom(const std::string& track, float startSeconds, float fadeIn, float volume, bool loop);
  virtual void PlayMusic(const std::string& track, float fade, float volume, bool loop);
  virtual void StopMusic(float fadeOut);
  virtual float GetMusicPosition();
  virtual bool IsMusicPlaying();
  virtual void PlaySound(const std::string& sound, bool loop, float fadeIn, float volume);
  virtual void StopSound(const std::string& sound, float fadeOut);
  // Fading in, playing or fading out.
  virtual bool IsSoundPlaying(const std::string& sound);
  // Fading in or playing.
  virtual bool IsSoundActive(const std::string& sound);
  virtual bool HasSound(const std::string& sound);
  // Seconds; negative when the sound does not exist or its length is unknown.
  virtual float GetSoundLength(const std::string& sound);
};

// The installed player (the sound player's by default).
GameMusicPlayer& GetGameMusicPlayer();
// Null puts the default back; the caller keeps ownership.
void SetGameMusicPlayer(GameMusicPlayer* player);
