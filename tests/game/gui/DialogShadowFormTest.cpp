// The dialog shadow form in a running dialog: its modes (large panel with
// click-to-continue, small panel with "back"), hiding the panels, the skip
// button once used, and a model without "ctc".

#include "gui/DialogShadowForm.h"

#include <gtest/gtest.h>

#include "DialogTestSupport.h"

namespace {

using dialogtest::DialogTest;

class DialogShadowFormTest : public DialogTest {
 protected:
  explicit DialogShadowFormTest(const std::string& variant = "shadow", bool pixels = false)
      : DialogTest(variant, pixels) {}

  // As the "dialog" command starts a dialog in that mode; "mute" has no
  // window, so its text goes to the shadow form.
  void StartMute(int mode) {
    ASSERT_NE(shadow, nullptr);
    shadow->SetMode(mode);
    manager->ChangeDialog("npc", "mute");
    game->ShowDialog("loc", "intro");
    manager->SetClickContinues(false);
    ASSERT_TRUE(StepToPhrase(2));
    bench.Step();
  }

  cGameObject* Part(const char* name) { return shadow->FindChildRecursive(name); }
};

TEST_F(DialogShadowFormTest, LargePanelModeContinuesOnAnyPressAfterAppear) {
  StartMute(5);
  EXPECT_TRUE(Part("large_panel")->IsVisible());
  EXPECT_FALSE(Part("small_panel")->IsVisible());
  EXPECT_TRUE(Part("ctc")->IsVisible());
  EXPECT_EQ(TextOf(shadow->GetText()), "Hello there");
  EXPECT_EQ(shadow->GetText()->GetParent()->GetName(), "large_panel");

  bench.Click(512, 100);  // while "appear" plays on the parent of "ctc"
  EXPECT_EQ(manager->GetQueue().size(), 2u);
  EXPECT_FALSE(bench.LogHas("DialogShadowForm: continue"));
  bench.Run(0.3);
  bench.Click(512, 100);
  EXPECT_TRUE(bench.LogHas("DialogShadowForm: continue"));
  EXPECT_EQ(manager->GetQueue().size(), 1u);
}

TEST_F(DialogShadowFormTest, SmallPanelModeLeavesPressesToTheManager) {
  StartMute(3);
  EXPECT_TRUE(Part("small_panel")->IsVisible());
  EXPECT_FALSE(Part("large_panel")->IsVisible());
  EXPECT_TRUE(Part("back")->IsVisible()) << "\"mute\" has no background of its own";
  bench.Run(0.3);
  bench.Click(512, 100);
  bench.Run(0.2);
  EXPECT_EQ(manager->GetQueue().size(), 2u);
  EXPECT_FALSE(bench.LogHas("DialogShadowForm: continue"));
}

TEST_F(DialogShadowFormTest, HidingThePanelsLeavesTheLargeMode) {
  ASSERT_NE(shadow, nullptr);
  shadow->SetMode(5);
  shadow->HideTextPanels();
  EXPECT_EQ(shadow->GetMode(), 1);
  for (const char* name : {"small_panel", "large_panel", "ctc", "back"}) EXPECT_FALSE(Part(name)->IsVisible()) << name;
  shadow->SetText(u"Later");
  EXPECT_TRUE(Part("small_panel")->IsVisible());
  EXPECT_EQ(TextOf(shadow->GetText()), "Later");
}

TEST_F(DialogShadowFormTest, AUsedSkipStaysHiddenUntilTheNextDialog) {
  ASSERT_NE(shadow, nullptr);
  game->ShowDialog("loc", "five");
  ASSERT_TRUE(StepToPhrase(4));
  bench.Step();
  cGameObject* skipBox = shadow->GetSkip()->GetParent();
  EXPECT_TRUE(skipBox->IsVisible());
  shadow->OnSkipPressed();
  shadow->SetSkipVisible(true);
  bench.Step();
  EXPECT_FALSE(skipBox->IsVisible());
  ASSERT_TRUE(StepToStop());
  game->ShowDialog("loc", "two");
  ASSERT_TRUE(StepToPhrase(1));
  bench.Step();
  EXPECT_TRUE(skipBox->IsVisible());
}

class DialogShadowRenderTest : public DialogShadowFormTest {
 protected:
  DialogShadowRenderTest() : DialogShadowFormTest("shadow", true) {}
};

// "back" is black at half alpha: the white ground shows at half strength.
TEST_F(DialogShadowRenderTest, BackDimsTheScene) {
  bench.Step();
  const testsupport::sRgb before = bench.Pixel(100, 100);
  EXPECT_GE(before.r, 250) << "the white ground";
  StartMute(3);
  bench.Run(0.3);
  const testsupport::sRgb dimmed = bench.Pixel(100, 100);
  EXPECT_NEAR(dimmed.r, 128, 3);
  EXPECT_NEAR(dimmed.g, 128, 3);
  EXPECT_NEAR(dimmed.b, 128, 3);
}

class DialogShadowWithoutContinueTest : public DialogShadowFormTest {
 protected:
  DialogShadowWithoutContinueTest() : DialogShadowFormTest("shadow_no_ctc") {}
};

TEST_F(DialogShadowWithoutContinueTest, EveryFreshPressContinues) {
  StartMute(5);
  EXPECT_EQ(shadow->GetContinue(), nullptr);
  bench.Run(0.3);
  bench.Click(512, 100);
  EXPECT_EQ(manager->GetQueue().size(), 1u);
  bench.Run(0.3);
  bench.Click(512, 100);
  EXPECT_EQ(manager->GetQueue().size(), 0u);
  EXPECT_EQ(bench.LogCount("DialogShadowForm: continue"), 2);
}

}  // namespace
