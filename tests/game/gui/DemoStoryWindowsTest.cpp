// The demo's story card and speech bubble, built from data/demo as the
// room's script will show them: the card half-faded mid-fade, the heroine's
// portrait in the bubble, and a click closing each.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/DialogShadowForm.h"
#include "gui/PhraseBubbleForm.h"
#include "gui/cDialogManager.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "gui/cFakeForm.h"
#include "scene/cSceneManager.h"
#include "sound/SoundTestSupport.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(DemoStoryWindowsTest);

namespace {

using testsupport::cGameBench;
using testsupport::sRgb;

testsupport::sBenchOptions DemoStoryOptions() {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_SOURCE_DIR;
  options.pixels = true;
  return options;
}

bool NoErrorLinesAbout(const cGameBench& bench, const std::string& what) {
  for (const std::string& line : bench.LogLines())
    if (line.find(what) != std::string::npos) {
      ADD_FAILURE() << line;
      return false;
    }
  return true;
}

TEST(DemoStoryWindowsTest, TheCardFadesInOverTheRoomAndAClickClosesIt) {
  cGameBench bench(DemoStoryOptions());
  ASSERT_TRUE(bench.Start());
  auto* card = new cFakeForm("movie_fake_form", bench.Scene()->GetDefaultCamera());
  EXPECT_TRUE(NoErrorLinesAbout(bench, "cFakeForm"));
  card->SetText("demo_card");
  bench.MoveMouse(1000, 750);
  bench.Step();  // the first frame after start-up has no time step
  card->Show();
  bench.Step(0.1);
  ASSERT_EQ(card->GetState(), gfsAppear);
  const int x = 512 + 200, y = 384 + 120;  // on the card, below its text
  const sRgb half = bench.Pixel(x, y);
  bench.Run(0.3);
  ASSERT_EQ(card->GetState(), gfsWorking);
  const sRgb full = bench.Pixel(x, y);
  EXPECT_GT(full.r, 150);
  for (auto [h, f] : {std::pair{half.r, full.r}, std::pair{half.g, full.g}, std::pair{half.b, full.b}})
    EXPECT_LE(std::abs(2 * h - f), 16) << h << " of " << f;

  bench.Click(300, 300);
  bench.Run(0.3);
  EXPECT_FALSE(card->IsShowing());
}

TEST(DemoStoryWindowsTest, TheBubbleShowsTheHeroineAndItsCloseButtonClosesIt) {
  cGameBench bench(DemoStoryOptions());
  ASSERT_TRUE(bench.Start());
  auto* bubble = new PhraseBubbleForm("phrase_bubble_form", bench.Scene()->GetDefaultCamera());
  bench.Step();
  EXPECT_TRUE(NoErrorLinesAbout(bench, "PhraseBubbleForm"));
  ASSERT_EQ(bubble->GetPortraits().size(), 1u);
  EXPECT_EQ(bubble->GetPortraits().begin()->first, "heroine");
  bubble->ShowPhrase("heroine", "demo_room_enter");
  bubble->Show();
  bench.MoveMouse(1000, 750);
  bench.Run(0.5);
  const sRgb face = bench.Pixel(512 - 260, 384 + 180);
  EXPECT_GT(face.r, 150) << face.r << "," << face.g << "," << face.b;

  bench.Click(bench.ScreenPointOf("close"));
  bench.Run(0.5);
  EXPECT_FALSE(bubble->IsOpen());
}

TEST(DemoStoryWindowsTest, TheStoryDialogPlaysItsTwoSpeakersWithVoices) {
  cGameBench bench(DemoStoryOptions());
  ASSERT_TRUE(bench.Start());
  auto* manager = new cDialogManager(nullptr);
  bench.Step();
  EXPECT_FALSE(bench.LogHas("Can not load dialogs from strings.xml"));
  ASSERT_NE(manager->GetShadow(), nullptr);
  const DialogEntry& story = manager->GetDialogs()["demo_room"]["demo_story"];
  ASSERT_EQ(story.phrases.size(), 3u);
  for (const DialogPhrase& phrase : story.phrases) {
    cSoundRef voice;
    EXPECT_TRUE(voice.SetByName(phrase.sound)) << phrase.sound;
  }
  manager->Show();  // as the location form shows it
  manager->StartDialog("demo_room", "demo_story");
  std::vector<std::string> voices;
  for (int i = 0; i < 600 && !manager->GetCurrentDialog().empty(); ++i) {
    bench.Step();
    if (!manager->GetQueue().empty() || manager->GetCurrentSpeaker()) {
      bench.Run(0.5);
      bench.Click(512, 100);
    }
  }
  EXPECT_EQ(manager->GetCurrentDialog(), "");
  EXPECT_EQ(bench.LogCount("Dialog: stop"), 1);
  for (const auto& sound : bench.Sounds())
    if (sound.start && sound.name.rfind("demo_story_", 0) == 0) voices.push_back(sound.name);
  EXPECT_EQ(voices, (std::vector<std::string>{"demo_story_keeper", "demo_story_heroine", "demo_story_keeper"}));
}

// The pitch of the first channel, window by window (0.2 s) where it is
// loud, as "low" (under 250 Hz) or "high" (over 300 Hz); repeats collapse.
// A pitch counts only once it lasts three windows in a row: the voices last
// over a second, while the windows' short opening chime (high) must not.
std::vector<std::string> LoudPitchSequence(const sndtest::ParsedWave& wave) {
  std::vector<std::string> sequence;
  const char* runPitch = nullptr;
  int runLength = 0;
  const int window = wave.rate / 5;
  for (int start = 0; start + window <= wave.Frames(); start += window) {
    double power = 0;
    int crossings = 0;
    for (int i = start + 1; i < start + window; ++i) {
      const int16_t now = wave.samples[size_t(i) * wave.channels];
      power += double(now) * now;
      crossings += wave.samples[size_t(i - 1) * wave.channels] < 0 && now >= 0;
    }
    const double hz = crossings * 5.0;
    const char* pitch = std::sqrt(power / window) < 2000 ? nullptr : hz < 250 ? "low" : hz > 300 ? "high" : nullptr;
    runLength = pitch && pitch == runPitch ? runLength + 1 : 1;
    runPitch = pitch;
    if (pitch && runLength == 3 && (sequence.empty() || sequence.back() != pitch)) sequence.push_back(pitch);
  }
  return sequence;
}

// One run through OpenAL Soft's wave writer: the keeper's low voice, the
// heroine's higher one, the keeper again.
TEST(DemoStoryWindowsTest, TheStoryVoicesAreWrittenInOrder) {
  const std::string wave = testfolders::MakeProcessFolder("dialog-wave") + "/mix.wav";
  {
    testsupport::sBenchOptions options = DemoStoryOptions();
    options.pixels = false;
    options.realSound = true;
    options.waveFile = wave;
    cGameBench bench(options);
    ASSERT_TRUE(bench.Start());
    auto* manager = new cDialogManager(nullptr);
    // The title music may not have started yet when it is stopped: silence
    // its group, so only the voices are loud in the mix.
    GetSoundManager()->SetMusicVolume(0);
    GetSoundPlayer()->StopMusic(0.0f);
    bench.Step();
    bench.SetPaced(true);
    bench.Run(0.3);
    manager->Show();
    manager->StartDialog("demo_room", "demo_story");
    for (int i = 0; i < 10 && !manager->GetCurrentDialog().empty(); ++i) {
      bench.Run(1.7);
      bench.Click(512, 100);
    }
    bench.Run(1.0);
    EXPECT_TRUE(bench.LogHas("Dialog: stop"));
  }
  sndtest::ParsedWave parsed;
  ASSERT_TRUE(sndtest::ParseWave(sndtest::ReadBytes(wave), parsed));
  EXPECT_EQ(LoudPitchSequence(parsed), (std::vector<std::string>{"low", "high", "low"}))
      << "the keeper, the heroine, the keeper";
}

}  // namespace
