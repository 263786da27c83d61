// The sound player over the manager on OpenAL Soft's wave writer: effects,
// the one current music with its switches and fades, the per-frame clean-up,
// no device at all, and teardown in both singleton orders. Every test opens
// a device and is its own CTest entry.

#include <functional>

#include "SoundManagerTestSupport.h"
#include "support/OwnProcess.h"

// Runs the player through tables of steps and compares its own lists with the manager's. The steps
// of a table share sources and a clock, so a step relies on those before it and cannot be moved or
// run alone. Advance moves the fades forward, while ended sounds leave the lists when the player's
// Update runs. The GetState values seen here are 1 for fading in, 2 for playing at its volume, 4
// for fading out and 5 for stopped or paused. The last tests destroy the singletons under playing
// sounds and repeat the calls without a device.
MV_OWN_PROCESS_SUITE(SoundPlayerNoDeviceTest);
MV_OWN_PROCESS_SUITE(SoundPlayerTest);

using namespace sndtest;

namespace {

// The call and its checks are kept apart so that the checks see the finished result; the text
// names the step in a failure message.
struct Step {
  const char* call;
  std::function<void()> run;
  std::function<void()> check;
};

void RunSteps(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    SCOPED_TRACE(step.call);
    step.run();
    step.check();
    // An ASSERT inside a lambda leaves just that lambda. Without this test the next steps would
    // run on with null pointers or a list of the wrong length.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// TEST_F takes the suite name from the fixture class, so this empty class gives the player tests a
// suite of their own.
class SoundPlayerTest : public SoundManagerTest {};

}  // namespace

TEST_F(SoundPlayerTest, Effects) {
  cSoundPlayer* player = GetSoundPlayer();
  cSoundManager* manager = Manager();
  cSoundRef tone = Sound("tone3_stereo"), effect = Sound("effect_short"), none;
  cSoundSource *first = nullptr, *second = nullptr, *late = nullptr;
  // A lambda, because the size has to be read anew in each check.
  auto listed = [&] { return player->GetSounds().size(); };
  RunSteps({
      {"PlaySound of an empty handle", [&] { first = player->PlaySound(none, false, 0, 1); },
       [&] {
         EXPECT_EQ(first, nullptr);
         EXPECT_EQ(listed(), 0u);
         EXPECT_FALSE(player->IsSoundPlaying(none));
       }},
      {"PlaySound(loop, no fade, volume 0.5)", [&] { first = player->PlaySound(tone, true, 0, 0.5f); },
       [&] {
         ASSERT_NE(first, nullptr);
         EXPECT_EQ(player->GetSounds().back(), first);
         EXPECT_EQ(manager->GetEffectSources().back(), first);
         EXPECT_EQ(first->GetState(), 2);
         // The source's volume is multiplied by the group volume: 0.5 * 0.69 = 0.345.
         EXPECT_NEAR(first->GetAppliedGain(), 0.5f * kDefaultGroup, 1e-4f);
         EXPECT_TRUE(player->IsSoundPlaying(tone));
         EXPECT_TRUE(player->IsSoundActive(tone));
         EXPECT_FALSE(player->IsSoundPlaying(effect));
       }},
      {"StopSound with a fade", [&] { player->StopSound(tone, 0.5f), player->Update(); },
       [&] {
         EXPECT_EQ(first->GetState(), 4);
         EXPECT_EQ(listed(), 1u) << "listed until the fade-out has ended";
         // A fading-out sound still counts as playing but no longer as active, which is the
         // difference between the two queries.
         EXPECT_TRUE(player->IsSoundPlaying(tone));
         EXPECT_FALSE(player->IsSoundActive(tone));
       }},
      {"the fade-out ends, Update drops it", [&] { Advance(0.5), Advance(0), player->Update(); },
       [&] {
         // The pointer in first is not read in this check, because its source has been given back;
         // the next step assigns a new one.
         EXPECT_EQ(listed(), 0u);
         EXPECT_TRUE(manager->GetEffectSources().empty()) << "given back to the manager";
         EXPECT_FALSE(player->IsSoundPlaying(tone));
       }},
      {"PauseAll, then a new effect",
       [&] {
         first = player->PlaySound(tone, true, 0, 1);
         // Started with a fade, so that it is still fading in when PauseAll reaches it.
         second = player->PlaySound(effect, true, 0.5f, 1);
         player->PauseAll();
         late = player->PlaySound(effect, true, 0, 1);
         player->Update();
       },
       [&] {
         EXPECT_TRUE(first->IsPaused());
         EXPECT_TRUE(second->IsPaused());
         // A paused source reports the same state 5 as a stopped one, so Update has to tell them
         // apart by IsPaused or it would drop this one.
         EXPECT_EQ(first->GetState(), 5);
         EXPECT_FALSE(late->IsPaused()) << "started after PauseAll";
         EXPECT_EQ(listed(), 3u) << "paused sources stay listed";
       }},
      {"ResumeAll", [&] { player->ResumeAll(); },
       [&] {
         EXPECT_FALSE(first->IsPaused());
         EXPECT_EQ(first->GetState(), 2);
         // Its half-second fade-in was cut off by the pause and is not taken up again: the state
         // goes to 2, not back to 1.
         EXPECT_EQ(second->GetState(), 2) << "resumed at once";
       }},
      {"StopAll", [&] { player->StopAll(); },
       [&] {
         // StopAll empties both lists itself, without waiting for an Update.
         EXPECT_EQ(listed(), 0u);
         EXPECT_TRUE(manager->GetEffectSources().empty());
       }},
  });
}

TEST_F(SoundPlayerTest, Music) {
  cSoundPlayer* player = GetSoundPlayer();
  cSoundManager* manager = Manager();
  cSoundRef low = Sound("music_low"), high = Sound("music_high"), none;
  // A reference, so the checks see the player's live list. The last entry is the current music;
  // earlier ones are on their way out.
  const auto& music = player->GetMusic();
  cSoundSource *lowSource = nullptr, *highSource = nullptr;
  auto current = [&] { return music.empty() ? nullptr : music.back().source; };
  EXPECT_FLOAT_EQ(player->m_musicFadeTime, 1.1f);
  RunSteps({
      {"PlayMusic of an empty handle", [&] { player->PlayMusic(none, 1, 1, true); },
       [&] {
         EXPECT_TRUE(music.empty());
         // Having no music is not the same as stopped music: IsMusicStopped needs a current entry.
         EXPECT_FALSE(player->IsMusicStopped());
         EXPECT_EQ(player->GetMusicPosition(), 0.f);
       }},
      {"PlayMusic(low, fade 5)", [&] { player->PlayMusic(low, 5, 1, true), lowSource = current(); },
       [&] {
         ASSERT_EQ(music.size(), 1u);
         EXPECT_EQ(lowSource->GetState(), 1);
         // The 5 passed to PlayMusic does not reach the new source's fade-in.
         EXPECT_FLOAT_EQ(lowSource->GetFadeTime(), 1.0f) << "the fade-in is a fixed second";
         EXPECT_TRUE(lowSource->IsMusic());
         EXPECT_TRUE(player->IsMusicPlaying());
       }},
      {"PlayMusic(low) again", [&] { Advance(1), Advance(0), player->PlayMusic(low, 2, 1, true); },
       [&] {
         ASSERT_EQ(music.size(), 1u);
         EXPECT_EQ(current(), lowSource);
         // Still state 2: asking for the music that already plays neither restarts it nor adds an
         // entry. A restart with a fade would show state 1.
         EXPECT_EQ(lowSource->GetState(), 2);
       }},
      {"PlayMusic(high, fade 2)", [&] { player->PlayMusic(high, 2, 1, true), highSource = current(); },
       [&] {
         ASSERT_EQ(music.size(), 2u);
         EXPECT_NE(highSource, lowSource);
         EXPECT_EQ(lowSource->GetState(), 5) << "the old music stops at once";
         // The stopped music keeps its entry, flagged as stopping, until the player's Update
         // removes it. The next step depends on that, as it goes back to this source.
         EXPECT_TRUE(music[0].stopping);
         EXPECT_FALSE(music[1].stopping);
         EXPECT_EQ(highSource->GetState(), 1);
         EXPECT_FLOAT_EQ(highSource->GetFadeTime(), 1.0f);
       }},
      {"SwitchMusic back to the stopped low", [&] { Advance(0.5), player->SwitchMusic(low, 1.1f); },
       [&] {
         // The two entries change places: low moves to the end and loses its flag, high moves to
         // the front and gets it. No Update has run since low was stopped, so its source was still
         // there to reuse.
         ASSERT_EQ(music.size(), 2u);
         EXPECT_EQ(current(), lowSource) << "the same source, not a new one";
         EXPECT_EQ(lowSource->GetState(), 2);
         EXPECT_FALSE(music.back().stopping);
         EXPECT_EQ(highSource->GetState(), 4) << "its fade-in turned into a fade-out";
         EXPECT_TRUE(music[0].stopping);
       }},
      {"SwitchMusic to high while it fades out", [&] { player->SwitchMusic(high, 1.1f); },
       [&] {
         ASSERT_EQ(music.size(), 2u);
         EXPECT_EQ(current(), highSource);
         // SwitchMusic takes back a source in the middle of its fade-out and skips the rest of the
         // fade, going from state 4 straight to 2.
         EXPECT_EQ(highSource->GetState(), 2) << "back at full volume at once";
         EXPECT_NEAR(highSource->GetAppliedGain(), kDefaultGroup, 1e-4f);
         EXPECT_EQ(lowSource->GetState(), 4);
         EXPECT_FLOAT_EQ(lowSource->GetFadeTime(), 1.1f);
       }},
      {"the fade-out ends, Update drops low", [&] { Advance(1.1), Advance(0), player->Update(); },
       [&] {
         // This is the first player Update since low was replaced. It removes the flagged entry
         // whose fade has ended and leaves the current one.
         ASSERT_EQ(music.size(), 1u);
         EXPECT_EQ(current(), highSource);
         EXPECT_EQ(manager->GetMusicSources().size(), 1u);
       }},
      {"StopMusic, then PlayMusic of the same, fading-out music",
       [&] { player->StopMusic(1.0f), player->PlayMusic(high, 1, 1, true); },
       [&] {
         ASSERT_EQ(music.size(), 1u);
         // Unlike SwitchMusic, PlayMusic does not rescue music that is fading out, and it adds no
         // second entry for it either.
         EXPECT_EQ(highSource->GetState(), 4) << "it goes on fading out";
         EXPECT_TRUE(music[0].stopping);
       }},
      {"... ending in silence", [&] { Advance(1), Advance(0), player->Update(); },
       [&] {
         EXPECT_TRUE(music.empty());
         EXPECT_FALSE(player->IsMusicPlaying());
         EXPECT_TRUE(manager->GetMusicSources().empty());
       }},
      {"StopCurrentMusic keeps it current",
       [&] {
         // The earlier low source was dropped with its entry, so the pointer is fetched again.
         player->PlayMusic(low, 1, 1, true), lowSource = current(), player->StopCurrentMusic(0),
                                             player->Update();
       },
       [&] {
         ASSERT_EQ(music.size(), 1u);
         // Without the flag, Update leaves the stopped entry in place, and StartCurrentMusic can
         // bring back the same source. StopMusic sets the flag and so gives the music up.
         EXPECT_FALSE(music[0].stopping);
         EXPECT_TRUE(player->IsMusicStopped());
       }},
      {"StartCurrentMusic brings it back", [&] { player->StartCurrentMusic(0.5f); },
       [&] {
         EXPECT_EQ(current(), lowSource);
         EXPECT_EQ(lowSource->GetState(), 1);
         EXPECT_FALSE(player->IsMusicStopped());
       }},
      {"PlayMusicFrom(low, 1.0 s)", [&] { player->PlayMusicFrom(low, 1.0f, 0, 1, true); },
       [&] {
         // The same music now has two entries, the old source stopped and flagged, the new one
         // current. PlayMusic would have kept the single entry.
         ASSERT_EQ(music.size(), 2u);
         EXPECT_NE(current(), lowSource) << "always a new source";
         EXPECT_EQ(lowSource->GetState(), 5);
         EXPECT_TRUE(music[0].stopping);
         EXPECT_EQ(current()->GetState(), 2);
         // The tolerance of 0.05 s allows for what plays between the call and this check.
         EXPECT_NEAR(player->GetMusicPosition(), 1.0f, 0.05f);
         EXPECT_NEAR(current()->GetAppliedGain(), kDefaultGroup, 1e-4f);
       }},
      {"Update drops the stopped, flagged music", [&] { player->Update(); },
       [&] {
         ASSERT_EQ(music.size(), 1u);
         EXPECT_EQ(manager->GetMusicSources().size(), 1u);
       }},
  });
}

// With sources still playing, in both orders of the two singletons.
TEST_F(SoundPlayerTest, TeardownWithThePlayerFirst) {
  // Called for its side effect: it creates the manager before the player, which fixes the order of
  // destruction.
  Manager();
  cSoundPlayer* player = GetSoundPlayer();  // newer: destroyed first
  ASSERT_NE(player->PlaySound(Sound("tone3_stereo"), true, 0.5f, 1), nullptr);
  player->PlayMusic(Sound("music_low"), 1, 1, true);
  player->PlayMusic(Sound("music_high"), 1, 1, true);
  // The second PlayMusic stopped the first music, but no Update has run, so both sources still
  // exist when teardown begins.
  EXPECT_EQ(Manager()->GetMusicSources().size(), 2u);
}

TEST_F(SoundPlayerTest, TeardownWithTheManagerFirst) {
  cSoundPlayer* player = GetSoundPlayer();
  Manager();  // newer: destroyed first
  ASSERT_NE(player->PlaySound(Sound("tone3_stereo"), true, 0.5f, 1), nullptr);
  player->PlayMusic(Sound("music_low"), 1, 1, true);
  SingletoneBase::DestroyAll();
  // A static query, so it can be asked after the manager is gone. The player pointer must not be
  // used any more at this point.
  EXPECT_FALSE(cSoundManager::IsManagerAlive());
}

// The wave writer without a file: the default device fails to open.
class SoundPlayerNoDeviceTest : public SoundPlayerTest {
 protected:
  std::string WaveTarget() const override { return ""; }
};

TEST_F(SoundPlayerNoDeviceTest, EveryCallIsHarmless) {
  cSoundPlayer* player = GetSoundPlayer();
  EXPECT_FALSE(Manager()->IsDeviceReady());
  cSoundRef tone = Sound("tone3_stereo"), low = Sound("music_low");
  // The result is null, so callers of PlaySound must be ready for that.
  EXPECT_EQ(player->PlaySound(tone, true, 1, 1), nullptr);
  player->StopSound(tone, 1);
  player->PauseAll();
  player->ResumeAll();
  player->PlayMusic(low, 1, 1, true);
  player->PlayMusicFrom(low, 1, 1, 1, true);
  player->SwitchMusic(low, 1);
  player->StopMusic(1);
  player->StopCurrentMusic(1);
  player->StartCurrentMusic(1);
  player->Update();
  player->StopAll();
  Advance(1);
  EXPECT_FALSE(player->IsSoundPlaying(tone));
  EXPECT_FALSE(player->IsSoundActive(tone));
  EXPECT_FALSE(player->IsMusicPlaying());
  // The music calls above left no current entry, so there is nothing that could count as stopped.
  EXPECT_FALSE(player->IsMusicStopped());
  EXPECT_EQ(player->GetMusicPosition(), 0.f);
  // The lists stay empty: without a device the player does not keep silent entries that a later
  // Update would have to clear.
  EXPECT_TRUE(player->GetSounds().empty());
  EXPECT_TRUE(player->GetMusic().empty());
  // One message for the whole run, however many calls found no device.
  EXPECT_EQ(LogCapture::Count("cSoundImpl: Error!! Unable Initialize sound device!"), 1);
}
