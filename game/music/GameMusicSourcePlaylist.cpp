/*
 * Alternates between playing a track and waiting out a pause. Update drives it: when the music
 * ends it moves the index on and sets the countdown, and when that runs out it plays the next
 * track. Start shuffles a stopped list and goes back to its beginning; Stop keeps no position. A
 * save keeps the track order and index, but not the place within a track.
 */
#include "music/GameMusicSourcePlaylist.h"

#include <cstdlib>
#include <utility>

#include "foundation/MathUtils.h"
#include "foundation/StreamStrings.h"
#include "foundation/cStream.h"
#include "foundation/StreamWriters.h"
#include "music/GameMusicPlayer.h"
#include "foundation/StringUtils.h"

namespace {

// Fades of the playlist's own tracks (seconds).
constexpr float kPlaylistStopFade = 1.0f;
constexpr float kPlaylistPlayFade = 2.0f;

}  // namespace

GameMusicSourcePlaylist::GameMusicSourcePlaylist(const std::string& name, const std::vector<MusicParam>& params)
    : GameMusicSource(name) {
  ApplyParams(params);
}

void GameMusicSourcePlaylist::ApplyParams(const std::vector<MusicParam>& params) {
  m_tracks.clear();
  m_delayMin = m_delayMax = 0.0f;
  m_index = 0;
  m_countdown = 0.0f;
  m_state = kWaiting;
  for (const MusicParam& param : params) {
    if (param.key == "delay") {
      // A delay of 2-5 gives a range from 2 to 5; a plain 3 sets both ends to 3.
      const size_t dash = param.value.find('-');
      if (dash == std::string::npos) {
        m_delayMin = m_delayMax = ParseFloat(param.value);
      } else {
        m_delayMin = ParseFloat(param.value.substr(0, dash));
        m_delayMax = ParseFloat(param.value.substr(dash + 1));
      }
    } else if (param.value.empty()) {
      m_tracks.push_back(param.key);
    }
  }
}

void GameMusicSourcePlaylist::Shuffle() {
  // Swaps each track with one at or before its place: for i = 2, j is 0, 1 or 2. Lists of one or
  // none pass unchanged.
  for (size_t i = 1; i < m_tracks.size(); ++i) {
    const size_t j = static_cast<size_t>(Random()) % (i + 1);
    std::swap(m_tracks[i], m_tracks[j]);
  }
}

void GameMusicSourcePlaylist::Start() {
  if (m_state != kStopped) return;
  if (m_tracks.size() > 1) Shuffle();
  m_state = kWaiting;
  m_countdown = 0.0f;
  m_index = 0;
}

void GameMusicSourcePlaylist::Stop() {
  if (m_state == kStopped) return;
  m_state = kStopped;
  m_countdown = 0.0f;
  GetGameMusicPlayer().StopMusic(kPlaylistStopFade);
}

void GameMusicSourcePlaylist::PlayCurrentTrack() {
  if (m_tracks.empty()) return;
  // The end of the list starts a new round: with three tracks, index 3 goes back to 0 in a new
  // order.
  if (m_index >= m_tracks.size()) {
    m_index = 0;
    if (m_tracks.size() > 1) Shuffle();
  }
  GetGameMusicPlayer().PlayMusic(m_tracks[m_index], kPlaylistPlayFade, 1.0f, false);
}

void GameMusicSourcePlaylist::Update(float dt) {
  if (m_state == kPlaying) {
    if (GetGameMusicPlayer().IsMusicPlaying()) return;
    ++m_index;
    // With a range of 2 to 5, a RandomUnit of 0.5 gives 3.5 s; equal or reversed ends give the
    // first number.
    m_countdown = m_delayMin < m_delayMax ? m_delayMin + RandomUnit() * (m_delayMax - m_delayMin) : m_delayMin;
    m_state = kWaiting;
  } else if (m_state == kWaiting) {
    m_countdown -= dt;
    if (m_countdown >= 0.0001f) return;
    m_state = kPlaying;
    PlayCurrentTrack();
  }
}

void GameMusicSourcePlaylist::SetParams(const std::vector<MusicParam>& params) {
  const bool wasRunning = m_state != kStopped;
  if (wasRunning) Stop();
  ApplyParams(params);
  if (wasRunning) Start();
}

void GameMusicSourcePlaylist::Save(cStream& stream) {
  // Playing is stored as waiting, so a loaded source begins its current track anew.
  StreamWriteU32(stream, m_state != kStopped ? kWaiting : kStopped);
  stream.WriteUInt32(&m_delayMin);
  stream.WriteUInt32(&m_delayMax);
  StreamWriteU32(stream, m_index);
  StreamWriteStringVector(stream, m_tracks);
}

void GameMusicSourcePlaylist::Load(cStream& stream) {
  uint32_t state = kStopped;
  StreamReadU32(stream, state);
  // Only the two stored values are meaningful; anything else reads as waiting.
  m_state = state == kStopped ? kStopped : kWaiting;
  StreamReadFloat(stream, m_delayMin);
  StreamReadFloat(stream, m_delayMax);
  // An index past the end is corrected in PlayCurrentTrack.
  StreamReadU32(stream, m_index);
  StreamReadStringVector(stream, m_tracks);
  m_countdown = 0.0f;
}

GameMusicSource* CreateMusicSourcePlaylist(const std::string& name, const std::vector<MusicParam>& params) {
  return new GameMusicSourcePlaylist(name, params);
}
