#pragma once
// Set-up of the manager and player tests: OpenAL Soft's wave writer, the
// configuration, the sound fixtures mounted as resources, the application
// with a frozen clock that the test advances by hand, and the manager.

#include <atomic>
#include <cmath>

#include "SoundTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cWin32Application.h"
#include "platform/OpenAlDevice.h"
#include "resources/cResourceManager.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundManager.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundSource.h"

namespace sndtest {

inline std::atomic<double>& FrozenNow() {
  static std::atomic<double> now{100.0};
  return now;
}
inline double FrozenClock() { return FrozenNow().load(); }

// The default group volume: "0.7" applied as a whole percent.
constexpr float kDefaultGroup = 0.69f;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_wave = WaveOutPath();
    if (!ConfigureOpenAl(WaveTarget())) GTEST_SKIP() << testsupport::kOpenAlNeedsOwnProcess;
    LogCapture::Start();
    GetApplicationConfig();
    GetResourceManager();
    cWin32Application* app = GetWin32Application();
    app->SetClock(&FrozenClock);
    RegisterSoundResources();
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/sound");
  }
  void TearDown() override {
    if (cWin32Application* app = cWin32Application::Existing()) app->SetClock(nullptr);
    SingletoneBase::DestroyAll();
    LogCapture::Stop();
  }
  virtual std::string WaveTarget() const { return m_wave; }

  cSoundManager* Manager() { return GetSoundManager(); }
  static cSoundRef Sound(const std::string& name) {
    cSoundRef ref;
    EXPECT_TRUE(ref.SetByName(name)) << name;
    return ref;
  }
  // Moves the frozen clock on and runs the sound thread's step.
  void Advance(double seconds) {
    FrozenNow().store(FrozenNow().load() + seconds);
    Manager()->UpdateStep();
  }
  // A looping source of the 3 s stereo tone, started (or only made).
  cSoundSource* Tone(bool isMusic = false) {
    cSoundSource* source = Manager()->CreateSource(Sound("tone3_stereo"), isMusic);
    if (source) source->SetLoop(true);
    return source;
  }
  static bool VoicePlays(cSoundSource* source) {
    return source->HasVoice() && openal::IsPlaying(source->GetVoice()->m_source);
  }

  std::string m_wave;
};

}  // namespace sndtest
