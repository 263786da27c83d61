/*
 * Steps the start-up splash frame by frame: a chain of logos plays, then the form with the loading
 * bar shows, fires on_complete and deletes itself. Loading runs beside this on a thread that
 * Resume sets going; it publishes a target and a done flag, and the bar follows the target on the
 * main thread. Tests that never call Resume set the progress by hand or leave it alone, which
 * keeps them free of the thread's timing. The others have to allow for a thread that runs late.
 */
#include "frontend/cSplashScreen.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MenuTestSupport.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "graphics/cResourceTexture.h"
#include "scene/cSceneManager.h"

namespace {

// A splash whose loading steps move towards a target the test scripts; the
// last step sets loading done.
class ScriptedSplash : public cSplashScreen {
 public:
  ScriptedSplash(bool withLogos, bool withLoadingScene) : cSplashScreen(withLogos, withLoadingScene) {}
  // Stops the loading while script and this class's LoadNext still exist; by the time the base
  // destructor runs they are gone, and a loading step would have nothing valid to call.
  ~ScriptedSplash() override { Stop(); }
  using cSplashScreen::SetTargetProgress;
  using cSplashScreen::SetLoadingDone;
  // Atomic because the test writes it on the main thread while LoadNext reads it on the loading
  // thread.
  std::atomic<float> script{0};
  int loadedCalls = 0;
  std::thread::id loadedOn;

 protected:
  bool LoadNext() override {
    // Read once, so that the target and the decision to finish come from the same value even if
    // the test changes it in between.
    const float target = script.load();
    SetTargetProgress(target);
    if (target >= 1.0f) SetLoadingDone();
    return true;
  }
  void OnLoadingDone() override {
    ++loadedCalls;
    loadedOn = std::this_thread::get_id();
  }
};

class SplashScreenTest : public menutest::MenuWorldTest {
 protected:
  ScriptedSplash* MakeSplash(bool withLogos, bool withLoadingScene = true) {
    splash = new ScriptedSplash(withLogos, withLoadingScene);
    splash->GetEventSlot("on_complete") = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
      // The state number is recorded with the call, so the tests check at what point of the form's
      // life it fires and not just that it does.
      calls.push_back("complete@" + std::to_string(splash->GetState()));
    }));
    // The form deletes itself at its end and leaves splash dangling; the handle gives null from
    // then on, so it is the one to ask.
    handle = splash->GetHandle();
    return splash;
  }
  // Names of the logos and the splash form that are not idle, in tree order.
  std::vector<std::string> Showing() {
    std::vector<std::string> names;
    for (cGameLogo* logo : splash->GetLogos())
      if (logo->GetState() != gfsIdle) names.push_back(logo->GetName());
    return names;
  }
  // Has to run before MakeSplash: the splash picks its logos as it is constructed, by whether this
  // texture is registered.
  void RegisterSplashTexture() {
    texture.reset(cResourceTexture::Create(
        "splash", cResourceSource(std::string(MV_FIXTURES_DIR) + "/controls/atlas_2x2.png", false)));
    texture->Register();
  }
  void TearDown() override {
    if (texture) texture->Unregister();
    MenuWorldTest::TearDown();
  }

  ScriptedSplash* splash = nullptr;
  cGameObjectHandle handle;
  std::unique_ptr<cResource> texture;
};

std::vector<std::string> LogoNames(const cSplashScreen* splash) {
  std::vector<std::string> names;
  for (cGameLogo* logo : splash->GetLogos()) names.push_back(logo->GetName());
  return names;
}

TEST_F(SplashScreenTest, TheChainDependsOnTheSplashTextureAndRunsFromTheLastLogo) {
  StartWorld();
  MakeSplash(true);
  // The list runs against the playing order: the last entry plays first, and the first entry leads
  // on to the form.
  EXPECT_EQ(LogoNames(splash), (std::vector<std::string>{"droveks_logo", "brenvo_logo"}));
  bench->Step();
  EXPECT_EQ(Showing(), std::vector<std::string>{"brenvo_logo"});
  EXPECT_EQ(GetStringProperty(splash->GetLogos()[0], "logo_end"), "false");
  // The next logo shows when this one starts to disappear (after its 1 s "working").
  Run(1.1);
  EXPECT_EQ(Showing(), (std::vector<std::string>{"droveks_logo", "brenvo_logo"}));
  EXPECT_EQ(splash->GetState(), gfsIdle);
  while (splash->GetState() == gfsIdle && bench->Time() < 5) bench->Step();
  // The form already shows while the last logo is still disappearing: one logo is running, and
  // logo_end turns true once that one has finished.
  EXPECT_EQ(GetStringProperty(splash, "logo_end"), "false");
  EXPECT_EQ(cGameLogo::RunningCount(), 1);
  Run(0.6);
  EXPECT_EQ(GetStringProperty(splash, "logo_end"), "true");
  EXPECT_EQ(cGameLogo::RunningCount(), 0);
}

TEST_F(SplashScreenTest, WithTheSplashTextureThePublisherVariantAndItsPartnerComeFirst) {
  StartWorld();
  RegisterSplashTexture();
  MakeSplash(true);
  EXPECT_EQ(LogoNames(splash), (std::vector<std::string>{"droveks_logo", "brenvo_logo_splash", "redovo_logo"}));
  bench->Step();
  EXPECT_EQ(Showing(), std::vector<std::string>{"redovo_logo"});
  EXPECT_TRUE(bench->LogHas("GameLogo: texture not found"));
}

// The logo scenes' clips are keyframe clips on the "logo" object.
TEST_F(SplashScreenTest, AClickSkipsALogoOnlyAfterTheGraceTimeAndOnlyOnce) {
  StartWorld();
  MakeSplash(true);
  cGameLogo* logo = splash->GetLogos().back();
  bench->Step();
  bench->Click(512, 384);
  EXPECT_EQ(logo->GetState(), gfsWorking);
  // Runs up to 0.5 s of bench time, whatever the first click has used of it.
  Run(0.5 - bench->Time());
  ASSERT_EQ(logo->GetState(), gfsWorking);
  const float played = logo->GetAnimation().GetTime("working");
  EXPECT_NEAR(played, 0.5f, 0.05f);
  bench->Click(512, 384);
  ASSERT_EQ(logo->GetState(), gfsDisappear);
  // Started at 1 - t/L of its 0.5 s, then one more frame played.
  const float expected = (1.0f - played) * 0.5f + float(testsupport::cGameBench::kFrame);
  EXPECT_NEAR(logo->GetAnimation().GetTime("disappear"), expected, 0.02f);
  const float before = logo->GetAnimation().GetTime("disappear");
  bench->Click(512, 384);
  // The third click changes nothing: the clip has just moved on by two frames.
  EXPECT_NEAR(logo->GetAnimation().GetTime("disappear"), before + 2 * float(testsupport::cGameBench::kFrame), 0.005f);
}

TEST_F(SplashScreenTest, AMissingLogoScenePassesTheChainOnAndAFinishedLogoHidesTheMessageWindows) {
  StartWorld();
  auto* next = new cGameForm("next", bench->Scene()->GetDefaultCamera());
  auto* logo = new cGameLogo({"no_such_logo", ""}, next);
  logo->Show();
  ShowMessageOkById("sound_error_title", "sound_error_text");
  Run(0.5);
  EXPECT_NE(next->GetState(), gfsIdle);
  EXPECT_EQ(logo->GetState(), gfsFinished);
  EXPECT_EQ(GetStringProperty(next, "logo_end"), "true");
  // Passes when the message is gone or on its way out, so the test does not depend on how long its
  // disappearing takes.
  EXPECT_FALSE(OkShown() && Windows().ok->GetState() != gfsDisappear);
}

TEST_F(SplashScreenTest, TheBarFollowsTheTargetAtMostAtRealTimeSpeed) {
  StartWorld();
  MakeSplash(false);
  bench->Step();
  ASSERT_NE(splash->GetState(), gfsIdle);
  EXPECT_FLOAT_EQ(splash->GetClipLength(), 2.0f);
  const float start = splash->GetDisplayedTime();
  // The game clamps its frames' dt: the form's own step takes the long one.
  splash->SetTargetProgress((start + 0.2f) / 2.0f);  // 0.2 s ahead on the 2 s clip
  // The step offers 0.5 s, but the target is 0.2 s ahead, so the bar stops there. With the target
  // at the end, the next 0.5 s are used in full: 0.2 + 0.5 = 0.7.
  splash->Update(0.5f);
  EXPECT_NEAR(splash->GetDisplayedTime(), start + 0.2f, 1e-5f);
  splash->SetTargetProgress(1.0f);
  splash->Update(0.5f);
  EXPECT_NEAR(splash->GetDisplayedTime(), start + 0.7f, 1e-5f);
}

TEST_F(SplashScreenTest, AFullTargetBeforeShowJumpsToTheEndAndHides) {
  StartWorld();
  MakeSplash(false);
  // Set before the first step, so the form finds its loading finished when it shows and does not
  // play through the 2 s clip.
  splash->SetTargetProgress(1.0f);
  splash->SetLoadingDone();
  bench->Step();
  EXPECT_EQ(splash->GetState(), gfsDisappear);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"complete@3"});
}

// A bar of length 0 is full at once: the form still waits for its loading
// (finishing joins the loading thread).
TEST_F(SplashScreenTest, WithoutTheLoadingSceneTheFormHidesOnceItWorksAndItsLoadingIsDone) {
  StartWorld();
  MakeSplash(false, false);
  bench->Step();
  EXPECT_FLOAT_EQ(splash->GetClipLength(), 0.0f);
  Run(0.2);
  EXPECT_EQ(splash->GetState(), gfsWorking);
  EXPECT_TRUE(TakeCalls().empty());
  splash->SetLoadingDone();
  Run(0.2);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"complete@3"});
}

TEST_F(SplashScreenTest, LoadingRunsOnTheThreadAndEndsWithCompleteAndDeletion) {
  StartWorld();
  MakeSplash(true);
  splash->Resume();
  Run(1.0);
  // The thread's first step makes them; a busy machine may not have run it yet.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!splash->AreMessageWindowsMade() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(splash->AreMessageWindowsMade());
  // Below 1, LoadNext moves the target without reporting done.
  splash->script = 0.5f;
  Run(1.0);
  splash->script = 1.0f;
  // The logos end at 3.3 s; the bar needs 2 s of shown time after that.
  // The thread has to see the full target too: past that, wait in real time.
  const auto finishBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (int i = 0; handle.Get() && (i < 600 || std::chrono::steady_clock::now() < finishBy); ++i) {
    bench->Step();
    if (i >= 600) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(handle.Get(), nullptr);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"complete@3"});
  EXPECT_EQ(cGameLogo::RunningCount(), 0);
}

TEST_F(SplashScreenTest, LoadedHookRunsOnceOnTheMainThread) {
  StartWorld();
  MakeSplash(false);
  splash->script = 1.0f;
  splash->Resume();
  for (int i = 0; i < 300 && splash->loadedCalls == 0; ++i) bench->Step();
  // A few frames more, in which a second call of the hook would show.
  Frames(3);
  EXPECT_EQ(splash->loadedCalls, 1);
  EXPECT_EQ(splash->loadedOn, std::this_thread::get_id());
}

TEST_F(SplashScreenTest, ClosingTheWindowDuringTheLogosEndsTheRunWithoutComplete) {
  StartWorld();
  // The flag belongs to the class and outlives the splash, so it is cleared before and after to
  // keep this test apart from others.
  cSplashScreen::ResetClosedDuringStartup();
  MakeSplash(true);
  splash->Resume();
  Run(0.5);
  splash->OnCloseRequest();
  EXPECT_TRUE(GetWin32Application()->IsQuitting());
  EXPECT_TRUE(cSplashScreen::WasClosedDuringStartup());
  Run(1.0);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_TRUE(TakeCalls().empty());
  cSplashScreen::ResetClosedDuringStartup();
}

}  // namespace
