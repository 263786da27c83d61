// "music", "sound" and "sound_effects" on location forms with the real game
// music, a scripted player and a real game profile.

#include <gtest/gtest.h>

#include <algorithm>

#include "../music/MusicTestSupport.h"
#include "RunnerTestSupport.h"
#include "ScriptTestSupport.h"
#include "music/GameMusicManager.h"
#include "scenario/cMusicCmd.h"
#include "scenario/cSoundCmd.h"
#include "scenario/cSoundEffectsCmd.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "support/FakeLocationForm.h"
#include "support/cGameBench.h"

namespace {

using testsupport::FakeLocationForm;

// Feeds short XML snippets to the script commands and reads the effects back from the scripted
// player, the music manager, the form's sound manager and the profile. A snippet becomes a small
// command tree attached to one shared context, which points at a fake form; most commands are then
// started by hand. The music, the form and the player live as long as the test, so later steps
// build on what earlier ones left, and the order inside a test matters. No frame loop runs: time
// moves only when a test changes the player's clock.
class SoundCommandsTest : public musictest::ScriptedPlayerTest {
 protected:
  // The screen and the context point at the same form here, so the script's own form is also the
  // current one until a test changes screen.current.
  void SetUp() override {
    ScriptedPlayerTest::SetUp();
    screen.music = &music;
    screen.current = &location;
    context.locationName = "loc1";
    context.form = &location;
  }
  // The first command of a state text, attached to the script's context.
  cCommand* Command(const std::string& xml) {
    // The tree stays in roots because the returned pointer is owned by it. Commands handed out
    // earlier remain valid when the vector grows, since only the unique_ptrs move.
    roots.push_back(scripttest::ParseStateText("<state>" + xml + "</state>"));
    roots.back()->SetScriptRecursive(&context);
    return roots.back()->GetChildren().at(0).get();
  }

  GameMusicManager music;
  scripttest::FakeGameScreen screen;
  FakeLocationForm location{"loc1"};
  ScriptContext context;
  // Declared after the context and the form, so the trees are destroyed first, while what they
  // point to still exists.
  std::vector<std::unique_ptr<scripttest::cTestRootCmd>> roots;
};

TEST_F(SoundCommandsTest, MusicDeclaresStoresAndPauses) {
  // The form's state decides whether declared music also becomes current: in gfsAppear "town"
  // does, while the gfsIdle run at the end leaves it merely declared and stored.
  location.SelectState(gfsAppear);
  Command(R"(<music><item name="loop"/><item name="town"/><item name="track" arg="m330"/>
                    <item name="only-here"/></music>)")->Start();
  ASSERT_NE(music.FindEntry("town"), nullptr);
  EXPECT_TRUE(music.FindEntry("town")->oneLocation);
  EXPECT_EQ(profile->GetLocationRecord("loc1").m_music, "town");
  EXPECT_EQ(music.GetCurrentSourceName(), "town");
  EXPECT_EQ(player.music, "m330");

  Command(R"(<music><item name="pause"/></music>)")->Start();
  EXPECT_TRUE(player.music.empty());
  // "resume" is read as a keyword and not as a source: the command keeps an empty source name, no
  // entry "resume" appears, and the track of "town" comes back.
  auto* resume = dynamic_cast<cMusicCmd*>(Command(R"(<music><item name="resume"/></music>)"));
  ASSERT_NE(resume, nullptr);
  resume->Start();
  EXPECT_EQ(player.music, "m330");
  EXPECT_TRUE(resume->GetSourceName().empty());
  EXPECT_EQ(music.FindEntry("resume"), nullptr);

  location.SelectState(gfsIdle);  // declared and stored, not made current
  Command(R"(<music><item name="loop"/><item name="later"/></music>)")->Start();
  EXPECT_NE(music.FindEntry("later"), nullptr);
  EXPECT_EQ(profile->GetLocationRecord("loc1").m_music, "later");
  EXPECT_EQ(music.GetCurrentSourceName(), "town");
}

TEST_F(SoundCommandsTest, SoundPlaysStopsAndWaits) {
  FakeLocationForm other("loc2");
  // The current form is now another one than the script's. The one-shot must still turn up at
  // "loc1", which shows that "play" goes through the context's form.
  screen.current = &other;
  cCommand* play = Command(R"(<sound><item name="no_music"/><item name="play" arg="over3"/></sound>)");
  // Something has to be playing before the command starts, or the silence that "no_music" brings
  // could not be told from no music at all.
  music.AddSource("main", "loop", {{"track", "m330"}}, false);
  music.SetSource("main");
  play->Start();
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"over3"}));
  EXPECT_EQ(location.GetLocationSounds().GetOneShots(), (std::vector<std::string>{"over3"}));
  ASSERT_EQ(music.GetDucking().size(), 1u);
  EXPECT_TRUE(player.music.empty());
  EXPECT_FALSE(play->CanRun());  // a delay below waits for the sound
  // Moving the scripted clock by 3.1 is enough for the sound to be over, so CanRun changes its
  // answer without another call to the command.
  player.now += 3.1f;
  EXPECT_TRUE(play->CanRun());

  // An unknown sound reaches the player with no call and leaves CanRun true, so a script behind it
  // does not wait for a sound that never began.
  cCommand* missing = Command(R"(<sound><item name="play" arg="nosuch"/></sound>)");
  player.soundCalls.clear();
  missing->Start();
  EXPECT_TRUE(player.soundCalls.empty());
  EXPECT_TRUE(missing->CanRun());

  // The same sound runs on the script's form and on the current one. The stop has to take it off
  // both lists although the player is told just once.
  location.GetLocationSounds().PlaySound("rain", true, false);
  other.GetLocationSounds().PlaySound("rain", true, false);
  player.soundCalls.clear();
  Command(R"(<sound><item name="fade"/><item name="stop" arg="rain"/></sound>)")->Start();
  EXPECT_EQ(profile->GetVariable("loc1.loop_sounds"), "");
  EXPECT_EQ(profile->GetVariable("loc2.loop_sounds"), "");
  ASSERT_EQ(player.SoundsOf("stop"), (std::vector<std::string>{"rain"}));  // stopped once, then no longer playing
  // The "fade" item carries no time, and the stop still arrives with a fade of 1.
  EXPECT_FLOAT_EQ(player.soundCalls.back().fade, 1.0f);

  player.soundCalls.clear();
  // Unlike "play", "just_play" reaches the player without being entered among the form's
  // one-shots.
  Command(R"(<sound><item name="just_play" arg="over1"/></sound>)")->Start();
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"over1"}));
  EXPECT_EQ(std::count(location.GetLocationSounds().GetOneShots().begin(),
                       location.GetLocationSounds().GetOneShots().end(), "over1"), 0);
}

TEST_F(SoundCommandsTest, SuspendAndRestartWalkTheCloseUpChain) {
  FakeLocationForm closeUp("loc1_cu");
  FakeLocationForm inner("loc1_cu2");
  // Two links are needed: with a single close-up, a walk along the chain would look the same as
  // one step to the neighbour.
  location.closeUp = &closeUp;
  closeUp.closeUp = &inner;
  for (FakeLocationForm* form : {&location, &closeUp, &inner}) form->GetLocationSounds().Start();
  Command(R"(<sound><item name="suspend_all"/></sound>)")->Start();
  for (FakeLocationForm* form : {&location, &closeUp, &inner}) EXPECT_FALSE(form->GetLocationSounds().IsStarted());
  EXPECT_EQ(profile->GetVariable("global.__sys_sound_stopped"), "true");
  Command(R"(<sound><item name="restart_all"/></sound>)")->Start();
  for (FakeLocationForm* form : {&location, &closeUp, &inner}) EXPECT_TRUE(form->GetLocationSounds().IsStarted());
  EXPECT_EQ(profile->GetVariable("global.__sys_sound_stopped"), "false");
}

TEST_F(SoundCommandsTest, SoundEffectsFillTheFormsAmbientOnAttach) {
  // The command is never started; attaching it is what fills the form. Three items give two sounds
  // because the nameless one adds none. "bird1" has no arg and weighs 1, "bird2" takes 2.5 from
  // its arg.
  Command(R"(<sound_effects><item/><item name="bird1"/><item name="bird2" arg="2.5"/></sound_effects>)");
  const cLocationSoundManager& sounds = location.GetLocationSounds();
  EXPECT_FLOAT_EQ(sounds.GetAmbientInterval(), 180.0f);
  ASSERT_EQ(sounds.GetAmbientSounds().size(), 2u);
  EXPECT_EQ(sounds.GetAmbientSounds()[0].sound, "bird1");
  EXPECT_FLOAT_EQ(sounds.GetAmbientSounds()[0].weight, 1.0f);
  EXPECT_FLOAT_EQ(sounds.GetAmbientSounds()[1].weight, 2.5f);
}

}  // namespace
