// A location's sounds on a scripted player and a real game profile: the
// remembered loops, the global loops, ambient picks and timing, and the
// silence switch around a movie.

#include <gtest/gtest.h>

#include <set>

#include "MusicTestSupport.h"
#include "foundation/MathUtils.h"
#include "music/cLocationSoundManager.h"
#include "shell/cGameProfile.h"
#include "support/FakeLocationForm.h"
#include "support/cGameBench.h"

namespace {

using testsupport::FakeLocationForm;

// Adding and removing each start from `list`, so `removed` is not the result of undoing the add.
struct PipeListCase {
  const char* list;
  const char* name;
  const char* added;
  const char* removed;
};

// Each stored item ends with a bar, and a name matches only a whole item: removing "rain" from
// "brain|rain|" must leave "brain|" intact. Adding a present name, removing an absent one or
// passing an empty name changes nothing.
TEST(PipeListTest, ItemsCompareWhole) {
  const PipeListCase cases[] = {
      {"", "rain", "rain|", ""},
      {"rain|", "rain", "rain|", ""},
      {"brain|rain|", "rain", "brain|rain|", "brain|"},
      {"brain|", "rain", "brain|rain|", "brain|"},
      {"rain|wind|", "wind", "rain|wind|", "rain|"},
      {"rain|", "", "rain|", "rain|"},
  };
  for (const PipeListCase& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.name);
    std::string added = c.list, removed = c.list;
    PipeListAdd(c.name, added);
    PipeListRemove(c.name, removed);
    EXPECT_EQ(added, c.added);
    EXPECT_EQ(removed, c.removed);
  }
  // Empty items are skipped, and "c" is left out because no bar closes it.
  EXPECT_EQ(PipeListItems("a||b|c"), (std::vector<std::string>{"a", "b"}));
}

class LocationSoundsTest : public musictest::ScriptedPlayerTest {
 protected:
  void Advance(cLocationSoundManager& sounds, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) {
      player.now += 1.0f / 60.0f;
      sounds.Update(1.0f / 60.0f);
    }
  }

  // Belongs to the derived fixture, so it is destroyed before the player and the profile in the
  // base.
  FakeLocationForm form{"loc1"};
};

TEST_F(LocationSoundsTest, LoopsAreRememberedOnceAndStoppedFromEveryList) {
  cLocationSoundManager& sounds = form.GetLocationSounds();
  sounds.PlaySound("rain", true, false);
  sounds.PlaySound("rain", true, false);
  EXPECT_EQ(profile->GetVariable("loc1.loop_sounds"), "rain|");
  // The second request for a loop that is already playing adds neither a list entry nor a player
  // call.
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"rain"}));
  EXPECT_FLOAT_EQ(player.soundCalls[0].fade, 0.0f);

  // Puts "rain" in the global list too, so that one stop has to clear it from the location's
  // loops, the global loops and the one-shots. "wind" shows that other entries survive.
  profile->GetGlobalLoopSounds() = {"rain", "wind"};
  sounds.PlaySound("rain", false, true);  // also a one-shot now
  sounds.StopSound("rain", true);
  EXPECT_EQ(profile->GetVariable("loc1.loop_sounds"), "");
  EXPECT_EQ(profile->GetGlobalLoopSounds(), (std::vector<std::string>{"wind"}));
  EXPECT_TRUE(sounds.GetOneShots().empty());
  EXPECT_FLOAT_EQ(player.soundCalls.back().fade, 1.0f);

  sounds.StopSound("brain", false);  // in no list, not playing: nothing
  EXPECT_EQ(player.SoundsOf("stop").size(), 1u);
}

TEST_F(LocationSoundsTest, LeavingAndEnteringRestartsLoops) {
  FakeLocationForm closeUp("loc1_cu");
  // The two forms are linked in both directions, as a location with its close-up open.
  closeUp.parentLocation = &form;
  form.closeUp = &closeUp;
  profile->GetGlobalLoopSounds() = {"bird1"};
  profile->GetVariable("loc1.music") = "town";
  profile->GetVariable("loc1_cu.loop_sounds") = "brain|";

  form.GetLocationSounds().PlaySound("rain", true, false);
  // Clears only the record of calls. "rain" still counts as playing, which is why the Start below
  // does not ask for it again.
  player.soundCalls.clear();
  form.GetLocationSounds().Start();  // the close-up starts with it
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"bird1", "brain"}));

  player.soundCalls.clear();
  // Changed after Start, so the check below would notice if stopping the close-up wrote an older
  // text back.
  profile->GetVariable("loc1.music") = "changed";
  closeUp.GetLocationSounds().Stop();  // a close-up keeps the global loops
  EXPECT_EQ(player.SoundsOf("stop"), (std::vector<std::string>{"brain"}));
  EXPECT_FLOAT_EQ(player.soundCalls.back().fade, 0.5f);
  EXPECT_EQ(profile->GetVariable("loc1.music"), "changed");

  player.soundCalls.clear();
  // Detached first, so that the stop below concerns the main location alone.
  form.closeUp = nullptr;
  form.GetLocationSounds().Stop();  // a main location fades them out
  EXPECT_EQ(player.SoundsOf("stop"), (std::vector<std::string>{"bird1", "rain"}));
  EXPECT_FLOAT_EQ(player.soundCalls[0].fade, 1.0f);

  player.soundCalls.clear();
  form.GetLocationSounds().Start();
  // Now that "rain" has been stopped it is requested again: the location's own loops come first,
  // then the global ones.
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"rain", "bird1"}));
  EXPECT_FLOAT_EQ(player.soundCalls[0].fade, 1.0f);
}

TEST_F(LocationSoundsTest, StartLogsTheMusicText) {
  musictest::MusicLogCapture log;
  profile->GetVariable("loc1.music") = "town";
  form.GetLocationSounds().Start();
  EXPECT_TRUE(log.Has("Location start, music: \"town\""));
  EXPECT_EQ(profile->GetVariable("loc1.music"), "town");
}

TEST_F(LocationSoundsTest, SilencingReplaysOneShotsFromTheirStart) {
  cLocationSoundManager& sounds = form.GetLocationSounds();
  sounds.Start();
  sounds.PlaySound("over6", false, false);
  sounds.PlaySound("rain", true, false);
  // One second into a 6 s sound, so the one-shot is still playing when everything is silenced.
  Advance(sounds, 1.0f);
  player.soundCalls.clear();

  sounds.StopAllSounds();
  EXPECT_EQ(profile->GetVariable("global.__sys_sound_stopped"), "true");
  EXPECT_TRUE(sounds.IsSoundStopped());
  EXPECT_EQ(player.SoundsOf("stop"), (std::vector<std::string>{"over6", "rain"}));
  Advance(sounds, 1.0f);  // no clean-up while silenced
  // The player no longer reports "over6" as playing, so the usual clean-up would forget it. The
  // name has to stay in the list for ResumeAllSounds to replay it.
  EXPECT_EQ(sounds.GetOneShots(), (std::vector<std::string>{"over6"}));

  player.soundCalls.clear();
  sounds.ResumeAllSounds();
  EXPECT_EQ(profile->GetVariable("global.__sys_sound_stopped"), "false");
  // One-shots come back before the remembered loops. PlaySound takes no start position, so "over6"
  // begins again from its start.
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"over6", "rain"}));
  EXPECT_TRUE(sounds.IsStarted());
}

// A seed whose first RandomUnit lies within 0.02 of the factor; `skip` such
// seeds are passed over first.
uint32_t SeedForAmbientFactor(float factor, int skip) {
  // The search has no upper limit and relies on the generator reaching the wanted band.
  for (uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    // `skip` is decremented only for seeds that fall in the band, because && stops at a failed
    // comparison. With skip 2, two matching seeds are passed over and the third is returned.
    if (std::abs(RandomUnit() - factor) < 0.02f && skip-- == 0) return seed;
  }
}

// The weights belong to "bird1", "bird2" and so on in order, and `picked` holds every name that
// must turn up over all rounds.
struct AmbientPickCase {
  const char* name;
  std::vector<float> weights;
  float factor;
  std::set<std::string> picked;
};

class AmbientPickTest : public LocationSoundsTest, public ::testing::WithParamInterface<AmbientPickCase> {};

// The threshold is the mean weight times a random factor. Weights 1, 1, 4 have mean 2: a factor of
// 0.9 gives 1.8, so only the 4 qualifies, while 0.4 gives 0.8 and admits all three. With zero
// weights nothing exceeds the threshold, yet every sound must remain possible.
TEST_P(AmbientPickTest, PicksAboveTheScaledMean) {
  const AmbientPickCase& c = GetParam();
  std::set<std::string> picked;
  // Each round uses a different matching seed, so the factor stays nearly the same while the pick
  // among the qualifying sounds can vary.
  for (int round = 0; round < 24; ++round) {
    FakeLocationForm location("amb");
    cLocationSoundManager& sounds = location.GetLocationSounds();
    sounds.SetAmbientInterval(10.0f);
    for (size_t i = 0; i < c.weights.size(); ++i) sounds.AddRandomSound("bird" + std::to_string(i + 1), c.weights[i]);
    sounds.Start();
    player.soundCalls.clear();
    // Seeded right before Update, so that the first number Update draws is the chosen factor and
    // nothing in Start can use it up.
    SeedRandom(SeedForAmbientFactor(c.factor, round));
    sounds.Update(1.0f / 60.0f);  // the first frame already plays one
    ASSERT_EQ(player.soundCalls.size(), 1u);
    EXPECT_FLOAT_EQ(player.soundCalls[0].fade, 0.5f);
    picked.insert(player.soundCalls[0].track);
    // The next wait is the 10 s interval plus or minus 20 percent.
    EXPECT_GE(sounds.GetTimer(), 8.0f);
    EXPECT_LE(sounds.GetTimer(), 12.0f);
    // The clock stands still in this test, so without this a sound from one round would still
    // count as playing in the next.
    player.soundEnds.clear();
  }
  EXPECT_EQ(picked, c.picked);
}

INSTANTIATE_TEST_SUITE_P(
    Weights, AmbientPickTest,
    ::testing::Values(AmbientPickCase{"heavyOnly", {1, 1, 4}, 0.9f, {"bird3"}},
                      AmbientPickCase{"all", {1, 1, 4}, 0.4f, {"bird1", "bird2", "bird3"}},
                      AmbientPickCase{"zeroUniform", {0, 0, 0}, 0.5f, {"bird1", "bird2", "bird3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocationSoundsTest, AmbientWaitsEightToTwelveSeconds) {
  cLocationSoundManager& sounds = form.GetLocationSounds();
  sounds.SetAmbientInterval(10.0f);
  sounds.AddRandomSound("bird1", 1.0f);
  SeedRandom(5);
  sounds.Start();
  std::vector<float> starts;
  // Simulates 60 s. Even with the longest wait of 12 s, sounds start at about 0, 12, 24, 36 and 48
  // s, which gives the five required below.
  for (int frame = 0; frame < 60 * 60; ++frame) {
    const size_t before = player.soundCalls.size();
    Advance(sounds, 1.0f / 60.0f);
    if (player.soundCalls.size() != before) starts.push_back(player.now);
  }
  ASSERT_GE(starts.size(), 5u);
  // The first sound comes in the first frame, at about 0.017 s.
  EXPECT_LT(starts[0], 0.02f);
  for (size_t i = 1; i < starts.size(); ++i) {
    // Starts are only seen at frame boundaries, so the limits get a small margin.
    EXPECT_GE(starts[i] - starts[i - 1], 8.0f - 0.02f);
    EXPECT_LE(starts[i] - starts[i - 1], 12.0f + 0.05f);
  }
}

}  // namespace
