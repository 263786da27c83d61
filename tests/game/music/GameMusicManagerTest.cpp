// The game music manager on a scripted player: which source plays as
// locations come and go, pause, silence under sounds, and the saved block.

#include <gtest/gtest.h>

#include <algorithm>

#include "MusicTestSupport.h"
#include "foundation/StreamStrings.h"
#include "music/GameMusicManager.h"
#include "music/GameMusicSourceLoop.h"

namespace {

using musictest::MusicBytesOf;
using musictest::ScriptedMusicPlayer;

// The parameters of a source with a single track, as a list of name and value pairs.
std::vector<MusicParam> MusicTrackParam(const std::string& track) { return {{"track", track}}; }

// Gives each test its own manager and scripted player. The player is declared first, so it exists
// before the manager and outlives it. Tests call the manager and read the outcome from the
// player's current music and its recorded calls.
class GameMusicManagerTest : public ::testing::Test {
 protected:
  // Frames of 1/60 s on the player's clock and the manager.
  void Advance(float seconds) {
    // Adding a half rounds to the nearest whole frame, so that 1/60 s gives one frame even if the
    // product comes out slightly under 1.
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) {
      // The clock goes first, so that Update already sees the time at the end of its frame.
      player.now += 1.0f / 60.0f;
      manager.Update(1.0f / 60.0f);
    }
  }
  GameMusicSourceLoop* LoopOf(const std::string& name) {
    const GameMusicManager::MusicSourceEntry* entry = manager.FindEntry(name);
    // Null both for an undeclared name and for a source of another type.
    return entry ? dynamic_cast<GameMusicSourceLoop*>(entry->source) : nullptr;
  }

  ScriptedMusicPlayer player;
  GameMusicManager manager;
};

TEST_F(GameMusicManagerTest, SwitchingSourcesKeepsTheStack) {
  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.AddSource("here", "loop", MusicTrackParam("m440"), true);
  manager.AddSource("other", "loop", MusicTrackParam("m550"), false);

  manager.SetSource("main");
  manager.SetSource("main");  // already current: untouched
  EXPECT_EQ(player.Played(), (std::vector<std::string>{"m330"}));
  EXPECT_EQ(player.CountOf("stop"), 0);

  Advance(1.0f);
  manager.SetSource("here");  // one-location over normal: both stacked
  EXPECT_EQ(manager.GetCurrentStack(), (std::list<std::string>{"main", "here"}));
  EXPECT_EQ(player.music, "m440");

  Advance(0.5f);
  manager.LeaveLocation();  // resumes main where it stopped
  EXPECT_EQ(manager.GetCurrentStack(), (std::list<std::string>{"main"}));
  ASSERT_EQ(player.calls.back().what, "play");
  EXPECT_EQ(player.calls.back().track, "m330");
  // Main had played for 1 s when it was covered. The half second under "here" does not count, so
  // it resumes near 1.0 and not at 1.5.
  EXPECT_NEAR(player.calls.back().start, 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(player.calls.back().fade, 1.7f);

  manager.SetSource("here");
  // The stack was main and here: the one-location source is dropped and the normal one takes
  // main's place, leaving nothing to go back to.
  manager.SetSource("other");  // normal over one-location: replaces the element below
  EXPECT_EQ(manager.GetCurrentStack(), (std::list<std::string>{"other"}));
  EXPECT_EQ(player.music, "m550");

  manager.LeaveLocation();  // not one-location: nothing
  EXPECT_EQ(player.music, "m550");
}

TEST_F(GameMusicManagerTest, UndeclaredNameStopsTheMusicAndKeepsTheName) {
  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.SetSource("main");
  // The music stops but the stack is left as it was, so the current name and what is heard no
  // longer agree.
  manager.SetSource("nowhere");
  EXPECT_TRUE(player.music.empty());
  EXPECT_EQ(manager.GetCurrentSourceName(), "main");
}

TEST_F(GameMusicManagerTest, DeclaringLogsAndKeepsOrReplacesTheSource) {
  musictest::MusicLogCapture log;
  // A parameter with an empty value is logged by its name alone, and the flag shows as "oneloc".
  manager.AddSource("town", "loop", {{"track", "m330"}, {"only-here", ""}}, true);
  EXPECT_TRUE(log.Has("GameMusic: adding source \"town\": loop oneloc (track: \"m330\", \"only-here\")"));

  GameMusicSource* first = manager.FindEntry("town")->source;
  manager.SetSource("town");
  // The type is the same, so the source object stays although the parameters differ; only the flag
  // is taken over.
  manager.AddSource("town", "loop", MusicTrackParam("m330"), false);
  EXPECT_EQ(manager.FindEntry("town")->source, first);
  EXPECT_FALSE(manager.FindEntry("town")->oneLocation);

  // An unknown type still makes an entry, with a null source. Unlike an undeclared name it can
  // therefore become the current one, in silence.
  manager.AddSource("x", "bogus", {}, false);
  EXPECT_TRUE(log.Has("GameMusic: adding source \"x\": bogus ()"));
  EXPECT_EQ(manager.FindEntry("x")->source, nullptr);
  manager.SetSource("x");
  EXPECT_EQ(manager.GetCurrentSourceName(), "x");
  EXPECT_TRUE(player.music.empty());

  manager.AddSource("town", "once", MusicTrackParam("m330"), false);  // another type: a new, stopped source
  EXPECT_EQ(manager.FindEntry("town")->source->GetTypeName(), "once");
}

TEST_F(GameMusicManagerTest, PauseIsAFlag) {
  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.SetSource("main");
  manager.Pause();
  // Pauses are not counted: one Resume ends both. The two plays are the one from SetSource and the
  // one from Resume.
  manager.Pause();
  EXPECT_TRUE(player.music.empty());
  manager.Resume();
  EXPECT_FALSE(manager.IsPaused());
  EXPECT_EQ(player.music, "m330");
  EXPECT_EQ(player.CountOf("play"), 2);
}

// When the music returns after a sound played over it, in seconds after the
// sound started; -1: not within 8 s.
struct DuckingCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  // All started in the same frame, before the clock moves.
  std::vector<std::string> sounds;
  bool paused;
  float back;
};

class GameMusicDuckingTest : public GameMusicManagerTest, public ::testing::WithParamInterface<DuckingCase> {};

TEST_P(GameMusicDuckingTest, MusicComesBack) {
  const DuckingCase& c = GetParam();
  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.SetSource("main");
  if (c.paused) manager.Pause();
  for (const std::string& sound : c.sounds) {
    player.StartSound(sound);
    manager.PlayOverMusic(sound);
  }
  EXPECT_TRUE(player.music.empty());
  // Keeps this value if no music returns within the 480 frames, which is what the paused case
  // expects.
  float back = -1.0f;
  for (int frame = 1; frame <= 8 * 60 && back < 0.0f; ++frame) {
    Advance(1.0f / 60.0f);
    // The frame number gives the time: the music back in frame 108 is 1.8 s.
    if (!player.music.empty()) back = frame / 60.0f;
  }
  EXPECT_NEAR(back, c.back, 0.02f);
  if (c.paused) {
    manager.Resume();
    EXPECT_EQ(player.music, "m330");
  }
}

// The music returns before a long sound is over: with 6 s for "over6" it is back at 4.8, 1.2 s
// early. Of two sounds the later one decides. A short sound lifts the silence when it ends, at
// 1.0, though the next test shows 2.2 s being kept for it. A missing sound costs one frame, and
// under a pause nothing returns until Resume.
INSTANTIATE_TEST_SUITE_P(Sounds, GameMusicDuckingTest,
                         ::testing::Values(DuckingCase{"long", {"over3"}, false, 1.8f},
                                           DuckingCase{"short", {"over1"}, false, 1.0f},
                                           DuckingCase{"missing", {"nosuch"}, false, 1.0f / 60.0f},
                                           DuckingCase{"paused", {"over3"}, true, -1.0f},
                                           DuckingCase{"two", {"over3", "over6"}, false, 4.8f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameMusicManagerTest, ShortSoundKeepsSilenceFor2Point2Seconds) {
  player.lengths["over1"] = 1.0f;
  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.SetSource("main");
  // The end lies far beyond the test, so a return of the music can only come from the time running
  // out.
  player.soundEnds["over1"] = 100.0f;  // still playing: the time decides
  manager.PlayOverMusic("over1");
  EXPECT_FLOAT_EQ(manager.GetDucking()[0].timeLeft, 2.2f);
  // This leaves 0.05 s of the 2.2, and the next 0.1 s goes past it.
  Advance(2.15f);
  EXPECT_TRUE(player.music.empty());
  Advance(0.1f);
  EXPECT_EQ(player.music, "m330");
}

// A block with a one-location loop over a playlist, one sound over the music
// and a source of each type.
void FillRichMusicState(GameMusicManager& manager) {
  manager.AddSource("list", "playlist", {{"m440", ""}, {"m550", ""}, {"delay", "3-8"}}, false);
  manager.AddSource("here", "loop", MusicTrackParam("m330"), true);
  manager.AddSource("intro", "once", MusicTrackParam("m550"), false);
  manager.AddSource("story", "once_and_play", {{"m440", ""}, {"back", "m330"}}, false);
  // The unknown type puts an entry without a source into the saved block as well.
  manager.AddSource("bad", "bogus", {{"k", "v"}}, false);
  // The one-location source has to come second: set over the playlist it is stacked, and the block
  // then holds both names.
  manager.SetSource("list");
  manager.SetSource("here");
  manager.PlayOverMusic("over6");
}

TEST_F(GameMusicManagerTest, BlockSavesBackByteIdentical) {
  for (bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian);
    GameMusicManager source;
    // The sound must still be playing when the block is loaded, as its remaining time is compared
    // below.
    player.soundEnds["over6"] = player.now + 6.0f;
    FillRichMusicState(source);
    // The switch is global, so it is turned on for the one Save and off again before anything is
    // read or another test runs.
    BigEndianSwitch = bigEndian;
    cMemoryStream saved;
    source.Save(saved);
    BigEndianSwitch = false;

    GameMusicManager loaded;
    saved.Seek(0, cStream::soBegin);
    if (!bigEndian) {
      loaded.Load(saved);
      cMemoryStream again;
      loaded.Save(again);
      // Saving what was loaded must give the same bytes, which also covers fields that no getter
      // shows.
      EXPECT_EQ(MusicBytesOf(again), MusicBytesOf(saved));
      EXPECT_EQ(loaded.GetCurrentStack(), (std::list<std::string>{"list", "here"}));
      ASSERT_EQ(loaded.GetDucking().size(), 1u);
      EXPECT_FLOAT_EQ(loaded.GetDucking()[0].timeLeft, 4.8f);
    } else {
      // Counts and float bits are reversed: the first count reads as 2 << 24.
      uint32_t first = 0;
      ASSERT_TRUE(StreamReadU32(saved, first));
      // The stack holds two names, and the count 2 written in reverse order reads as 33554432.
      EXPECT_EQ(first, 2u << 24);
    }
  }
}

TEST_F(GameMusicManagerTest, GoldenBlocksLoadAndSaveBack) {
  const std::vector<uint8_t> little = musictest::MusicHexFixture("state_le.hex");
  const std::vector<uint8_t> big = musictest::MusicHexFixture("state_be.hex");
  // A block without content takes 12 bytes, so a fixture must be longer to test anything.
  ASSERT_GT(little.size(), 12u);
  cMemoryStream stored;
  stored.Write(little.data(), static_cast<uint32_t>(little.size()));
  stored.Seek(0, cStream::soBegin);
  manager.Load(stored);
  EXPECT_EQ(manager.GetCurrentStack(), (std::list<std::string>{"list", "here"}));
  EXPECT_TRUE(player.music.empty()) << "a sound still plays over the music";
  ASSERT_NE(LoopOf("here"), nullptr);
  // The stored position is there even while the loop is silent, ready for when the sound is over.
  EXPECT_FLOAT_EQ(LoopOf("here")->GetPosition(), 1.5f);

  cMemoryStream saved;
  manager.Save(saved);
  EXPECT_EQ(MusicBytesOf(saved), little);
  BigEndianSwitch = true;
  cMemoryStream reversed;
  manager.Save(reversed);
  BigEndianSwitch = false;
  // One loaded state is written in both byte orders, so the two fixtures must describe the same
  // state.
  EXPECT_EQ(MusicBytesOf(reversed), big);
}

TEST_F(GameMusicManagerTest, FreshAndEmptyBlocks) {
  cMemoryStream fresh;
  manager.Save(fresh);
  EXPECT_EQ(MusicBytesOf(fresh), std::vector<uint8_t>(12, 0));

  manager.AddSource("main", "loop", MusicTrackParam("m330"), false);
  manager.SetSource("main");
  cMemoryStream empty;
  // A stream without a byte leaves the manager as it was, instead of clearing it.
  manager.Load(empty);
  EXPECT_EQ(manager.GetCurrentSourceName(), "main");
  EXPECT_NE(manager.FindEntry("main"), nullptr);
}

TEST_F(GameMusicManagerTest, CutBlockLoadsWhatItHolds) {
  GameMusicManager source;
  FillRichMusicState(source);
  cMemoryStream saved;
  source.Save(saved);
  const std::vector<uint8_t> bytes = MusicBytesOf(saved);
  // Tries each cut from one byte to one short of the whole, so the data ends inside counts, names
  // and numbers alike. There is nothing to compare: loading and saving just have to come through.
  for (size_t length = 1; length < bytes.size(); ++length) {
    cMemoryStream cut;
    cut.Write(bytes.data(), static_cast<uint32_t>(length));
    cut.Seek(0, cStream::soBegin);
    GameMusicManager loaded;
    loaded.Load(cut);
    cMemoryStream again;
    loaded.Save(again);  // whatever it kept is consistent enough to save
  }
}

TEST_F(GameMusicManagerTest, UnknownStoredTypeStopsTheReading) {
  GameMusicManager source;
  source.AddSource("a", "loop", MusicTrackParam("m330"), false);
  source.AddSource("b", "loop", MusicTrackParam("m440"), false);
  source.SetSource("b");
  cMemoryStream saved;
  source.Save(saved);
  // Rename the stored type of "a" to one of the same length no build knows.
  std::vector<uint8_t> bytes = MusicBytesOf(saved);
  const std::string from = "loop";
  // Finds the first "loop", which belongs to "a" because its entry is stored before that of "b".
  // Four letters for four keep the stored length and everything after it in place.
  auto at = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
  ASSERT_NE(at, bytes.end());
  std::copy_n("zzzz", 4, at);
  cMemoryStream damaged;
  damaged.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  damaged.Seek(0, cStream::soBegin);

  musictest::MusicLogCapture log;
  GameMusicManager loaded;
  loaded.Load(damaged);
  EXPECT_EQ(loaded.FindEntry("a"), nullptr);
  // The entry of "b" is undamaged but comes after the unknown type, where reading has stopped. Its
  // name is still current because the stack is stored ahead of the sources.
  EXPECT_EQ(loaded.FindEntry("b"), nullptr);
  EXPECT_EQ(loaded.GetCurrentSourceName(), "b");
  EXPECT_TRUE(log.Has("unknown type \"zzzz\""));
}

}  // namespace
