/*
 * The queue shrinks as tracks are taken from it, so the members below hold what is still to be
 * played, and saving them is enough to go on later.
 */
#pragma once
// "once_and_play": a queue of tracks played once each, then the "back" track
// in a loop.

#include "music/GameMusicSource.h"

class GameMusicSourceOnceAndPlay : public GameMusicSource {
 public:
  GameMusicSourceOnceAndPlay(const std::string& name, const std::vector<MusicParam>& params);
  std::string GetTypeName() const override { return "once_and_play"; }
  void Start() override;
  void Stop() override;
  void Update(float dt) override;
  void SetParams(const std::vector<MusicParam>& params) override;
  void Save(cStream& stream) override;
  void Load(cStream& stream) override;

  const std::string& GetCurrentTrack() const { return m_currentTrack; }

 private:
  void ApplyParams(const std::vector<MusicParam>& params);
  void PlayNext();

  std::string m_back;
  std::vector<std::string> m_queue;
  // Already taken out of m_queue; empty when the next track is to be picked.
  std::string m_currentTrack;
  bool m_playing = false;
  // Start position of m_currentTrack in seconds, set by Stop.
  float m_position = 0.0f;
};

GameMusicSource* CreateMusicSourceOnceAndPlay(const std::string& name, const std::vector<MusicParam>& params);
