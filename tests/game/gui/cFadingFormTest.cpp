// The fading form's states and fades, driven by its own updates over the
// form fixtures.

#include <gtest/gtest.h>

#include <memory>

#include "FormTestSupport.h"
#include "gui/cFadingForm.h"

namespace {

using testsupport::cGameBench;

// Gives each test a detached form that moves just when Update is called, so alpha and state can be
// worked out from the steps.
class FadingFormTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bench.Start()); }

  // Detached, so only the test's updates move it.
  cFadingForm& Make(const char* scene = "fade_pair", bool layered = false) {
    form = std::make_unique<cFadingForm>("fading", nullptr);
    // EXPECT and not ASSERT, because the fatal form can only return from a void function. A second
    // call to Make destroys the form handed out before.
    EXPECT_TRUE(formtest::LoadFormScene(*form, scene));
    form->SetLayered(layered);
    return *form;
  }
  // The form's own alpha. With layering on, the fade is read from the target instead.
  float Alpha() const { return form->GetTransform().m_color.a; }

  // Declared before the form, so that the form is destroyed first, while the bench still runs.
  cGameBench bench{formtest::FormBenchOptions()};
  std::unique_ptr<cFadingForm> form;
};

TEST_F(FadingFormTest, ColourFadeRisesToWorkingStaysAndFallsBackToTransparent) {
  cFadingForm& f = Make();
  f.Show();
  EXPECT_EQ(f.GetState(), gfsAppear);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  // The fade lasts 0.2 s, so a step of 0.05 s adds a quarter. Full alpha comes on the fourth step
  // and gfsWorking on the fifth.
  const float rise[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (float expected : rise) {
    f.Update(0.05f);
    EXPECT_NEAR(Alpha(), expected, 1e-4f);
  }
  f.Update(0.05f);
  ASSERT_EQ(f.GetState(), gfsWorking);
  EXPECT_TRUE(f.GetAnimation().IsPlaying("main"));
  // "main" ends after 0.5 s; the form still works until it is hidden.
  for (int i = 0; i < 3; ++i) f.Update(0.4f);
  EXPECT_EQ(f.GetState(), gfsWorking);

  f.Hide();
  EXPECT_EQ(f.GetState(), gfsDisappear);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  const float fall[] = {0.75f, 0.5f, 0.25f, 0.0f};
  for (float expected : fall) {
    f.Update(0.05f);
    EXPECT_NEAR(Alpha(), expected, 1e-4f);
  }
  f.Update(0.05f);
  EXPECT_EQ(f.GetState(), gfsFinished);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  f.Update(0.05f);
  EXPECT_EQ(f.GetState(), gfsIdle);
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
  f.Show();
  EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(FadingFormTest, ZeroStepsAndReselectingTheStateChangeNothing) {
  cFadingForm& f = Make("fade_pair_appear");
  f.Show();
  f.Update(0.05f);
  f.Update(0.0f);
  EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
  // 0.2 s less the one real step of 0.05 s. Selecting the state already active must restart
  // neither this nor the clip.
  EXPECT_NEAR(f.GetFadeLeft(), 0.15f, 1e-4f);
  const float clipTime = f.GetAnimation().GetTime("appear");
  f.SelectState(gfsAppear);
  EXPECT_NEAR(f.GetFadeLeft(), 0.15f, 1e-4f);
  EXPECT_NEAR(Alpha(), 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(f.GetAnimation().GetTime("appear"), clipTime);
}

TEST_F(FadingFormTest, SkippedFadeShowsAtOnce) {
  struct {
    // Both modes show at full alpha at once, but a step of zero length ends the appearing just for
    // the layered form.
    bool layered;
    bool endsOnZeroStep;
  } const cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    cFadingForm& f = Make("fade_pair", c.layered);
    SetStringPropertyFromString(&f, "skip_fade", "true");
    f.Show();
    EXPECT_FLOAT_EQ(c.layered ? f.GetTarget().GetColour().a : Alpha(), 1.0f) << c.layered;
    f.Update(0.0f);
    EXPECT_EQ(f.GetState() == gfsWorking, c.endsOnZeroStep) << c.layered;
    f.Update(0.01f);
    EXPECT_EQ(f.GetState(), gfsWorking) << c.layered;
  }
}

TEST_F(FadingFormTest, LongerAppearClipHoldsTheAppearingAtFullAlpha) {
  cFadingForm& f = Make("fade_pair_appear");
  f.Show();
  // 0.4 s is past the 0.2 s fade, but "appear" still plays. The state changes when the longer of
  // the two is over, by 0.55 s.
  for (int i = 0; i < 4; ++i) f.Update(0.1f);
  EXPECT_EQ(f.GetState(), gfsAppear);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  f.Update(0.15f);
  EXPECT_EQ(f.GetState(), gfsWorking);
}

TEST_F(FadingFormTest, LayeredFadeCarriesTheAlphaOnTheTarget) {
  cFadingForm& f = Make("fade_pair", true);
  f.Show();
  EXPECT_FLOAT_EQ(f.GetTarget().GetColour().a, 0.0f);
  f.Update(0.1f);
  EXPECT_NEAR(f.GetTarget().GetColour().a, 0.5f, 1e-4f);
  // The form's own alpha stays 1, or the fade would be applied twice.
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  f.Update(0.1f);
  // Two steps of 0.1 s reach the end of the fade and gfsWorking together, without the extra step
  // the colour fade needs.
  EXPECT_EQ(f.GetState(), gfsWorking);
  EXPECT_FLOAT_EQ(f.GetTarget().GetColour().a, 1.0f);
  f.Hide();
  f.Update(0.15f);
  // 0.15 s of 0.2 s is three quarters of the way down, which leaves 0.25.
  EXPECT_NEAR(f.GetTarget().GetColour().a, 0.25f, 1e-4f);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
  for (int i = 0; i < 3; ++i) f.Update(0.1f);
  EXPECT_EQ(f.GetState(), gfsIdle);
  EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

}  // namespace
