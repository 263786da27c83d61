// The loading form's show: the base show, then "progress" plays on the
// form's scene; a scene without it just shows.

#include "gui/cLoadingForm.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/cBusyTask.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "support/cGameBench.h"

namespace {

// Shows cLoadingForm in a scene with a "progress" clip and in one without, and checks that the
// form appears either way; a last test covers the global working form. A case pairs the scene's
// name with whether the clip should play, and the name also becomes the test's suffix.
struct sLoadingCase {
  const char* scene;
  bool progress;
};

class LoadingFormTest : public ::testing::TestWithParam<sLoadingCase> {};

TEST_P(LoadingFormTest, ShowAppearsAndPlaysProgressWhenTheSceneHasIt) {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/screen_fade"};
  testsupport::cGameBench bench(options);
  ASSERT_TRUE(bench.Start());
  auto* form = new cLoadingForm("working", bench.Scene()->GetDefaultCamera(), GetParam().scene);
  ASSERT_NE(form->FindChild("bar"), nullptr);
  form->Show();
  // Read before any step, so Show itself must set the state and start the clip.
  EXPECT_EQ(form->GetState(), gfsAppear);
  EXPECT_EQ(IsAnimationPlaying(form, "progress"), GetParam().progress);
  bench.Step();
  // The child is checked one frame later, once the form's clip has reached it.
  EXPECT_EQ(IsAnimationPlaying(form->FindChild("bar"), "progress"), GetParam().progress);
}

INSTANTIATE_TEST_SUITE_P(Scenes, LoadingFormTest,
                         ::testing::Values(sLoadingCase{"loading", true}, sLoadingCase{"loading_plain", false}),
                         [](const ::testing::TestParamInfo<sLoadingCase>& info) { return std::string(info.param.scene); });

TEST(WorkingFormTest, TheGlobalWorkingFormIsClearedWhenTheFormGoes) {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/screen_fade"};
  {
    // The inner scope destroys the bench, and the form with it, before the global pointer is
    // checked.
    testsupport::cGameBench bench(options);
    ASSERT_TRUE(bench.Start());
    cLoadingForm* form = cLoadingForm::ShowWorkingForm();
    EXPECT_EQ(GetWorkingForm(), form);
    bench.Step();
  }
  EXPECT_EQ(GetWorkingForm(), nullptr);
}

}  // namespace
