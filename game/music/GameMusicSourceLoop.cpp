/*
 * Plays one track and remembers where it was stopped. Stop stores the player's position, Start
 * hands it to the virtual PlayTrack, and m_playing makes repeated calls harmless. Track and
 * position go into the save, so play can resume after a load.
 */
#include "music/GameMusicSourceLoop.h"

#include "foundation/cStream.h"
#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "music/GameMusicPlayer.h"

GameMusicSourceLoop::GameMusicSourceLoop(const std::string& name, const std::vector<MusicParam>& params)
    : GameMusicSource(name) {
  ApplyParams(params);
}

void GameMusicSourceLoop::ApplyParams(const std::vector<MusicParam>& params) {
  m_track.clear();
  for (const MusicParam& param : params) {
    if (param.key == "track" && !param.value.empty()) {
      m_track = param.value;
      // A newly given track starts from its beginning, even after SetParams has just stored a
      // position through Stop.
      m_position = 0.0f;
      return;
    }
  }
  // Without a usable track parameter the source's own name is the track.
  m_track = m_name;
}

void GameMusicSourceLoop::Start() {
  if (m_playing) return;
  m_playing = true;
  PlayTrack(m_track, m_position);
}

void GameMusicSourceLoop::Stop() {
  if (!m_playing) return;
  // Read before StopMusic, while this track is still the current music; stopped at 42 s, it next
  // starts at 42 s.
  m_position = GetGameMusicPlayer().GetMusicPosition();
  m_playing = false;
  GetGameMusicPlayer().StopMusic(kMusicSourceFade);
}

void GameMusicSourceLoop::SetParams(const std::vector<MusicParam>& params) {
  const bool wasPlaying = m_playing;
  if (wasPlaying) Stop();
  ApplyParams(params);
  if (wasPlaying) Start();
}

void GameMusicSourceLoop::PlayTrack(const std::string& track, float startSeconds) {
  PlayTrackLooped(track, startSeconds, true);
}

void GameMusicSourceLoop::PlayTrackLooped(const std::string& track, float startSeconds, bool loop) {
  GetGameMusicPlayer().PlayMusicFrom(track, startSeconds, kMusicSourceFade, 1.0f, loop);
}

void GameMusicSourceLoop::Save(cStream& stream) {
  StreamWriteString(stream, m_track);
  stream.WriteUInt32(&m_position);
  StreamWriteBool(stream, m_playing);
}

void GameMusicSourceLoop::Load(cStream& stream) {
  StreamReadString(stream, m_track);
  StreamReadFloat(stream, m_position);
  // Read although unused, because GameMusicSourceOnce reads its own flag right after it.
  bool storedPlaying = false;
  StreamReadBool(stream, storedPlaying);  // stopped after a load: the next Start resumes
  m_playing = false;
}

GameMusicSource* CreateMusicSourceLoop(const std::string& name, const std::vector<MusicParam>& params) {
  return new GameMusicSourceLoop(name, params);
}
