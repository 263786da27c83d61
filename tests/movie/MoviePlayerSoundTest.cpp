// Movie players with their sound on the real back end: the loopback device
// of a counted run, which the bench's frames mix up to their game time, so
// the sound's position and the mixed samples follow the frames on any
// machine. Each test is a process of its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "movie/WebmStream.h"
#include "movie/WebmVideoData.h"
#include "movie/cMovieComponent.h"
#include "platform/OpenAlDevice.h"
#include "scene/cGameObject.h"
#include "sound/SoundTestSupport.h"
#include "sound/cSoundSource.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(MoviePlayerSoundTest);

namespace {

using testsupport::cGameBench;
using testsupport::sBenchOptions;

class MoviePlayerSoundTest : public ::testing::Test {
 protected:
  // The bench with stepped sound and "player" of wide_player switched to
  // `movie`.
  cGameObject* StartPlayer(const std::string& movie) {
    sBenchOptions options;
    options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/frontend", std::string(MV_FIXTURES_DIR) + "/movie"};
    options.steppedSound = true;
    m_bench = std::make_unique<cGameBench>(options);
    if (!m_bench->Start() || !m_bench->LoadScene("wide_player")) return nullptr;
    cGameObject* player = m_bench->Find("player");
    if (!player) return nullptr;
    player->SetProperty("video", movie);
    m_controller = &static_cast<cMovieComponent*>(player->GetComponent())->GetController();
    player->GetMotion().Play("movie_intro");
    return player;
  }

  std::unique_ptr<cGameBench> m_bench;
  cMovieController* m_controller = nullptr;
};

TEST_F(MoviePlayerSoundTest, ThePictureFollowsTheSoundAndTheToneIsWritten) {
  ASSERT_NE(StartPlayer("av44"), nullptr);
  cSoundSource* sound = m_controller->GetSoundSource();
  ASSERT_NE(sound, nullptr);
  // The frame mixes the sound on while it is made: the frame shown is
  // compared with the positions before and after it. The decode ahead is
  // awaited, so the worker cannot make the picture late.
  for (int frame = 0; frame < 100; ++frame) {
    m_controller->GetStream()->WaitForVideo();
    const double before = sound->GetPositionSeconds();
    m_bench->Step();
    const double after = sound->GetPositionSeconds();
    WebmVideoData* video = m_controller->GetStream()->GetVideo();
    const double fps = video->GetFps();
    const double shown = video->GetFramesShown() - 1;
    const double off = std::max({0.0, before * fps - shown, shown - after * fps});
    EXPECT_LE(off, 1.0) << "frame " << frame << " is not within one frame of the sound";
  }
  m_bench->Run(1.0);

  const sndtest::ParsedWave wave{2, openal::cDevice::kLoopbackFrequency, m_bench->Mix()};
  int first = -1, last = -1;
  for (int i = 0; i < wave.Frames(); ++i)
    if (std::abs(wave.samples[size_t(i) * size_t(wave.channels)]) > 500) {
      if (first < 0) first = i;
      last = i;
    }
  ASSERT_GE(first, 0) << "nothing was heard";
  EXPECT_NEAR(double(last - first) / wave.rate, 2.0, 0.1);
  int crossings = 0;
  for (int i = first + 1; i <= last; ++i)
    if (wave.samples[size_t(i - 1) * size_t(wave.channels)] < 0 && wave.samples[size_t(i) * size_t(wave.channels)] >= 0)
      ++crossings;
  EXPECT_NEAR(crossings / (double(last - first) / wave.rate), 440.0, 3.0);
}

// A frame longer than the game's longest step (0.1 s) mixes its sound on
// for the whole time: the sound runs ahead of the picture's own clock,
// which follows it up.
TEST_F(MoviePlayerSoundTest, ASoundAheadOfThePictureRaisesTheClock) {
  ASSERT_NE(StartPlayer("voiced"), nullptr);
  m_bench->Step();
  cSoundSource* sound = m_controller->GetSoundSource();
  ASSERT_NE(sound, nullptr);
  m_bench->Step(0.6);
  m_bench->Step();
  ASSERT_TRUE(sound->IsActive());
  EXPECT_GE(m_controller->GetTime(), 0.6f);
  EXPECT_LT(m_controller->GetTime(), 0.8f);
}

// The sound plays once; after it the looping picture runs on the frame time.
TEST_F(MoviePlayerSoundTest, ALoopingMovieRunsOnAfterItsSoundEnded) {
  cGameObject* player = StartPlayer("voiced");
  ASSERT_NE(player, nullptr);
  player->GetMotion().SetLoop("movie_intro", true);
  m_bench->Run(3.0);
  EXPECT_FALSE(m_controller->GetSoundSource()->IsActive()) << "the track has ended";
  EXPECT_TRUE(player->GetMotion().IsPlaying("movie_intro"));
  // Wrapped once at the picture's end, a little after 2 s.
  const float wrapped = m_controller->GetTime();
  EXPECT_GT(wrapped, 0.6f);
  EXPECT_LT(wrapped, 1.0f);
  m_bench->Run(0.5);
  EXPECT_NEAR(m_controller->GetTime() - wrapped, 0.5f, 0.02f);
  EXPECT_TRUE(player->GetMotion().IsPlaying("movie_intro"));
}

}  // namespace
