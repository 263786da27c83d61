// The sound manager and its sources on OpenAL Soft's wave writer: group
// volumes bound to the configuration, the fade state machine over a frozen
// clock, suspension while inactive, and (on the loopback device of a counted
// run) what a fade sounds like in the mixed samples. Every test opens a device and is its own CTest entry.

#include <chrono>
#include <functional>
#include <thread>

#include "SoundManagerTestSupport.h"
#include "foundation/cFrameSync.h"
#include "sound/cWavFormatReader.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(SoundManagerTest);

using namespace sndtest;

namespace {

constexpr float kTol = 1e-4f;

struct FadeRow {
  const char* situation;
  std::function<void(cSoundSource*)> steps;
  int state;
  float remaining;  // < 0: not checked
  float fadeTime;   // < 0: not checked
  float level;      // the applied gain over the group volume; < 0: not checked
};

}  // namespace

TEST_F(SoundManagerTest, GroupVolumesFollowTheConfiguration) {
  cApplicationConfig* config = GetApplicationConfig();
  cSoundManager* manager = Manager();
  EXPECT_FLOAT_EQ(manager->GetGroupVolume(false), kDefaultGroup);
  EXPECT_FLOAT_EQ(manager->GetGroupVolume(true), kDefaultGroup);
  EXPECT_EQ(config->GetString("sound_volume"), "0.690000");
  EXPECT_EQ(config->GetString("music_volume"), "0.690000");

  cSoundSource* effect = Tone();
  cSoundSource* fading = Tone();
  cSoundSource* music = Tone(true);
  effect->Restart(0);
  fading->Restart(1);
  music->Restart(0);
  EXPECT_NEAR(effect->GetAppliedGain(), kDefaultGroup, kTol);

  effect->SetGain(0.1f);  // behind the manager's back
  config->SetString("sound_volume", "0.690000");
  EXPECT_FLOAT_EQ(effect->GetAppliedGain(), 0.1f) << "the same value touches no source";

  config->SetString("sound_volume", "0.5");
  EXPECT_NEAR(effect->GetAppliedGain(), 0.5f, kTol) << "re-applied at once";
  EXPECT_NEAR(music->GetAppliedGain(), kDefaultGroup, kTol) << "music keeps its group";
  EXPECT_NEAR(fading->GetAppliedGain(), 0.f, kTol) << "a fading source waits for its step";
  Advance(0.25);
  EXPECT_NEAR(fading->GetAppliedGain(), 0.25f * 0.5f, kTol);
  EXPECT_EQ(config->GetString("sound_volume"), "0.500000");

  config->SetString("music_volume", "0.33");
  EXPECT_NEAR(music->GetAppliedGain(), 0.33f, kTol);
  EXPECT_NEAR(effect->GetAppliedGain(), 0.5f, kTol);

  // The configuration is outside input: out of range is the nearer end, not
  // a number is silence.
  config->SetString("music_volume", "1e30");
  EXPECT_FLOAT_EQ(manager->GetGroupVolume(true), 1.0f);
  config->SetString("music_volume", "-2");
  EXPECT_FLOAT_EQ(manager->GetGroupVolume(true), 0.0f);
  config->SetString("music_volume", "0.4");
  config->SetString("music_volume", "nan");
  EXPECT_FLOAT_EQ(manager->GetGroupVolume(true), 0.0f);
}

TEST_F(SoundManagerTest, FadesStepByTheClock) {
  // A sound whose data holds no sample, mounted beside the fixtures.
  std::filesystem::path folder = std::filesystem::path(MV_BINARY_DIR) / "sound_out" / "empty_sound";
  WriteBytes(folder / "no_samples.wav", WaveBytes({}, DataChunk("")));
  GetResourceManager()->AddFile(folder.string());

  const FadeRow rows[] = {
      {"Restart(1), then 0.25 s", [&](cSoundSource* s) { s->Restart(1), Advance(0.25); }, 1, 0.75f, 1.f,
       0.25f},
      {"Stop(0.5) after that", [&](cSoundSource* s) { s->Restart(1), Advance(0.25), s->Stop(0.5f); }, 4,
       0.125f, 0.5f, 0.25f},
      {"... and the level falls on from 0.25",
       [&](cSoundSource* s) { s->Restart(1), Advance(0.25), s->Stop(0.5f), Advance(0.0625); }, 4, 0.0625f,
       0.5f, 0.125f},
      {"Start(2) with a quarter of a fade-out left",
       [&](cSoundSource* s) { s->Restart(0), s->Stop(1), Advance(0.75), s->Start(2); }, 1, 1.5f, 2.f, 0.25f},
      {"... and the level rises on from 0.25",
       [&](cSoundSource* s) { s->Restart(0), s->Stop(1), Advance(0.75), s->Start(2), Advance(0.5); }, 1, 1.f,
       2.f, 0.5f},
      {"Stop with a fade during a fade-out",
       [&](cSoundSource* s) { s->Restart(0), s->Stop(1), Advance(0.5), s->Stop(0.3f); }, 4, 0.5f, 1.f, 0.5f},
      {"Stop(0)", [&](cSoundSource* s) { s->Restart(1), Advance(0.25), s->Stop(0); }, 5, -1, -1, -1},
      {"fade-out runs out", [&](cSoundSource* s) { s->Restart(0), s->Stop(0.5f), Advance(0.5), Advance(0); },
       5, 0.f, -1, -1},
      {"fade-in runs out", [&](cSoundSource* s) { s->Restart(1), Advance(1.5), Advance(0); }, 2, 0.f, -1,
       1.f},
      {"Start in state 0", [&](cSoundSource* s) { s->Start(1); }, 0, -1, -1, -1},
      {"Restart in state 0 with a fade", [&](cSoundSource* s) { s->Restart(0.5f); }, 1, 0.5f, 0.5f, 0.f},
      {"Restart in state 0 without", [&](cSoundSource* s) { s->Restart(0); }, 2, -1, -1, 1.f},
      {"negative clock step",
       [&](cSoundSource* s) { s->Restart(1), Advance(0.25), Advance(-0.5), Advance(0.25); }, 1, 0.5f, 1.f,
       0.5f},
      {"volume 0.5 scales the fade",
       [&](cSoundSource* s) { s->SetVolume(0.5f), s->Restart(1), Advance(0.5); }, 1, 0.5f, 1.f, 0.25f},
  };
  for (const FadeRow& row : rows) {
    SCOPED_TRACE(row.situation);
    cSoundSource* source = Tone();
    ASSERT_NE(source, nullptr);
    row.steps(source);
    EXPECT_EQ(source->GetState(), row.state);
    if (row.remaining >= 0) {
      EXPECT_NEAR(source->GetFadeRemaining(), row.remaining, kTol);
    }
    if (row.fadeTime >= 0) {
      EXPECT_NEAR(source->GetFadeTime(), row.fadeTime, kTol);
    }
    if (row.level >= 0) {
      EXPECT_NEAR(source->GetAppliedGain(), row.level * kDefaultGroup, kTol);
    }
    Manager()->DestroySource(source);
  }

  SCOPED_TRACE("fading in a sound without samples");
  cSoundSource* empty = Manager()->CreateSource(Sound("no_samples"), false);
  ASSERT_NE(empty, nullptr);
  empty->SetPosition(500);
  empty->Start(1);
  Advance(0.25);
  Advance(0.25);
  EXPECT_EQ(empty->GetPositionSamples(), 500);
  EXPECT_EQ(empty->GetState(), 5) << "it has nothing to play";
}

// A counted run mixes on a loopback device, as far as the frames' clock has
// come: a sound's position is the frames' time whatever the wall clock does,
// and a sound ends in the frame that mixes its last sample.
TEST_F(SoundManagerTest, InACountedRunTheFramesMixTheSoundAndItsPositionIsTheirTime) {
  cFrameSync::SetCounted(true);
  cSoundManager* manager = Manager();
  cFrameSync::SetCounted(false);
  ASSERT_TRUE(manager->GetImpl().IsFrameStepped());
  cSoundSource* source = Tone();
  ASSERT_NE(source, nullptr);
  source->SetLoop(false);
  source->Restart(0);
  manager->Update();
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      FrozenNow().store(FrozenNow().load() + 1.0 / 60.0);
      manager->Update();
    }
  };
  frames(60);
  const float second = source->GetPositionSeconds();
  EXPECT_NEAR(second, 1.0f, 0.001f);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(source->GetPositionSeconds(), second) << "no frame, no mixing";
  frames(119);
  EXPECT_TRUE(source->IsPlaying()) << "the 3 s tone has a frame to go";
  frames(2);
  EXPECT_TRUE(source->IsStopped());
}

TEST_F(SoundManagerTest, InactiveWindowFreezesEverySource) {
  cWin32Application* app = GetWin32Application();
  cSoundSource* playing = Tone();
  cSoundSource* fading = Tone(true);
  playing->Restart(0);
  fading->Restart(1);
  Advance(0.25);
  ASSERT_TRUE(VoicePlays(playing));

  app->BroadcastActive(false);
  EXPECT_FALSE(Manager()->IsActive());
  EXPECT_FALSE(VoicePlays(playing));
  EXPECT_FALSE(VoicePlays(fading));
  Advance(1.0);
  EXPECT_NEAR(fading->GetAppliedGain(), 0.25f * kDefaultGroup, kTol) << "no fade while inactive";
  EXPECT_NEAR(fading->GetFadeRemaining(), 0.75f, kTol);

  cSoundSource* late = Tone();
  EXPECT_TRUE(late->IsSuspended());
  late->Restart(0);
  EXPECT_EQ(late->GetState(), 2);
  EXPECT_FALSE(VoicePlays(late)) << "started while inactive, it stays silent";

  app->BroadcastActive(true);
  for (cSoundSource* s : {playing, fading, late}) {
    EXPECT_FALSE(s->IsSuspended());
    EXPECT_TRUE(VoicePlays(s));
  }
  EXPECT_NEAR(fading->GetAppliedGain(), 0.25f * kDefaultGroup, kTol) << "resumes from its level";
  Advance(0.25);
  EXPECT_NEAR(fading->GetAppliedGain(), 0.5f * kDefaultGroup, kTol);

  // Pause then Start(0) continues from the recorded position.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  playing->Pause(0);
  EXPECT_TRUE(playing->IsPaused());
  EXPECT_EQ(playing->GetState(), 5);
  int64_t paused = playing->GetPositionSamples();
  EXPECT_GT(paused, 22050 / 10);
  playing->Start(0);
  EXPECT_FALSE(playing->IsPaused());
  EXPECT_EQ(playing->GetState(), 2);
  EXPECT_NEAR(double(playing->GetPositionSamples()), double(paused), 22050 * 0.05);
}

// A looping Ogg stream paused after it has gone round resumes inside its
// length: its play count runs on, but is no position to seek the decoder to.
TEST_F(SoundManagerTest, LoopedOggResumesAfterGoingRound) {
  cSoundSource* loop = Manager()->CreateSource(Sound("tone_mono"), false);
  ASSERT_NE(loop, nullptr);
  loop->SetLoop(true);
  const int64_t total = 22050 * 4 / 10;  // 0.4 s
  loop->Restart(0);
  Advance(0.1);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  loop->Pause(0);
  ASSERT_GT(loop->GetPositionSamples(), total) << "it has gone round";
  loop->Start(0);
  Advance(0.1);
  EXPECT_TRUE(VoicePlays(loop));
  EXPECT_EQ(LogCapture::Count("ogg seek error"), 0);
}

namespace {

double Rms(const ParsedWave& wave, double from, double to) {
  int first = int(from * wave.rate), last = std::min(int(to * wave.rate), wave.Frames());
  double sum = 0;
  int count = 0;
  for (int i = first; i < last; ++i)
    for (int c = 0; c < wave.channels; ++c) {
      double v = wave.samples[size_t(i) * wave.channels + c] / 32768.0;
      sum += v * v;
      ++count;
    }
  return count ? std::sqrt(sum / count) : 0;
}

}  // namespace

// The loopback device of a counted run, mixed frame by frame on the frozen
// clock and recorded: the mix starts at the first frame, so sample n is the
// frames' time n / 44100 whatever the machine's load.
TEST_F(SoundManagerTest, FadeAndVolumeChangesInTheMix) {
  cFrameSync::SetCounted(true);
  cSoundManager* manager = Manager();
  cFrameSync::SetCounted(false);
  ASSERT_TRUE(manager->GetImpl().IsFrameStepped());
  ParsedWave wave{2, openal::cDevice::kLoopbackFrequency, {}};
  manager->GetImpl().RecordMix(&wave.samples);
  int frame = 0;
  auto runUntil = [&](double seconds) {
    for (; frame < std::lround(seconds * 60); ++frame) {
      manager->Update();
      FrozenNow().store(FrozenNow().load() + 1.0 / 60.0);
    }
  };
  cSoundRef tone = Sound("tone3_stereo");
  ASSERT_NE(GetSoundPlayer()->PlaySound(tone, true, 1.0f, 1.0f), nullptr);
  runUntil(2.0);
  GetApplicationConfig()->SetString("sound_volume", "0.35");
  runUntil(3.0);
  GetSoundPlayer()->StopSound(tone, 1.0f);
  runUntil(4.5);
  manager->Update();
  manager->GetImpl().RecordMix(nullptr);

  ASSERT_EQ(wave.Frames(), std::lround(4.5 * wave.rate));
  double steady = Rms(wave, 1.3, 1.9);
  EXPECT_NEAR(steady, 0.5 / std::sqrt(2.0) * 0.69, 0.05 * 0.5 / std::sqrt(2.0) * 0.69);
  EXPECT_LT(Rms(wave, 0.0, 0.15), 0.25 * steady);
  EXPECT_NEAR(Rms(wave, 2.4, 2.9), steady * 0.35 / 0.69, 0.05 * steady * 0.35 / 0.69);
  EXPECT_LT(Rms(wave, 4.05, 4.5), 0.01 * steady);
}
