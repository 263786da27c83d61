// The panel's particle effects on tests/fixtures/panel/effects with psys
// files written by the psys writer: reading "effects_desc", placing a played
// system, and the panel owning what it plays until its time is up.

#include <gtest/gtest.h>

#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/cPanelEffects.h"
#include "graphics/cGraphics.h"
#include "particle_writer/PsysWriter.h"
#include "particles/cParticleSystem.h"
#include "support/TestFolders.h"

namespace {

using paneltest::PanelTest;

// One red dot of size 8 every 0.05 s, living 0.25 s where it is born (a run
// that does not loop stops emitting one lifetime before its end).
cParticleSystemDesc PanelDots(std::vector<cParticleSystemMode> modes) {
  cParticleSystemDesc d =
      psyswriter::EmittingPsys({.count = 1, .interval = 0.05f, .length = 2, .lifetime = 0.25f, .size = 8});
  d.m_colorKeys = {{0, 1, 0.1f, 0.1f, 1}};
  d.m_modes = std::move(modes);
  return d;
}

// "fly": "play" 0.6 s once; "spark": "play" looping over 0.4 s; "bare": no modes.
const std::string& PsysFolder() {
  static const std::string folder = [] {
    const std::string made = testfolders::MakeProcessFolder("panel-effects");
    psyswriter::WritePsysFileTo(PanelDots({{"play", 0.6f, false}}), made + "/fly.psys");
    psyswriter::WritePsysFileTo(PanelDots({{"play", 0.4f, true}}), made + "/spark.psys");
    psyswriter::WritePsysFileTo(PanelDots({}), made + "/bare.psys");
    return made;
  }();
  return folder;
}

testsupport::sBenchOptions EffectsOptions() {
  testsupport::sBenchOptions options = PanelTest::PanelOptions("full");
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/panel/effects");
  options.extraFolders.push_back(PsysFolder());
  return options;
}

class PanelEffectsTest : public PanelTest {
 protected:
  PanelEffectsTest() : PanelTest(EffectsOptions()) {}
};

class PanelEffectsRenderTest : public PanelTest {
 protected:
  static testsupport::sBenchOptions RenderOptions() {
    testsupport::sBenchOptions options = EffectsOptions();
    options.pixels = true;
    return options;
  }
  PanelEffectsRenderTest() : PanelTest(RenderOptions()) {}
};

// The panel world without "effects_desc".
class NoEffectsDescTest : public PanelTest {};

TEST_F(PanelEffectsTest, DescriptionsAreReadWithTheLastNamesakeWinningAndDefaultsForWhatIsMissing) {
  cPanelEffects effects;
  const cPanelEffects::sEffectDesc* fly = effects.FindDesc("fly_effect");
  ASSERT_NE(fly, nullptr);
  EXPECT_FLOAT_EQ(fly->length, 0.6f);
  EXPECT_EQ(fly->matrix, cMatrix4(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1));
  ASSERT_TRUE(fly->particles);
  EXPECT_EQ(fly->particles->GetName(), "fly");  // not the "sound" child's
  ASSERT_NE(effects.FindDesc("spark"), nullptr);
  EXPECT_FLOAT_EQ(effects.FindDesc("spark")->length, 1.0f);
  ASSERT_NE(effects.FindDesc("six"), nullptr);
  EXPECT_EQ(effects.FindDesc("six")->matrix, cMatrix4(2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  EXPECT_EQ(bench.LogCount("Panel effect \"lost\": particle resource \"no_such_system\" not found"), 1);
  EXPECT_EQ(effects.Play("lost", cVector3(0, 0, 0)), nullptr);
  EXPECT_EQ(effects.Play("missing", cVector3(0, 0, 0)), nullptr);
  EXPECT_EQ(effects.GetRunningCount(), 0u);
}

TEST_F(NoEffectsDescTest, WithoutTheDescriptionNothingPlays) {
  cPanelEffects effects;
  EXPECT_EQ(effects.Play("fly_effect", cVector3(0, 0, 0)), nullptr);
  EXPECT_EQ(effects.GetRunningCount(), 0u);
}

TEST_F(PanelEffectsTest, APlayedSystemKeepsTheRotationAndScaleWithTheCallersTranslation) {
  cPanelEffects effects;
  cMatrix4 out;
  cParticleSystem* system = effects.Play("fly_effect", cVector3(100, 50, -10), &out);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(out, effects.FindDesc("fly_effect")->matrix);
  EXPECT_EQ(system->m_matrix, cMatrix4(0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 100, 50, -10, 1));
  EXPECT_TRUE(system->m_active);
  EXPECT_FALSE(system->m_loop);
  EXPECT_FLOAT_EQ(system->m_period, 0.6f);
}

// Frames of 1/60 s until `seconds` have passed.
void RunEffects(cPanelEffects& effects, float seconds) {
  for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) effects.Update(1.0f / 60.0f);
}

TEST_F(PanelEffectsTest, EverySystemIsFreedWhenTheDurationItStartedWithRunsOut) {
  const struct {
    const char* name;
    float alive;  // still running after this long (0: gone at the next update)
    float gone;
  } cases[] = {
      {"fly_effect", 0.55f, 0.65f},  // the "play" mode's 0.6 s
      {"spark", 0.35f, 0.45f},       // a looping "play" of 0.4 s still ends
      {"bare", 0.0f, 0.02f},         // no mode: never active
  };
  for (const auto& c : cases) {
    cPanelEffects effects;
    for (int i = 0; i < 100; ++i) ASSERT_NE(effects.Play(c.name, cVector3(0, 0, 0)), nullptr) << c.name;
    EXPECT_EQ(effects.GetRunningCount(), 100u) << c.name;
    RunEffects(effects, c.alive);
    if (c.alive > 0.0f) EXPECT_EQ(effects.GetRunningCount(), 100u) << c.name;
    RunEffects(effects, c.gone - c.alive);
    EXPECT_EQ(effects.GetRunningCount(), 0u) << c.name;
  }
  // Destroyed while running: nothing leaks (the sanitizer's leak check).
  cPanelEffects running;
  running.Play("spark", cVector3(0, 0, 0));
  RunEffects(running, 0.1f);
}

TEST_F(PanelEffectsTest, DrawingSetsTheIdentityWorldAndRestoresTheDepthTest) {
  cGraphics* graphics = cGraphics::Current();
  ASSERT_NE(graphics, nullptr);
  cPanelEffects effects;
  effects.Play("fly_effect", cVector3(0, 0, 0));
  effects.Play("spark", cVector3(10, 0, 0));
  RunEffects(effects, 0.1f);
  cMatrix4 moved;
  moved.SetTranslation(1, 2, 3);
  graphics->SetWorldMatrix(moved);
  graphics->SetZEnable(true);
  effects.Draw();
  EXPECT_EQ(graphics->GetWorldMatrix(), cMatrix4::Identity());
  EXPECT_TRUE(graphics->GetZEnable());
}

TEST_F(PanelEffectsTest, ThePanelAdvancesAndFreesWhatItPlays) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetEffects(), nullptr);
  ASSERT_NE(panel->GetEffects()->Play("fly_effect", cVector3(0, 0, 0)), nullptr);
  for (int i = 0; i < 30; ++i) bench.Step();
  EXPECT_EQ(panel->GetEffects()->GetRunningCount(), 1u);
  for (int i = 0; i < 12; ++i) bench.Step();
  EXPECT_EQ(panel->GetEffects()->GetRunningCount(), 0u);
}

// A panel point (100, 50) lies at world (100, 50, -1500) and shows at pixel
// (612, 334); the dots gather there while the effect runs and go with it.
TEST_F(PanelEffectsRenderTest, APlayedEffectShowsAtItsPointUntilItIsFreed) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  auto redAtPoint = [this] {
    for (int y = 331; y <= 337; ++y)
      for (int x = 609; x <= 615; ++x) {
        const testsupport::sRgb p = bench.Pixel(x, y);
        if (p.r > 150 && p.g < 80 && p.b < 80) return true;
      }
    return false;
  };
  bench.Step();
  EXPECT_FALSE(redAtPoint());
  ASSERT_NE(panel->GetEffects()->Play("six", cVector3(100, 50, -1500)), nullptr);
  bench.Run(0.2);
  EXPECT_TRUE(redAtPoint());
  EXPECT_FALSE(bench.Pixel(700, 334).r > 150) << "only near the point";
  bench.Run(1.2);
  EXPECT_FALSE(redAtPoint());
}

}  // namespace
