// The knob: its angle shown as the progress of "move", step turning by
// clicks and free turning by dragging around its centre.

#include "location/cRotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "scene/AnimationUtils.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "GameTypesBench.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"
#include "support/OwnProcess.h"

MV_OWN_PROCESS_SUITE(RotatorSoundTest);

namespace {

constexpr float kPi = 3.14159265f;

class RotatorTest : public ::testing::Test {
 protected:
  void SetUp() override { Begin(false); }
  // With real sound the turning sound plays (through the wave writer), so
  // that it can be stopped.
  void Begin(bool realSound) {
    testsupport::sBenchOptions options;
    options.realSound = realSound;
    if (realSound) options.waveFile = testfolders::MakeProcessFolder("rotator") + "/mix.wav";
    options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/gametypes/data"};
    bench = std::make_unique<testsupport::cGameBench>(options);
    ASSERT_TRUE(bench->Start());
    ASSERT_NE(bench->LoadScene("knob"), nullptr);
    knob = bench->Find("rotator_knob");
    ASSERT_NE(knob, nullptr);
    bench->Scene()->Update(0.0f);
    for (const char* event : {"on_aquired", "on_released"})
      knob->SetEventHandler(event, SharedPtr<cObjectHandler>(MakeObjectHandler([this, event](cGameObject*) { ++events[event]; })));
    rotator.SetObject(knob);
  }
  // Two game frames with the pointer at (x, y) of the knob's plane (the
  // pick ray follows a frame late) and the button down or up (a press shows
  // in the second frame, a release, latched for a frame, too); then the
  // rotator's input and motion steps.
  void Frame(float x, float y, bool down) {
    bench->MoveMouse(gametypestest::GameTypesPixelOf(x, y));
    if (!down && held) bench->Release();
    bench->Step();
    if (down && !held) bench->Press();
    held = down;
    bench->Step();
    rotator.Update();
    rotator.Step(float(testsupport::cGameBench::kFrame));
  }

  std::unique_ptr<testsupport::cGameBench> bench;
  cGameObject* knob = nullptr;
  cRotator rotator;
  bool held = false;
  std::map<std::string, int> events;
};

TEST_F(RotatorTest, ANegativeAngleWrapsAndShowsItsShareOfATurn) {
  rotator.SetAngle(-kPi / 2);
  EXPECT_NEAR(rotator.GetAngle(), 3 * kPi / 2, 1e-5f);
  EXPECT_NEAR(GetAnimationProgress(knob, "move"), 0.75f, 1e-4f);
  EXPECT_FALSE(IsAnimationPlaying(knob, "move")) << "the pose is held";
}

TEST_F(RotatorTest, StepModeTurnsOneStepPerClickAtRest) {
  const float step = kPi / 4;
  rotator.SetSpeed(step, 2.0f);  // half a second a step
  Frame(50, 50, true);
  EXPECT_FLOAT_EQ(rotator.GetTarget(), step);
  Frame(50, 50, false);
  // A click while turning is ignored.
  Frame(50, 50, true);
  EXPECT_FLOAT_EQ(rotator.GetTarget(), step);
  Frame(50, 50, false);
  for (int i = 0; i < 40 && rotator.GetAngle() < step; ++i) Frame(50, 50, false);
  EXPECT_FLOAT_EQ(rotator.GetAngle(), step);
  EXPECT_EQ(events["on_released"], 1);
  EXPECT_NEAR(GetAnimationProgress(knob, "move"), 0.125f, 1e-4f);
  // A click outside the knob does nothing; the next one on it turns once more.
  Frame(-80, -80, true);
  Frame(-80, -80, false);
  EXPECT_FLOAT_EQ(rotator.GetTarget(), step);
  Frame(50, 50, true);
  const float ratio = rotator.GetTarget() / step;
  EXPECT_FLOAT_EQ(ratio, std::round(ratio));
  EXPECT_FLOAT_EQ(rotator.GetTarget(), 2 * step);
  for (int i = 0; i < 60; ++i) Frame(50, 50, false);
  EXPECT_FLOAT_EQ(rotator.GetAngle(), 2 * step);
  EXPECT_EQ(events["on_released"], 2);
}

TEST_F(RotatorTest, AFullCircleOfDraggingReturnsToTheStartAngle) {
  rotator.SetAngle(1.0f);
  const float radius = 40.0f;  // around the origin, grabbed inside the shape
  const auto at = [&](float degrees, bool down) {
    const float a = (45 + degrees) * kPi / 180;
    Frame(radius * std::cos(a), radius * std::sin(a), down);
  };
  at(0, true);
  EXPECT_EQ(events["on_aquired"], 1);
  EXPECT_TRUE(rotator.IsDragging());
  at(90, true);
  // Whole pixels: within a hundredth of a radian.
  EXPECT_NEAR(rotator.GetAngle(), 1.0f + 3 * kPi / 2, 0.01f) << "counter-clockwise takes away";
  for (int degrees = 100; degrees <= 360; degrees += 10) at(float(degrees), true);
  EXPECT_NEAR(rotator.GetAngle(), 1.0f, 1e-4f) << "the grab pixel again";
  at(360, false);
  EXPECT_FALSE(rotator.IsDragging());
  EXPECT_EQ(events["on_released"], 1);
  at(360, false);
  EXPECT_EQ(events["on_released"], 1) << "once";
  EXPECT_NEAR(rotator.GetTarget(), 1.0f, 1e-4f);
}

class RotatorSoundTest : public RotatorTest {
 protected:
  void SetUp() override { Begin(true); }
};

TEST_F(RotatorSoundTest, HoldingStillWhileDraggingStopsTheSoundAfterATenthOfASecond) {
  cSoundRef sound;
  ASSERT_TRUE(sound.SetByName("click"));
  rotator.SetSound(sound);
  Frame(50, 50, true);
  Frame(20, 80, true);
  const auto starts = [&] {
    int n = 0;
    for (const auto& s : bench->Sounds()) n += s.start && s.name == "click" && s.loop;
    return n;
  };
  const auto stops = [&] {
    int n = 0;
    for (const auto& s : bench->Sounds()) n += !s.start && s.name == "click";
    return n;
  };
  EXPECT_EQ(starts(), 1);
  // Still: five frames (0.07 s counted) keep it, five more stop it.
  for (int i = 0; i < 5; ++i) Frame(22, 80, true);
  EXPECT_EQ(stops(), 0);
  for (int i = 0; i < 5; ++i) Frame(22, 80, true);
  EXPECT_EQ(stops(), 1);
}

}  // namespace
