// The screen fade on the game bench: the old content hangs under the
// effect's render target until a frame has captured it, goes back home, and
// the effect's "rt_effect" runs before the fade is idle again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "location/cScreenFade.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObject.h"
#include "scene/cGameRenderTarget.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

testsupport::sBenchOptions ScreenFadeBenchOptions(bool pixels) {
  testsupport::sBenchOptions options;
  options.pixels = pixels;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/gametypes/data", std::string(MV_FIXTURES_DIR) + "/screen_fade"};
  return options;
}

class ScreenFadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::sBenchOptions options = ScreenFadeBenchOptions(false);
    bench = std::make_unique<cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    fade = GetScreenFade();
    // The default effect joins the camera by a deferred action.
    bench->Step();
    ASSERT_NE(fade->GetDefaultEffect(), nullptr);
    home = new cGameObject("home", bench->Scene()->GetDefaultCamera());
    old = new cGameObject("old", home);
  }
  // Frames until idle (at most `limit` seconds); the seconds it took.
  double RunUntilIdle(double limit = 3.0) {
    const double start = bench->Time();
    while (!fade->IsIdle() && bench->Time() - start < limit) bench->Step();
    return bench->Time() - start;
  }

  std::unique_ptr<cGameBench> bench;
  cScreenFade* fade = nullptr;
  cGameObject* home = nullptr;
  cGameObject* old = nullptr;
};

TEST_F(ScreenFadeTest, TheOldContentIsCapturedHandedBackAndTheEffectRunsItsSecond) {
  cGameObject* effect = fade->GetDefaultEffect();
  EXPECT_EQ(effect->GetParent(), bench->Scene()->GetDefaultCamera()) << "attached by the deferred action";
  EXPECT_FALSE(effect->IsVisible());
  auto* rt = dynamic_cast<cGameRenderTarget*>(effect->FindChild("rt"));
  ASSERT_NE(rt, nullptr);

  fade->Start(old);
  EXPECT_EQ(fade->GetState(), cScreenFade::kStarted);
  EXPECT_FALSE(fade->HasCaptured());
  // The update begins the capture; that frame's draw captures.
  bench->Step();
  EXPECT_EQ(fade->GetState(), cScreenFade::kCapturing);
  EXPECT_EQ(old->GetParent(), rt->FindChild("target"));
  EXPECT_TRUE(effect->IsVisible());
  EXPECT_EQ(rt->GetTexture().Get(), fade->GetTexture().Get());
  EXPECT_EQ(GetCursorSystem()->GetCurrentName(), "cursor");
  // A start while capturing is ignored.
  cGameObject* other = new cGameObject("other", home);
  fade->StartWithScene(other, "fade_custom");
  EXPECT_EQ(fade->GetEffect(), effect);

  bench->Step();
  EXPECT_EQ(fade->GetState(), cScreenFade::kPlaying);
  EXPECT_TRUE(fade->HasCaptured());
  EXPECT_EQ(old->GetParent(), home) << "back home from the capture frame on";
  EXPECT_EQ(other->GetParent(), home);

  EXPECT_NEAR(RunUntilIdle(), 1.0, 0.05);
  EXPECT_FALSE(effect->IsVisible());
}

TEST_F(ScreenFadeTest, ANullTargetIsIgnored) {
  fade->Start(nullptr);
  EXPECT_TRUE(fade->IsIdle());
}

struct sFadeCase {
  const char* scene;
  bool customEffect;    // an instance of its own, deleted after the fade
  double seconds;       // from the start to idle
};

class ScreenFadeSceneTest : public ScreenFadeTest, public ::testing::WithParamInterface<sFadeCase> {};

TEST_P(ScreenFadeSceneTest, TheNamedEffectRunsAndTheNextFadeUsesTheDefault) {
  const sFadeCase c = GetParam();
  fade->StartWithScene(old, c.scene);
  cGameObject* effect = fade->GetEffect();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect != fade->GetDefaultEffect(), c.customEffect);
  const cGameObjectHandle handle = effect->GetHandle();
  EXPECT_NEAR(RunUntilIdle(), c.seconds, 0.05);
  EXPECT_EQ(old->GetParent(), home);
  bench->Step();
  EXPECT_EQ(bool(handle), !c.customEffect) << "a custom instance is deleted after its fade";

  fade->Start(old);
  EXPECT_EQ(fade->GetEffect(), fade->GetDefaultEffect());
  EXPECT_NEAR(RunUntilIdle(), 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenFadeSceneTest,
                         ::testing::Values(sFadeCase{"fade_custom", true, 0.5},
                                           sFadeCase{"no_such_scene", false, 1.0},
                                           // Ends on the frame after the capture.
                                           sFadeCase{"fade_no_clip", true, 3 * cGameBench::kFrame}),
                         [](const ::testing::TestParamInfo<sFadeCase>& info) { return std::string(info.param.scene); });

TEST_F(ScreenFadeTest, AnEffectWithoutRenderTargetLogsAndStaysIdle) {
  const size_t before = bench->Scene()->GetDefaultCamera()->GetChildren().size();
  fade->StartWithScene(old, "fade_no_rt");
  EXPECT_TRUE(fade->IsIdle());
  EXPECT_TRUE(fade->HasCaptured());
  EXPECT_EQ(old->GetParent(), home);
  EXPECT_TRUE(bench->LogHas("Screen fade: effect scene \"fade_no_rt\" has no render target \"rt\" with \"target\""));
  bench->Step();
  EXPECT_EQ(bench->Scene()->GetDefaultCamera()->GetChildren().size(), before) << "the custom instance is deleted";
  // The default one still works.
  fade->Start(old);
  EXPECT_NEAR(RunUntilIdle(), 1.0, 0.05);
}

// The old red screen is captured; the green one attached after the capture
// shows through the fading picture.
TEST(ScreenFadePixelTest, ThePictureOfTheOldScreenFadesIntoTheNewOne) {
  cGameBench bench(ScreenFadeBenchOptions(true));
  ASSERT_TRUE(bench.Start());
  cScreenFade* fade = GetScreenFade();
  ASSERT_NE(bench.LoadScene("fade_screens"), nullptr);
  bench.Step();
  cGameObject* old = bench.Find("home");
  const auto near = [](testsupport::sRgb c, int r, int g, int b) {
    return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
  };
  const int x = 200, y = 200;
  ASSERT_TRUE(near(bench.Pixel(x, y), 255, 0, 0));
  fade->Start(old);
  bench.Step();
  bench.Step();
  ASSERT_EQ(fade->GetState(), cScreenFade::kPlaying);
  bench.Find("old_screen")->SetVisible(false);
  bench.Find("new_screen")->SetVisible(true);
  // Two frames of the effect are gone; half a second into it the mix is even.
  bench.Run(0.5 - 2 * cGameBench::kFrame);
  const testsupport::sRgb half = bench.Pixel(x, y);
  EXPECT_TRUE(near(half, 128, 128, 0)) << half.r << " " << half.g << " " << half.b;
  bench.Run(0.55);
  EXPECT_TRUE(fade->IsIdle());
  const testsupport::sRgb after = bench.Pixel(x, y);
  EXPECT_TRUE(near(after, 0, 255, 0)) << after.r << " " << after.g << " " << after.b;
}

}  // namespace
