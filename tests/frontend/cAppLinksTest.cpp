/*
 * Checks the link table built from the configured product id, and the buttons and hooks that open
 * its links. Opening goes through xdg-open, whose recorded calls the tests compare. The product id
 * is kept after its first read, so a changed short_name has no effect until ForgetProductId is
 * called.
 */
#include "frontend/cAppLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontWindowTestSupport.h"
#include "frontend/cFrontendControlHooks.h"
#include "frontend/cPromoButtons.h"
#include "scene/ControlHooks.h"

namespace {

class AppLinksTest : public fwtest::FrontWindowTest {
 protected:
  void SetUp() override {
    StartWindows();
    if (HasFatalFailure()) return;
    SetConfig("short_name", "P");
  }
  static std::string Base() { return cAppLinks::kLinkBase; }
};

TEST_F(AppLinksTest, TheTableComesFromTheProductIdReadOnce) {
  // Numbers 2 and 4 lead to the same page.
  const std::map<int, std::string> expected = {
      {0, Base() + "P-More"}, {2, Base() + "P-Rate"}, {4, Base() + "P-Rate"}};
  EXPECT_EQ(GetAppLinks()->GetLinks(), expected);
  SetConfig("short_name", "Q");
  EXPECT_EQ(cAppLinks::GetProductId(), "P");

  cAppLinks::ForgetProductId();
  // The id is percent-encoded byte by byte, so the two UTF-8 bytes of the last letter become
  // %C3%A9.
  SetConfig("short_name", "a b&c/\xC3\xA9");
  EXPECT_EQ(cAppLinks::GetProductId(), "a%20b%26c%2F%C3%A9");
}

TEST_F(AppLinksTest, OpensThroughTheDesktopAndRefusesTheEmptyAddress) {
  EXPECT_TRUE(GetAppLinks()->OpenLink(2));
  EXPECT_EQ(Recorded("xdg-open", 1), std::vector<std::string>{Base() + "P-Rate|"});

  // 7 is not in the expected table. It is refused before xdg-open starts, so the recorded count
  // stays at one, yet the table has an entry for it afterwards.
  EXPECT_FALSE(GetAppLinks()->OpenLink(7));
  EXPECT_EQ(GetAppLinks()->GetLinks().at(7), "");
  EXPECT_EQ(scenetest::LogCapture::Lines().back().second,
            "OpenUrl: refused \"\": only http and https addresses are opened");
  EXPECT_EQ(Recorded("xdg-open").size(), 1u);
}

TEST_F(AppLinksTest, PromoButtonsAndTheControlsOpenTheirLinks) {
  auto* form = new cGameObject("form", nullptr);
  auto* group = new cGameObject("group", form);
  auto* newsletter = new cGameObject("newsletter_qzm", group);
  auto* moreGames = new cGameObject("more_games", group);
  GetPromoButtons()->Bind(nullptr);
  GetPromoButtons()->BindOptions(form);
  newsletter->FireEvent("on_click");
  moreGames->FireEvent("on_click");
  // Both clicks are reported, but only "more_games" opens a page.
  EXPECT_EQ(TakeReports(), (std::vector<std::string>{"Menu:newsletter", "Menu:more_games"}));
  EXPECT_EQ(Recorded("xdg-open", 1), std::vector<std::string>{Base() + "P-More|"});
  delete form;

  // The api buttons' "more_games" goes through the installed hooks.
  InstallFrontendControlHooks();
  GetControlHooks()->OpenLink(0);
  EXPECT_EQ(Recorded("xdg-open", 2).size(), 2u);
  // Clears the installed hooks so that they don't outlast this test.
  SetControlHooks(nullptr);
}

}  // namespace
