/*
 * Replaces the game's music player with one that records requests and computes playback from a
 * clock set by the test. Music requests go to one list and set the current track, its start offset
 * and its start time, from which position and playing state are derived on demand. Sounds have
 * their own call list and a table of end times. Nothing advances by itself: a test must move the
 * clock and then update the object it drives. The remaining helpers supply a game profile, collect
 * log messages and read fixture bytes.
 */
#pragma once
// A scripted stand-in for the sound player under the game music: tracks and
// sounds have lengths, time moves only when the test advances it, and every
// music call is recorded.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/cMemoryStream.h"
#include "music/GameMusicPlayer.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace musictest {

// Used for music and sounds alike. The fade is a fade-in for play calls and a fade-out for stop
// calls.
struct MusicCall {
  std::string what;  // "play", "play_list", "stop"
  std::string track;
  float start = 0.0f;
  float fade = 0.0f;
  bool loop = false;
};

class ScriptedMusicPlayer : public GameMusicPlayer {
 public:
  // Installs this object as the global player, and the destructor leaves none installed. Only one
  // instance should be alive at a time, because a second would displace the first.
  ScriptedMusicPlayer() { SetGameMusicPlayer(this); }
  ~ScriptedMusicPlayer() override { SetGameMusicPlayer(nullptr); }

  void PlayMusicFrom(const std::string& track, float startSeconds, float fadeIn, float, bool loop) override {
    calls.push_back({"play", track, startSeconds, fadeIn, loop});
    Begin(track, startSeconds, loop);
  }
  void PlayMusic(const std::string& track, float fade, float, bool loop) override {
    calls.push_back({"play_list", track, 0.0f, fade, loop});
    Begin(track, 0.0f, loop);
  }
  void StopMusic(float fadeOut) override {
    // Recorded before the name is cleared, so the entry tells which track was stopped; it is empty
    // if none was playing.
    calls.push_back({"stop", music, 0.0f, fadeOut, false});
    music.clear();
  }
  float GetMusicPosition() override {
    if (music.empty()) return 0.0f;
    const float played = musicStart + (now - musicStartedAt);
    const float length = LengthOf(music);
    // A looping position wraps by whole lengths: a 3 s track started at 1.25 s has played 5.25 s
    // after 4 s, which gives 2.25. Without looping the value keeps growing past the end. The
    // length check avoids dividing by zero.
    return musicLoop && length > 0.0f ? played - length * static_cast<int>(played / length) : played;
  }
  bool IsMusicPlaying() override {
    if (music.empty() || !lengths.count(music)) return false;
    return musicLoop || musicStart + (now - musicStartedAt) < LengthOf(music);
  }
  void PlaySound(const std::string& sound, bool loop, float fadeIn, float) override {
    soundCalls.push_back({"play", sound, 0.0f, fadeIn, loop});
    // A name without a length is recorded as a call but never counts as playing. A looping sound
    // gets an end time far beyond any test's clock.
    if (lengths.count(sound)) soundEnds[sound] = loop ? 1e9f : now + LengthOf(sound);
  }
  void StopSound(const std::string& sound, float fadeOut) override {
    soundCalls.push_back({"stop", sound, 0.0f, fadeOut, false});
    soundEnds.erase(sound);
  }
  bool IsSoundPlaying(const std::string& sound) override {
    auto it = soundEnds.find(sound);
    // Entries stay in the table after the sound ends, so the end time has to be compared with the
    // clock as well.
    return it != soundEnds.end() && now < it->second;
  }
  bool HasSound(const std::string& sound) override { return lengths.count(sound) > 0; }
  bool IsSoundActive(const std::string& sound) override { return IsSoundPlaying(sound); }
  // Sound names of the calls of that kind ("play" or "stop"), in order.
  std::vector<std::string> SoundsOf(const std::string& what) const {
    std::vector<std::string> names;
    for (const MusicCall& call : soundCalls)
      if (call.what == what) names.push_back(call.track);
    return names;
  }
  float GetSoundLength(const std::string& sound) override {
    auto it = lengths.find(sound);
    // An unknown sound gives -1 here, while LengthOf gives 0 so that it can be used directly in
    // sums.
    return it == lengths.end() ? -1.0f : it->second;
  }

  // A sound of a known length starts now.
  void StartSound(const std::string& sound) { soundEnds[sound] = now + LengthOf(sound); }
  float LengthOf(const std::string& name) const {
    auto it = lengths.find(name);
    return it == lengths.end() ? 0.0f : it->second;
  }
  // Track names of the "play" calls, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const MusicCall& call : calls)
      if (call.what != "stop") names.push_back(call.track);
    return names;
  }
  int CountOf(const std::string& what) const {
    int n = 0;
    for (const MusicCall& call : calls) n += call.what == what;
    return n;
  }

  // Also decides which names exist: music and sounds missing from this table never play.
  std::map<std::string, float> lengths{{"m330", 3.0f}, {"m440", 3.0f}, {"m550", 3.0f}, {"town", 4.0f},
                                       {"over6", 6.0f}, {"over3", 3.0f}, {"over1", 1.0f},
                                       {"rain", 2.0f},  {"brain", 2.0f}, {"bird1", 1.0f}, {"bird2", 1.0f},
                                       {"bird3", 1.0f}};
  // End times on the same clock as `now`, not remaining durations.
  std::map<std::string, float> soundEnds;
  std::vector<MusicCall> calls;
  std::vector<MusicCall> soundCalls;
  std::string music;
  float musicStart = 0.0f;
  float musicStartedAt = 0.0f;
  bool musicLoop = false;
  float now = 0.0f;

 private:
  void Begin(const std::string& track, float start, bool loop) {
    // An unknown track leaves the player silent although the request was recorded, so tests can
    // tell asking from playing.
    music = lengths.count(track) ? track : std::string();
    musicStart = start;
    musicStartedAt = now;
    musicLoop = loop;
  }
};

// The scripted player with a game profile as the current player (the bench
// made for profiles only, not started).
class ScriptedPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions());
    profile = bench->StartGamePlayer();
    ASSERT_NE(profile, nullptr);
  }

  // Declared before the bench, so it is installed before the bench is created and is destroyed
  // only after the bench is gone.
  ScriptedMusicPlayer player;
  std::unique_ptr<testsupport::cGameBench> bench;
  // Borrowed from the bench, so it must not be used after the bench is destroyed.
  cGameProfile* profile = nullptr;
};

// Log lines while alive.
class MusicLogCapture {
 public:
  MusicLogCapture() {
    // The lines outlive each capture, so they are cleared here to keep out messages from an
    // earlier test.
    Lines().clear();
    SetLogSink(&Sink);
  }
  ~MusicLogCapture() { SetLogSink(nullptr); }
  static std::vector<std::string>& Lines() {
    // The sink is a plain function without an object, so the lines are held in static storage that
    // it can reach.
    static std::vector<std::string> lines;
    return lines;
  }
  bool Has(const std::string& text) const {
    for (const std::string& line : Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

 private:
  static void Sink(int, const char*, int, const char* message) { Lines().push_back(message); }
};

// A fixture of tests/fixtures/music written as hex text, as bytes.
inline std::vector<uint8_t> MusicHexFixture(const std::string& name) {
  std::ifstream file(std::string(MV_FIXTURES_DIR) + "/music/" + name);
  std::string hex((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<uint8_t> bytes;
  // Reads digit pairs and stops at the first character that is not a hex digit where a pair would
  // begin, such as the final newline: "0aff" gives the bytes 0x0a and 0xff. A file that can't be
  // opened gives an empty vector.
  for (size_t i = 0; i + 1 < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i])); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

inline std::vector<uint8_t> MusicBytesOf(const cMemoryStream& stream) {
  return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

}  // namespace musictest
