// The locations' popups on the bench: the window popup's close delay, its
// standstill under another modal form and its end with "main"; the text
// popup's jumps between parts, the fade-in of "press_key" and the closing
// click.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "shell/cTextPopup.h"
#include "shell/cWindowPopup.h"
#include "support/cGameBench.h"

namespace {

constexpr int kEscape = 0x01;

testsupport::sBenchOptions PopupOptions() {
  testsupport::sBenchOptions options;
  options.extraFolders = {std::string(MV_FIXTURES_DIR) + "/startup"};
  return options;
}

class PopupTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(bench.Start()); }
  cGameObject* Camera() { return bench.Scene()->GetDefaultCamera(); }
  // Runs frames until the popup works (at most a second).
  void UntilWorking(cGameForm* popup) {
    for (int i = 0; i < 60 && popup->GetState() != gfsWorking; ++i) bench.Step();
    ASSERT_EQ(popup->GetState(), gfsWorking);
  }

  testsupport::cGameBench bench{PopupOptions()};
};

// Without a scene: nothing ends it but a click or Escape after 2 s.
TEST_F(PopupTest, AWindowPopupIgnoresClicksAndEscapeForTwoSecondsThenEitherClosesIt) {
  for (bool escape : {false, true}) {
    auto* popup = new cWindowPopup(escape ? "bare_escape" : "bare_click", Camera());
    popup->Show();
    UntilWorking(popup);
    EXPECT_EQ(bench.Scene()->GetModalTop(), popup);
    bench.Run(1.0);
    escape ? bench.Tap(kEscape) : bench.Click(512, 384);
    bench.Step();
    EXPECT_EQ(popup->GetState(), gfsWorking) << escape;
    bench.Run(1.2);
    escape ? bench.Tap(kEscape) : bench.Click(512, 384);
    bench.Step();
    EXPECT_NE(popup->GetState(), gfsWorking) << escape;
    EXPECT_NE(bench.Scene()->GetModalTop(), popup);
  }
}

TEST_F(PopupTest, AWindowPopupStandsStillUnderAnotherModalFormAndEndsWithItsClip) {
  auto* popup = new cWindowPopup("notice", Camera());
  popup->Show();
  UntilWorking(popup);
  cGameObject* panel = popup->FindChild("panel");
  ASSERT_NE(panel, nullptr);
  auto* cover = new cModalForm("cover", Camera());
  cover->Show();
  bench.Run(2.0);
  EXPECT_LT(panel->GetAnimation().GetTime("main"), 0.1f);
  EXPECT_EQ(popup->GetState(), gfsWorking);
  cover->Hide();
  bench.Run(1.2);
  EXPECT_NE(popup->GetState(), gfsWorking) << "\"main\" has ended";
}

TEST_F(PopupTest, ATextPopupJumpsPartByPartThenFadesInThePressKeyLineAndCloses) {
  auto* popup = new cTextPopup("story", Camera());
  EXPECT_FLOAT_EQ(popup->GetPartDuration(), 1.0f);
  cGameText* pressKey = popup->GetPressKeyText();
  ASSERT_NE(pressKey, nullptr);
  EXPECT_EQ(pressKey->GetParent(), popup->FindChild("root"));
  popup->Show();
  UntilWorking(popup);
  cGameObject* root = popup->FindChild("root");
  // Clicks at 0.5 and 1.2 s of the story go to the starts of parts 2 and 3.
  for (const auto& [at, to] : {std::pair{0.5f, 1.0f}, std::pair{1.2f, 2.0f}}) {
    while (root->GetAnimation().GetTime("show") < at - 1e-4f) bench.Step(0.01);
    bench.Click(512, 384);  // the press frame jumps; it and the release frame play on
    EXPECT_NEAR(root->GetAnimation().GetTime("show"), to + 2 * testsupport::cGameBench::kFrame, 0.005) << at;
  }
  EXPECT_FALSE(popup->IsShowFinished());
  for (int i = 0; i < 90 && !popup->IsShowFinished(); ++i) bench.Step();
  ASSERT_TRUE(popup->IsShowFinished());
  EXPECT_EQ(popup->GetState(), gfsWorking);
  bench.Run(0.4);
  EXPECT_NEAR(pressKey->GetTransform().GetAlpha(), 0.5f, 0.03f);
  bench.Run(0.4);
  EXPECT_FLOAT_EQ(pressKey->GetTransform().GetAlpha(), 1.0f);
  bench.Click(512, 384);
  bench.Step();
  EXPECT_NE(popup->GetState(), gfsWorking);
}

// Without "root" the story counts as one part and the line hangs under the form.
TEST_F(PopupTest, ATextPopupWithoutRootCountsOnePart) {
  auto* popup = new cTextPopup("story_bare", Camera());
  EXPECT_EQ(popup->GetPressKeyText()->GetParent(), popup);
  EXPECT_FLOAT_EQ(popup->GetPartDuration(), 2.0f);
  EXPECT_TRUE(bench.LogHas("Text popup \"story_bare\": no \"root\" with \"parts\" of 1 or more, one part"));
}

}  // namespace
