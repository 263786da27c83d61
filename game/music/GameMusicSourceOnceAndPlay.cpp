/*
 * Plays queued tracks in order, then the back track. An empty m_currentTrack means that the next
 * one is to be picked: Update clears it when the music ends and PlayNext fills it. After a Stop it
 * keeps its name, so Start goes on with the same track at the stored position.
 */
#include "music/GameMusicSourceOnceAndPlay.h"

#include "foundation/StreamStrings.h"
#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "music/GameMusicPlayer.h"

GameMusicSourceOnceAndPlay::GameMusicSourceOnceAndPlay(const std::string& name, const std::vector<MusicParam>& params)
    : GameMusicSource(name) {
  ApplyParams(params);
}

void GameMusicSourceOnceAndPlay::ApplyParams(const std::vector<MusicParam>& params) {
  if (params.empty()) {
    m_back.clear();
    m_queue.clear();
    m_currentTrack.clear();
    return;
  }
  bool tookTrack = false;
  for (const MusicParam& param : params) {
    if (param.key == "back") {
      if (param.value != m_currentTrack) {
        m_currentTrack.clear();
        // A back given before the tracks drops the old queue, one given after them keeps the new:
        // a, b, back: c plays a, b, then c.
        if (!tookTrack) m_queue.clear();
      }
      m_back = param.value;
    } else if (param.value.empty()) {
      if (!tookTrack) {
        m_queue.clear();
        m_currentTrack.clear();
      }
      tookTrack = true;
      m_queue.push_back(param.key);
    }
  }
}

void GameMusicSourceOnceAndPlay::PlayNext() {
  // Skipped when a stopped track is to go on, which keeps its position. With the queue used up and
  // no back track it returns without playing.
  while (m_currentTrack.empty()) {
    m_position = 0.0f;
    if (!m_queue.empty()) {
      m_currentTrack = m_queue.front();
      m_queue.erase(m_queue.begin());
    } else {
      m_currentTrack = m_back;
      if (m_currentTrack.empty()) return;
    }
  }
  // The back track loops; a queued track with another name ends and lets Update move on.
  GetGameMusicPlayer().PlayMusicFrom(m_currentTrack, m_position, kMusicSourceFade, 1.0f, m_currentTrack == m_back);
}

void GameMusicSourceOnceAndPlay::Start() {
  if (m_playing) return;
  m_playing = true;
  PlayNext();
}

void GameMusicSourceOnceAndPlay::Stop() {
  if (!m_playing) return;
  m_playing = false;
  m_position = GetGameMusicPlayer().GetMusicPosition();
  GetGameMusicPlayer().StopMusic(kMusicSourceFade * 0.5f);
}

void GameMusicSourceOnceAndPlay::Update(float dt) {
  if (!m_playing || GetGameMusicPlayer().IsMusicPlaying()) return;
  m_currentTrack.clear();
  PlayNext();
}

void GameMusicSourceOnceAndPlay::SetParams(const std::vector<MusicParam>& params) {
  const bool wasPlaying = m_playing;
  Stop();
  ApplyParams(params);
  if (wasPlaying) Start();
}

void GameMusicSourceOnceAndPlay::Save(cStream& stream) {
  // Whether the source was playing is not stored; the manager's Load activates the current source
  // again.
  StreamWriteStringVector(stream, m_queue);
  StreamWriteString(stream, m_back);
  StreamWriteString(stream, m_currentTrack);
  stream.WriteUInt32(&m_position);
}

void GameMusicSourceOnceAndPlay::Load(cStream& stream) {
  StreamReadStringVector(stream, m_queue);
  StreamReadString(stream, m_back);
  StreamReadString(stream, m_currentTrack);
  StreamReadFloat(stream, m_position);
}

GameMusicSource* CreateMusicSourceOnceAndPlay(const std::string& name, const std::vector<MusicParam>& params) {
  return new GameMusicSourceOnceAndPlay(name, params);
}
