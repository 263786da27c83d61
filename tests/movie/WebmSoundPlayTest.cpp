// A movie's sound played by the movie's name through the sound player of the
// game as it starts, on the sound thread, into OpenAL Soft's wave writer
// (real time, so the test opens a device and is its own CTest entry).

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sound/SoundTestSupport.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(WebmSoundPlayTest);

TEST(WebmSoundPlayTest, AMovieSoundPlaysByNameThroughThePlayer) {
  const std::string wave = testfolders::MakeProcessFolder("movie-wave") + "/mix.wav";
  {
    testsupport::sBenchOptions options;
    options.realSound = true;
    options.waveFile = wave;
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/movie");
    testsupport::cGameBench bench(options);
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(GetSoundManager()->IsDeviceReady());
    cSoundRef movie;
    movie.SetByName("av44");
    bench.SetPaced(true);
    ASSERT_NE(bench.Sound()->PlaySound(movie, false, 0, 1.0f), nullptr);
    bench.Run(2.8);
    ASSERT_FALSE(bench.Sounds().empty());
    EXPECT_EQ(bench.Sounds().front().name, "av44");
  }  // the bench closes the device, which ends the WAV

  sndtest::ParsedWave parsed;
  ASSERT_TRUE(sndtest::ParseWave(sndtest::ReadBytes(wave), parsed));
  ASSERT_EQ(parsed.channels, 2);
  int first = -1, last = -1;
  for (int i = 0; i < parsed.Frames(); ++i)
    if (std::abs(parsed.samples[size_t(i) * 2]) > 500) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0) << "nothing was heard";
  EXPECT_NEAR(double(last - first) / parsed.rate, 2.0, 0.1);
  int crossings = 0;
  for (int i = first + 1; i <= last; ++i)
    if (parsed.samples[size_t(i - 1) * 2] < 0 && parsed.samples[size_t(i) * 2] >= 0) ++crossings;
  EXPECT_NEAR(crossings / (double(last - first) / parsed.rate), 440.0, 2.0);
}
