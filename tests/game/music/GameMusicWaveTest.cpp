// The game music on the real sound path, written by OpenAL Soft's wave
// writer in real time: a looping 330 Hz track falls silent under a 6 s
// 880 Hz sound played over it and comes back before the sound ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "music/GameMusicManager.h"
#include "music/GameMusicPlayer.h"
#include "sound/SoundTestSupport.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(GameMusicWaveTest);

namespace {

constexpr double kMusicWaveWindow = 0.05;

// The tone's amplitude in each 50 ms window of the first channel (Goertzel).
std::vector<double> MusicToneLevels(const sndtest::ParsedWave& wave, double hertz) {
  const int window = static_cast<int>(wave.rate * kMusicWaveWindow);
  const double coefficient = 2.0 * std::cos(2.0 * M_PI * hertz / wave.rate);
  std::vector<double> levels;
  for (int start = 0; start + window <= wave.Frames(); start += window) {
    double s1 = 0.0, s2 = 0.0;
    for (int i = start; i < start + window; ++i) {
      const double s0 = wave.samples[size_t(i) * wave.channels] + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    levels.push_back(std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - coefficient * s1 * s2)) / window);
  }
  return levels;
}

int FirstMusicWindowAbove(const std::vector<double>& levels, double level, int from = 0) {
  for (int i = from; i < static_cast<int>(levels.size()); ++i)
    if (levels[i] > level) return i;
  return -1;
}

TEST(GameMusicWaveTest, MusicFallsSilentUnderASoundAndReturns) {
  const std::string wave = testfolders::MakeProcessFolder("music-wave") + "/mix.wav";
  {
    testsupport::sBenchOptions options;
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/music"};
    options.realSound = true;
    options.waveFile = wave;
    testsupport::cGameBench bench(options);
    ASSERT_TRUE(bench.Start());
    GameMusicManager music;
    bench.SetPaced(true);
    auto frames = [&](double seconds) {
      for (int i = 0, n = static_cast<int>(seconds * 60.0 + 0.5); i < n; ++i) {
        bench.Step();
        music.Update(static_cast<float>(testsupport::cGameBench::kFrame));
      }
    };
    music.AddSource("room", "loop", {{"track", "m330"}}, false);
    music.SetSource("room");
    frames(2.0);
    GetGameMusicPlayer().PlaySound("over6", false, 0.0f, 1.0f);
    music.PlayOverMusic("over6");
    frames(8.0);
  }
  sndtest::ParsedWave parsed;
  ASSERT_TRUE(sndtest::ParseWave(sndtest::ReadBytes(wave), parsed));
  const std::vector<double> low = MusicToneLevels(parsed, 330.0);
  const std::vector<double> high = MusicToneLevels(parsed, 880.0);
  const double highPeak = *std::max_element(high.begin(), high.end());
  const int onset = FirstMusicWindowAbove(high, highPeak * 0.5);
  ASSERT_GT(onset, 10) << "the sound starts about 2 s in";
  const double music = *std::max_element(low.begin(), low.begin() + onset);
  ASSERT_GT(music, highPeak * 0.2) << "the track plays before the sound";

  const auto at = [&](double seconds) { return onset + static_cast<int>(seconds / kMusicWaveWindow); };
  int quiet = -1;
  for (int i = onset; i < static_cast<int>(low.size()) && quiet < 0; ++i)
    if (low[i] < music * 0.05) quiet = i;
  ASSERT_GE(quiet, 0);
  EXPECT_LE(quiet, at(2.0)) << "1.7 s fade-out";
  // The fade's last steps reach the mix in the mixer's chunks, and a loaded
  // machine stretches them: the hold is checked from 0.2 s after the first
  // quiet window.
  for (int i = quiet + 4; i < at(4.7) && i < static_cast<int>(low.size()); ++i)
    EXPECT_LT(low[i], music * 0.05) << "window " << i - onset << " after the onset";
  ASSERT_GT(static_cast<int>(low.size()), at(6.8));
  EXPECT_GT(low[at(6.8)], music * 0.8) << "back after the 1.7 s fade-in";

  int highEnd = onset;
  while (highEnd < static_cast<int>(high.size()) && high[highEnd] > highPeak * 0.5) ++highEnd;
  EXPECT_NEAR((highEnd - onset) * kMusicWaveWindow, 6.0, 0.1);
}

}  // namespace
