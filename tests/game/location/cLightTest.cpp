// Lights in a started game: the mouse over their parents makes one current
// (the nearer one among overlapping parents), the current one loops its
// "light" motion and the one it replaced is drawn until its cycle ends.

#include <gtest/gtest.h>

#include "GameTypesBench.h"
#include "location/cLight.h"
#include "scene/cEmitterComponent.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"

namespace {

using gametypestest::GameTypesBenchOptions;
using gametypestest::GameTypesPixelOf;
using testsupport::cGameBench;

class cLightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    ASSERT_NE(bench.LoadScene("lights"), nullptr);
    lightA = dynamic_cast<cLight*>(bench.Find("lightA"));
    lightB = dynamic_cast<cLight*>(bench.Find("lightB"));
    ASSERT_NE(lightA, nullptr);
    ASSERT_NE(lightB, nullptr);
    bench.Step();
  }
  void TearDown() override { SetCurrentLight(nullptr); }

  // The mouse at a scene point, then one frame for the input to arrive and
  // one for the input pass that sees it.
  void MouseAt(float x, float y) {
    bench.MoveMouse(GameTypesPixelOf(x, y));
    bench.Step();
    bench.Step();
  }
  static bool Loops(cLight* light) { return light->GetMotion().IsLooping("light"); }
  static bool Plays(cLight* light) { return light->GetMotion().IsPlaying("light"); }

  cGameBench bench{GameTypesBenchOptions()};
  cLight* lightA = nullptr;
  cLight* lightB = nullptr;
};

TEST_F(cLightTest, TheNearerLightTakesOverAndTheOtherFinishesItsCycle) {
  MouseAt(25, 50);  // over A only
  EXPECT_EQ(GetCurrentLight(), lightA);
  EXPECT_TRUE(Plays(lightA));
  EXPECT_TRUE(Loops(lightA));
  bench.Run(1.0);
  EXPECT_TRUE(Plays(lightA)) << "the current light keeps looping";

  MouseAt(75, 50);  // over both: B lies nearer
  EXPECT_EQ(GetCurrentLight(), lightB);
  EXPECT_TRUE(Loops(lightB));
  EXPECT_FALSE(Loops(lightA));
  EXPECT_TRUE(lightA->IsShown()) << "drawn until its running cycle ends";
  bench.Run(0.6);
  EXPECT_FALSE(Plays(lightA));
  EXPECT_FALSE(lightA->IsShown());
  EXPECT_TRUE(lightB->IsShown());

  MouseAt(125, 50);  // B only
  EXPECT_EQ(GetCurrentLight(), lightB);
  MouseAt(300, 300);  // over neither
  EXPECT_EQ(GetCurrentLight(), nullptr);
  EXPECT_FALSE(Loops(lightB));
}

TEST_F(cLightTest, AnEquallyNearLightKeepsTheCurrentOne) {
  cMatrix4& local = lightB->GetTransform().m_local;
  local.SetTranslationRow({50, 50, -10});
  lightB->GetTransform().m_worldDirty = true;
  MouseAt(25, 50);
  MouseAt(75, 50);
  EXPECT_EQ(GetCurrentLight(), lightA);
}

TEST_F(cLightTest, ADisabledParentNeverMakesItsLightCurrent) {
  bench.Find("lampA")->SetEnabled(false);
  MouseAt(25, 50);
  bench.Run(0.1);
  EXPECT_EQ(GetCurrentLight(), nullptr);
  EXPECT_FALSE(Plays(lightA));
}

TEST_F(cLightTest, DeletingTheCurrentLightLeavesNone) {
  MouseAt(25, 50);
  ASSERT_EQ(GetCurrentLight(), lightA);
  lightA->DeleteLater();
  bench.Step();
  EXPECT_EQ(GetCurrentLight(), nullptr);
  EXPECT_EQ(bench.Find("lightA"), nullptr);
}

TEST_F(cLightTest, ASiblingAfterALightStillGetsInput) {
  int inputs = 0;
  bench.Find("afterA")->SetEventHandler("on_input", SharedPtr<cObjectHandler>(MakeObjectHandler([&](cGameObject*) { ++inputs; })));
  MouseAt(25, 50);
  EXPECT_EQ(GetCurrentLight(), lightA);
  EXPECT_GE(inputs, 2);
}

TEST_F(cLightTest, AnUnknownEmitterDrawsNothing) {
  EXPECT_EQ(lightA->GetEmitterComponent().GetRuntime(), nullptr);
  MouseAt(25, 50);
  bench.Run(0.2);  // drawn every frame while current
  EXPECT_TRUE(lightA->IsShown());
  cLight::SetEmitter(lightB, "also_missing");
  EXPECT_EQ(lightB->GetEmitterComponent().GetRuntime(), nullptr);
}

}  // namespace

namespace {

// The demo's start menu: the start button's light plays while the cursor is
// over the button.
TEST(cLightDemoTest, TheStartButtonLightsUnderTheCursor) {
  testsupport::sBenchOptions options;
  options.folder = MV_DEMO_SOURCE_DIR;
  cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.LoadScene("mainmenu"), nullptr);
  auto* light = dynamic_cast<cLight*>(bench.Find("start_light"));
  ASSERT_NE(light, nullptr);
  bench.MoveMouse(bench.ScreenPointOf("start"));
  bench.Run(0.1);
  EXPECT_EQ(GetCurrentLight(), light);
  EXPECT_TRUE(light->GetMotion().IsPlaying("light"));
  bench.MoveMouse(900, 700);
  bench.Run(1.0);
  EXPECT_EQ(GetCurrentLight(), nullptr);
  EXPECT_FALSE(light->GetMotion().IsPlaying("light"));
}

}  // namespace
