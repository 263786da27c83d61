// The four music source types on a scripted player: which track they ask
// for, from where, with which fades, and what they keep across a save.

#include <gtest/gtest.h>

#include <memory>

#include "MusicTestSupport.h"
#include "foundation/MathUtils.h"
#include "music/GameMusicSourceLoop.h"
#include "music/GameMusicSourceOnce.h"
#include "music/GameMusicSourceOnceAndPlay.h"
#include "music/GameMusicSourcePlaylist.h"

namespace {

using musictest::ScriptedMusicPlayer;

class GameMusicSourceTest : public ::testing::Test {
 protected:
  // The clock moves before each Update, so the source sees the new time within the same frame.
  // Adding 0.5 rounds to the nearest frame count: 1.25 s gives 75 frames, and a single 1/60 s step
  // can't be truncated to zero.
  void Advance(GameMusicSource& source, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) {
      player.now += 1.0f / 60.0f;
      source.Update(1.0f / 60.0f);
    }
  }
  template <class T>
  std::unique_ptr<T> Reloaded(T& source) {
    // The copy is built with the same name but no parameters, so the tracks and positions a test
    // finds in it can only come from the stream. Having no bytes left shows that Load consumes
    // exactly what Save wrote.
    cMemoryStream stream;
    source.Save(stream);
    stream.Seek(0, cStream::soBegin);
    auto loaded = std::make_unique<T>(source.GetName(), std::vector<MusicParam>());
    loaded->Load(stream);
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    return loaded;
  }

  // The player registers itself globally when constructed, so sources made in a test body reach it
  // without being handed a reference. A source and its reloaded copy therefore write to the same
  // call list.
  ScriptedMusicPlayer player;
};

TEST_F(GameMusicSourceTest, LoopResumesWhereItStopped) {
  GameMusicSourceLoop loop("m330", {});  // no "track": the source's name
  loop.Start();
  ASSERT_EQ(player.calls.size(), 1u);
  EXPECT_EQ(player.calls[0].track, "m330");
  EXPECT_TRUE(player.calls[0].loop);
  EXPECT_FLOAT_EQ(player.calls[0].fade, 1.7f);

  Advance(loop, 1.25f);
  loop.Stop();
  EXPECT_FLOAT_EQ(player.calls[1].fade, 1.7f);
  loop.Start();
  // 75 summed steps of 1/60 s are not exactly 1.25 in float, hence the tolerance.
  EXPECT_NEAR(player.calls[2].start, 1.25f, 0.01f);

  // The resumed track runs from 1.25 s to 1.75 s. That is below its 3 s length, so the position
  // has not wrapped.
  Advance(loop, 0.5f);
  loop.Stop();
  auto loaded = Reloaded(loop);  // stopped after loading, resumes at the saved position
  EXPECT_FALSE(loaded->IsPlaying());
  loaded->Start();
  EXPECT_NEAR(player.calls.back().start, 1.75f, 0.01f);

  loop.Start();
  // No Start or Update follows, so the new play call has to come from SetParams itself on the
  // started source.
  loop.SetParams({{"track", "m440"}});  // a new track starts from 0
  EXPECT_EQ(player.calls.back().track, "m440");
  EXPECT_FLOAT_EQ(player.calls.back().start, 0.0f);
}

TEST_F(GameMusicSourceTest, OnceNeverPlaysAgain) {
  GameMusicSourceOnce once("intro", {{"track", "m330"}});
  once.Start();
  EXPECT_FALSE(player.calls[0].loop);
  // Just past the 3 s length of the track, where the scripted player stops reporting it as
  // playing.
  Advance(once, 3.1f);
  EXPECT_TRUE(once.IsFinished());
  once.Stop();
  once.Start();
  auto loaded = Reloaded(once);
  loaded->Start();
  // The count covers both sources, since they share the player: neither the restart nor the
  // reloaded copy may add a second play call.
  EXPECT_EQ(player.CountOf("play"), 1);
}

struct OnceAndPlayCase {
  const char* name;
  std::vector<MusicParam> params;
  std::vector<std::string> played;  // in order, over 10 s
  std::string loops;
};

class OnceAndPlayTest : public GameMusicSourceTest, public ::testing::WithParamInterface<OnceAndPlayCase> {};

// A parameter with an empty value queues its name as a track, while "back" names the track that
// loops at the end. Ten seconds is enough for two queued tracks of 3 s each and leaves the last
// one looping.
TEST_P(OnceAndPlayTest, PlaysQueueThenBack) {
  const OnceAndPlayCase& c = GetParam();
  GameMusicSourceOnceAndPlay source("story", c.params);
  source.Start();
  Advance(source, 10.0f);
  EXPECT_EQ(player.Played(), c.played);
  EXPECT_TRUE(player.musicLoop);
  EXPECT_EQ(player.music, c.loops);
}

// In "backIsQueued" the last queued track is also the back track. Only one play call is expected,
// so that call must already ask for looping.
INSTANTIATE_TEST_SUITE_P(
    Tracks, OnceAndPlayTest,
    ::testing::Values(OnceAndPlayCase{"queue", {{"m440", ""}, {"m550", ""}, {"back", "m330"}}, {"m440", "m550", "m330"}, "m330"},
                      OnceAndPlayCase{"backIsQueued", {{"m440", ""}, {"back", "m440"}}, {"m440"}, "m440"},
                      OnceAndPlayCase{"backOnly", {{"back", "m330"}}, {"m330"}, "m330"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMusicSourceTest, OnceAndPlayStopsWithHalfFadeAndResumes) {
  GameMusicSourceOnceAndPlay source("story", {{"m440", ""}, {"back", "m330"}});
  source.Start();
  Advance(source, 1.0f);
  source.Stop();
  // Half of the 1.7 s fade that the looping source uses.
  EXPECT_FLOAT_EQ(player.calls.back().fade, 0.85f);
  auto loaded = Reloaded(source);
  loaded->Start();
  EXPECT_EQ(player.calls.back().track, "m440");
  EXPECT_NEAR(player.calls.back().start, 1.0f, 0.01f);
  // The interrupted track resumes as a queue entry, so it must not loop even though a back track
  // exists.
  EXPECT_FALSE(player.calls.back().loop);
}

// Seconds of silence between the end of one track and the next.
struct PlaylistDelayCase {
  const char* name;
  std::string delay;
  float low, high;
};

class PlaylistDelayTest : public GameMusicSourceTest, public ::testing::WithParamInterface<PlaylistDelayCase> {};

TEST_P(PlaylistDelayTest, PausesBetweenTracks) {
  const PlaylistDelayCase& c = GetParam();
  SeedRandom(7);
  std::vector<MusicParam> params{{"m330", ""}, {"m440", ""}};
  // An empty delay leaves the parameter out altogether, so this case covers the default.
  if (!c.delay.empty()) params.push_back({"delay", c.delay});
  GameMusicSourcePlaylist list("list", params);
  for (int round = 0; round < 6; ++round) {
    const size_t before = player.calls.size();
    float waited = 0.0f;
    // Runs one frame at a time until a new call is recorded. The 20 s limit ends the loop if none
    // comes, and is well above the longest valid wait of 3 + 8 = 11 s.
    while (player.calls.size() == before && waited < 20.0f) {
      Advance(list, 1.0f / 60.0f);
      waited += 1.0f / 60.0f;
    }
    // No track precedes the first call, so there is no silence to measure yet.
    if (round == 0) {
      EXPECT_EQ(player.calls.back().track, "m330");  // declaration order at first
      EXPECT_FLOAT_EQ(player.calls.back().fade, 2.0f);
      continue;
    }
    // With a delay of "5" a round waits about 8 s, which leaves 5 s of silence. The 0.05 s margin
    // below is three frames.
    const float silence = waited - 3.0f;  // the track itself lasts 3 s
    EXPECT_GE(silence, c.low - 0.05f);
    EXPECT_LE(silence, c.high + 0.05f);
  }
}

INSTANTIATE_TEST_SUITE_P(Delays, PlaylistDelayTest,
                         ::testing::Values(PlaylistDelayCase{"fixed", "5", 5.0f, 5.0f},
                                           PlaylistDelayCase{"range", "3-8", 3.0f, 8.0f},
                                           PlaylistDelayCase{"none", "", 0.0f, 1.0f / 30.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMusicSourceTest, PlaylistShufflesOnlyWhenRestarted) {
  GameMusicSourcePlaylist single("one", {{"m330", ""}});
  // Restarting shuffles the list, and a list of one track must come through that unchanged.
  single.Stop();
  single.Start();
  EXPECT_EQ(single.GetTracks(), (std::vector<std::string>{"m330"}));

  // A shuffle may also yield the declared order, so the seed is fixed to keep the inequality below
  // repeatable.
  SeedRandom(3);
  std::vector<MusicParam> params;
  for (const char* track : {"a", "b", "c", "d", "e", "f"}) params.push_back({track, ""});
  GameMusicSourcePlaylist list("list", params);
  const std::vector<std::string> declared = list.GetTracks();
  list.Start();  // never stopped: keeps the declared order
  EXPECT_EQ(list.GetTracks(), declared);
  list.Stop();
  list.Start();
  EXPECT_NE(list.GetTracks(), declared);
  EXPECT_EQ(list.GetIndex(), 0u);
  EXPECT_EQ(list.GetState(), GameMusicSourcePlaylist::kWaiting);
}

TEST_F(GameMusicSourceTest, PlaylistSavedMidTrackReplaysThatTrack) {
  GameMusicSourcePlaylist list("list", {{"m330", ""}, {"m440", ""}, {"delay", "1"}});
  Advance(list, 4.5f);  // first track, 1 s pause, second track playing
  ASSERT_EQ(player.music, "m440");
  auto loaded = Reloaded(list);
  EXPECT_EQ(loaded->GetState(), GameMusicSourcePlaylist::kWaiting);
  // The original list's calls are dropped, so the one call left must come from the loaded list. It
  // comes within a single frame, so the 1 s delay is not waited out again.
  player.calls.clear();
  Advance(*loaded, 1.0f / 60.0f);
  ASSERT_EQ(player.calls.size(), 1u);
  EXPECT_EQ(player.calls[0].track, "m440");
}

}  // namespace
