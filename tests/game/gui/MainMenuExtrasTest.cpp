// The options window's extra buttons and the menu's newsletter button
// (tests/fixtures/extras: "extras_options", the buttons at different depths).

#include "gui/MainMenuExtras.h"

#include <gtest/gtest.h>

#include "ExtrasTestSupport.h"
#include "FormTestSupport.h"
#include "gui/cAboutForm.h"

namespace {

// Checks which extra buttons close the options window, which open an about window and which do
// nothing. CountingWindow counts calls to Hide before passing them on, so a test can tell one
// closing from two. OpenWindow attaches such a window to the shared extras object, which forgets
// it after the first closing click; a later click on the same button must then leave the count
// alone.
struct CountingWindow : cGameForm {
  using cGameForm::cGameForm;
  void Hide() override {
    ++hides;
    cGameForm::Hide();
  }
  int hides = 0;
};

class MainMenuExtrasTest : public extrastest::ExtrasTest {
 protected:
  // Each call builds a new window and attaches it in place of the one before, so the loop over
  // buttons starts every pass with a remembered window.
  CountingWindow* OpenWindow() {
    auto* window = new CountingWindow("options", GetSceneManager()->GetDefaultCamera());
    EXPECT_TRUE(formtest::LoadFormScene(*window, "extras_options"));
    window->Show();
    GetMainMenuExtras()->Attach(window);
    return window;
  }
  void Click(cGameObject* window, const char* button) { window->FindChildRecursive(button)->FireEvent("on_click"); }
  // The about windows under the camera.
  static int AboutWindows() {
    int count = 0;
    for (cGameObject* child : GetSceneManager()->GetDefaultCamera()->GetChildren())
      count += child->GetName() == cAboutForm::kName;
    return count;
  }
};

TEST_F(MainMenuExtrasTest, SupportTellAFriendAndMoreGamesCloseTheWindowOnce) {
  for (const char* button : {"support", "tell_a_friend", "more_games"}) {
    SCOPED_TRACE(button);
    CountingWindow* window = OpenWindow();
    Click(window, button);
    EXPECT_EQ(window->hides, 1);
    EXPECT_EQ(window->GetState(), gfsDisappear);
    EXPECT_EQ(GetMainMenuExtras()->GetWindow(), nullptr);
    // The window object still exists while it disappears, so its button can fire again; only the
    // forgotten pointer keeps Hide from running twice.
    Click(window, button);
    EXPECT_EQ(window->hides, 1) << "the window is no longer remembered";
  }
  bench.Step();
  EXPECT_EQ(AboutWindows(), 0);
}

TEST_F(MainMenuExtrasTest, AboutClosesTheWindowAndOpensOneAboutWindowPerClick) {
  CountingWindow* window = OpenWindow();
  Click(window, "about");
  EXPECT_EQ(window->hides, 1);
  Click(window, "about");
  EXPECT_EQ(window->hides, 1);
  // Without a window attached at all.
  GetMainMenuExtras()->Attach(nullptr);
  GetMainMenuExtras()->ShowAbout();
  bench.Step();
  // Two clicks and one direct call make 1 + 1 + 1 = 3: opening an about window does not depend on
  // having a window to close.
  EXPECT_EQ(AboutWindows(), 3);
  cGameObject* about = GetSceneManager()->GetModalTop();
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->GetName(), "about");
  EXPECT_EQ(about->GetParent(), GetSceneManager()->GetDefaultCamera());
}

TEST_F(MainMenuExtrasTest, TheNewsletterButtonAnswersWithNothing) {
  CountingWindow* menu = OpenWindow();
  GetMainMenuExtras()->SubscribeNewsletter(menu);
  EXPECT_EQ(GetMainMenuExtras()->GetNewsletterForm(), menu);
  EXPECT_TRUE(menu->FindChildRecursive("newsletter_qzm")->GetEventSlot("on_click"));
  // The button has a handler, yet the click neither hides the window nor makes the extras forget
  // it.
  Click(menu, "newsletter_qzm");
  EXPECT_EQ(menu->hides, 0);
  EXPECT_EQ(GetMainMenuExtras()->GetWindow(), menu);
  GetMainMenuExtras()->SubscribeNewsletter(nullptr);
  EXPECT_EQ(GetMainMenuExtras()->GetNewsletterForm(), nullptr);
}

}  // namespace
