/*
 * Builds on the loop source with a finished flag: Update sets it when the music ends by itself,
 * and Start then does nothing.
 */
#include "music/GameMusicSourceOnce.h"

#include "foundation/cStream.h"
#include "foundation/StreamStrings.h"
#include "music/GameMusicPlayer.h"

void GameMusicSourceOnce::Start() {
  if (m_finished) return;
  GameMusicSourceLoop::Start();
}

void GameMusicSourceOnce::Update(float dt) {
  // Silence after a Stop is not the track's end, so a stopped source is not marked finished.
  if (m_finished || !m_playing) return;
  if (!GetGameMusicPlayer().IsMusicPlaying()) m_finished = true;
}

void GameMusicSourceOnce::PlayTrack(const std::string& track, float startSeconds) {
  PlayTrackLooped(track, startSeconds, false);
}

void GameMusicSourceOnce::Save(cStream& stream) {
  // The base record comes first, as in Load.
  GameMusicSourceLoop::Save(stream);
  StreamWriteBool(stream, m_finished);
}

void GameMusicSourceOnce::Load(cStream& stream) {
  GameMusicSourceLoop::Load(stream);
  StreamReadBool(stream, m_finished);
}

GameMusicSource* CreateMusicSourceOnce(const std::string& name, const std::vector<MusicParam>& params) {
  return new GameMusicSourceOnce(name, params);
}
