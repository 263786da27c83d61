#pragma once
// What the music sources and the music manager ask of the sound player, in
// one place: the game calls cSoundPlayer; tests put a scripted player in its
// place to drive track ends and sound lengths frame by frame.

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
  virtual bool IsSoundPlaying(const std::string& sound);
  // Seconds; negative when the sound does not exist or its length is unknown.
  virtual float GetSoundLength(const std::string& sound);
};

// The installed player (the sound player's by default).
GameMusicPlayer& GetGameMusicPlayer();
// Null puts the default back; the caller keeps ownership.
void SetGameMusicPlayer(GameMusicPlayer* player);
