/*
 * Update moves m_state between playing and waiting, while Start and Stop lead out of and into the
 * stopped state.
 */
#pragma once
// "playlist": tracks in shuffled order with a fixed or random pause between
// them.

#include <cstdint>

#include "music/GameMusicSource.h"

class GameMusicSourcePlaylist : public GameMusicSource {
 public:
  // Save writes kStopped and kWaiting as numbers, so their values must stay the same for stored
  // profiles.
  enum : uint32_t { kStopped = 0, kPlaying = 1, kWaiting = 2 };

  GameMusicSourcePlaylist(const std::string& name, const std::vector<MusicParam>& params);
  std::string GetTypeName() const override { return "playlist"; }
  void Start() override;
  void Stop() override;
  void Update(float dt) override;
  void SetParams(const std::vector<MusicParam>& params) override;
  void Save(cStream& stream) override;
  void Load(cStream& stream) override;

  const std::vector<std::string>& GetTracks() const { return m_tracks; }
  uint32_t GetState() const { return m_state; }
  uint32_t GetIndex() const { return m_index; }
  float GetCountdown() const { return m_countdown; }

 private:
  void ApplyParams(const std::vector<MusicParam>& params);
  void Shuffle();
  void PlayCurrentTrack();

  std::vector<std::string> m_tracks;
  float m_delayMin = 0.0f;
  float m_delayMax = 0.0f;
  float m_countdown = 0.0f;
  // Place in m_tracks; equal to its size after the last track, until PlayCurrentTrack wraps it.
  uint32_t m_index = 0;
  // A new source is waiting with no countdown, so its first Update plays without a Start.
  uint32_t m_state = kWaiting;
};

GameMusicSource* CreateMusicSourcePlaylist(const std::string& name, const std::vector<MusicParam>& params);
