#pragma once
// "once": the loop source's track played through a single time; once it has
// ended the source stays silent, also after a reload.

#include "music/GameMusicSourceLoop.h"

class GameMusicSourceOnce : public GameMusicSourceLoop {
 public:
  using GameMusicSourceLoop::GameMusicSourceLoop;
  std::string GetTypeName() const override { return "once"; }
  void Start() override;
  void Update(float dt) override;
  void PlayTrack(const std::string& track, float startSeconds) override;
  void Save(cStream& stream) override;
  void Load(cStream& stream) override;

  bool IsFinished() const { return m_finished; }

 private:
  bool m_finished = false;
};

GameMusicSource* CreateMusicSourceOnce(const std::string& name, const std::vector<MusicParam>& params);
