/*
 * Holds the track, position and playing flag that Start and Stop work on; a derived source changes
 * how the track is played by overriding PlayTrack.
 */
#pragma once
// "loop": one track played in a loop, resumed where it was stopped; "once"
// (GameMusicSourceOnce) plays it through a single time.

#include "music/GameMusicSource.h"

class GameMusicSourceLoop : public GameMusicSource {
 public:
  GameMusicSourceLoop(const std::string& name, const std::vector<MusicParam>& params);
  std::string GetTypeName() const override { return "loop"; }
  void Start() override;
  void Stop() override;
  void SetParams(const std::vector<MusicParam>& params) override;
  void Save(cStream& stream) override;
  void Load(cStream& stream) override;
  // Called by Start; the looping choice is made here, so GameMusicSourceOnce overrides it to play
  // without a loop.
  virtual void PlayTrack(const std::string& track, float startSeconds);

  const std::string& GetTrack() const { return m_track; }
  float GetPosition() const { return m_position; }
  bool IsPlaying() const { return m_playing; }

 protected:
  void ApplyParams(const std::vector<MusicParam>& params);
  void PlayTrackLooped(const std::string& track, float startSeconds, bool loop);

  // True from Start to Stop, even if the track has ended by itself.
  bool m_playing = false;
  std::string m_track;
  float m_position = 0.0f;
};

GameMusicSource* CreateMusicSourceLoop(const std::string& name, const std::vector<MusicParam>& params);
