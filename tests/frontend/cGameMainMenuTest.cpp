/*
 * Plays through the main menu in a test world: shows it, taps its buttons, answers its message
 * windows and compares the events and report tokens that come out. Build makes the menu and
 * attaches a noting handler to its events, ShowMenu shows it and lets half a second pass, and
 * TakeCalls and TakeTokens hand over what has gathered since the last take. Most tests create a
 * player between Build and ShowMenu, because a menu without a profile asks for a name first.
 */
#include "frontend/cGameMainMenu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cWin32Application.h"
#include "frontend/TextureRepacker.h"
#include "frontend/cProfileMenu.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameEditBox.h"

namespace {

class GameMainMenuTest : public menutest::MenuWorldTest {
 protected:
  // The menu built as the game builds it, its events noted.
  void Build(bool cheatMode = false, bool soundCheck = false,
             const std::vector<std::pair<const char*, const char*>>& config = {}) {
    StartWorld(cheatMode);
    if (HasFatalFailure()) return;
    // The configuration and the sound check flag are set before the menu is constructed, so that
    // they are in place whenever it reads them.
    for (const auto& [key, value] : config) GetApplicationConfig()->SetString(key, value);
    cGameMainMenu::SetSoundCheckPending(soundCheck);
    menu = new cGameMainMenu();
    // Handlers are attached before the first step, so an event raised during that step is noted
    // too.
    for (const char* event : {"on_game", "on_options", "on_high_score", "on_help", "on_profile", "on_change_profile"})
      menu->GetEventSlot(event) = Note(event);
    bench->Step();
  }
  // Shown and working.
  void ShowMenu() {
    menu->Show();
    Run(0.5);
  }
  std::string Welcome() { return menutest::ShownText(menu->GetWelcomeText()); }
  void Tap(const char* button) { menu->FindChildRecursive(button)->FireEvent("on_click"); }
  // The console opened with F1, the word entered.
  void TypeCheatWord(const std::string& word) {
    bench->Tap(cGameMainMenu::kKeyF1);
    ASSERT_TRUE(menu->GetConsole()->IsVisible());
    menu->GetConsole()->SetText(StringToWide(word));
    menu->GetConsole()->FireEvent("on_enter");
  }

  cGameMainMenu* menu = nullptr;
};

// Follows a first start: the prompt waits for the logos, offers "Guest", and comes back after a
// declined quit. Its cancel button is disabled, but Escape still leads to the quit question.
TEST_F(GameMainMenuTest, FirstRunAsksForANameOnceTheLogosEndAndQuittingAsksFirst) {
  Build();
  menu->m_namePromptCancelAllowed = false;
  // While this is "false" the menu stays disabled and the name prompt is held back.
  menu->SetProperty("logo_end", "false");
  ShowMenu();
  EXPECT_FALSE(menu->IsEnabled());
  EXPECT_FALSE(EditShown());
  menu->SetProperty("logo_end", "true");
  bench->Step();
  EXPECT_TRUE(menu->IsEnabled());
  ASSERT_TRUE(EditShown());
  EXPECT_EQ(GetStringProperty(Windows().edit->Part("edit_box"), "text"), "Guest");
  EXPECT_FALSE(Windows().edit->FindChildRecursive("cancel")->IsEnabled());
  // Escape still cancels: the quit question; its No asks again.
  bench->Tap(menutest::kEscape);
  Run(0.5);
  ASSERT_TRUE(YesNoShown());
  EXPECT_EQ(Texts(Windows().yesNo), "Leaving|Quit the game?");
  Answer(Windows().yesNo, "no");
  ASSERT_TRUE(EditShown());
  // The blanks around the name are dropped before the profile is made.
  Enter("  Anna ");
  EXPECT_EQ(GetProfileManager()->GetCurrentName(), u"Anna");
  EXPECT_TRUE(GetProfileManager()->ProfileExists(u"Anna"));
  bench->Step();
  EXPECT_EQ(Welcome(), "Welcome, Anna!");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_change_profile"});
  EXPECT_FALSE(GetWin32Application()->IsQuitting());
}

TEST_F(GameMainMenuTest, WithAProfileThereIsNoPromptAndARenameChangesTheWelcomeLine) {
  Build();
  bench->CreatePlayer(u"Anna");
  ShowMenu();
  EXPECT_FALSE(EditShown());
  EXPECT_EQ(Welcome(), "Welcome, Anna!");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_change_profile"});
  GetProfileManager()->RenameProfile(u"Anna", u"Anne");
  bench->Step();
  EXPECT_EQ(Welcome(), "Welcome, Anne!");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_change_profile"});
  // A rename raises the event once; time passing without a change must not raise it again.
  Run(0.3);
  EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(GameMainMenuTest, StartTwiceRaisesOneGameAfterTheStartAnimation) {
  Build();
  bench->CreatePlayer(u"Anna");
  ShowMenu();
  // Drops the on_change_profile that showing the menu raised, so that the lists below hold what
  // the start causes.
  TakeCalls();
  TakeTokens();
  // The second call comes while the first start is under way and must add neither an event nor a
  // token.
  menu->OnStart(menu->FindChildRecursive("start"));
  menu->OnStart(menu->FindChildRecursive("start"));
  EXPECT_FALSE(menu->IsEnabled());
  bench->Step();
  EXPECT_TRUE(IsAnimationPlaying(menu, "game_start"));
  // The event waits for the animation: nothing after one step, one on_game after a further 0.6 s.
  EXPECT_TRUE(TakeCalls().empty());
  Run(0.6);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"on_game"});
  EXPECT_EQ(TakeTokens(), std::vector<int>{cGameMainMenu::kTokenStart});
  EXPECT_TRUE(menu->IsEnabled());
}

TEST_F(GameMainMenuTest, QuitAsksAndOnlyYesStopsTheLoop) {
  Build();
  bench->CreatePlayer(u"Anna");
  ShowMenu();
  Tap("quit");
  Run(0.5);
  ASSERT_TRUE(YesNoShown());
  Answer(Windows().yesNo, "no");
  EXPECT_FALSE(GetWin32Application()->IsQuitting());
  Tap("quit");
  Run(0.5);
  Answer(Windows().yesNo, "yes");
  EXPECT_TRUE(GetWin32Application()->IsQuitting());
}

TEST_F(GameMainMenuTest, ShowClosesAnOpenMessageWindowWithoutItsHandlers) {
  Build();
  bench->CreatePlayer(u"Anna");
  // The window is open before the menu is shown. Had closing it run either handler, "yes" or "no"
  // would appear in the calls beside on_change_profile.
  ShowMessageYesNo(u"t", u"x", Note("yes"), Note("no"));
  Run(0.5);
  ASSERT_TRUE(YesNoShown());
  menu->Show();
  Run(0.5);
  EXPECT_FALSE(YesNoShown());
  EXPECT_TRUE(TakeCalls() == std::vector<std::string>{"on_change_profile"});
}

TEST_F(GameMainMenuTest, AMissingSoundDeviceIsToldOncePerRun) {
  Build(false, true);
  bench->CreatePlayer(u"Anna");
  ShowMenu();
  ASSERT_TRUE(OkShown());
  EXPECT_EQ(Texts(Windows().ok), "No sound|No sound device was found.");
  Answer(Windows().ok, "ok");
  // Hiding and showing the same menu again must not bring the message back, since the first
  // showing used up the pending check.
  menu->Hide();
  Run(0.5);
  ShowMenu();
  EXPECT_FALSE(OkShown());
}

TEST_F(GameMainMenuTest, TheConsoleSwitchesCheatModeOnForTheWordOnly) {
  struct sCase {
    const char* configured;
    const char* typed;
    bool match;
  };
  // An extra letter in front of the word does no harm, but the case must agree and a missing last
  // letter fails. A configured "abc" replaces the usual word, so "lanterns" is then rejected.
  for (const sCase& c : {sCase{"", "lanterns", true}, sCase{"", "xlanterns", true}, sCase{"", "LANTERNS", false},
                         sCase{"", "lantern", false}, sCase{"abc", "abc", true}, sCase{"abc", "lanterns", false}}) {
    SCOPED_TRACE(c.typed);
    Build(false, false, {{"cheat_word", c.configured}});
    bench->CreatePlayer(u"Anna");
    ShowMenu();
    TypeCheatWord(c.typed);
    EXPECT_FALSE(menu->GetConsole()->IsVisible());
    EXPECT_EQ(menutest::FakeCheatManager::Calls(), c.match ? std::vector<std::string>{"110"} : std::vector<std::string>{});
    EXPECT_EQ(bench->LogHas("Cheat word rejected"), !c.match);
    // A rejected word must not turn up in the log, where it would show what was typed.
    EXPECT_FALSE(bench->LogHas(c.typed) && !c.match);
    // Each round builds its own world and has to end it here. GoogleTest calls TearDown once more
    // after the last round, so it has to bear being called twice in a row.
    TearDown();
  }
}

TEST_F(GameMainMenuTest, ButtonsRaiseTheirEventsAndReport) {
  Build();
  bench->CreatePlayer(u"Anna");
  ShowMenu();
  TakeCalls();
  TakeTokens();
  // Six taps give six tokens in the same order but four events: "subscribe" and "rating" are only
  // reported here.
  for (const char* button : {"options", "text_profile_select", "high_score", "help", "subscribe", "rating"}) Tap(button);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"on_options", "on_profile", "on_high_score", "on_help"}));
  EXPECT_EQ(TakeTokens(), (std::vector<int>{1000023, 1000024, 1000025, 1000030, 1000011, 1000013}));
  EXPECT_NE(menu->GetOptionsWindow()->GetState(), gfsIdle);
  EXPECT_NE(menu->GetProfileWindow()->GetState(), gfsIdle);
  // The profile window opened from this menu must not be cancelled while there is no profile.
  EXPECT_FALSE(dynamic_cast<cProfileMenu*>(menu->GetProfileWindow())->IsCancelAllowedWithoutProfiles());
}

// With nothing on PATH an accepted address gets as far as starting xdg-open.
TEST_F(GameMainMenuTest, AppStoreFollowsTheConfigurationAndOpensOnlyWebLinks) {
  struct sCase {
    const char* visible;
    const char* enabled;
    const char* link;
    const char* logged;
  };
  // Copied into a string because setenv may invalidate the pointer that getenv returned; the last
  // line of the test puts the value back.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent", 1);
  // "1" and "true" both switch the button on, "yes" does not. The file address is refused for its
  // scheme, while the https one passes the check and fails at starting the program.
  for (const sCase& c : {sCase{"1", "true", "file:///etc/passwd", "OpenUrl: refused"},
                         sCase{"true", "1", "https://app.example/game", "OpenUrl: could not start xdg-open"},
                         sCase{"0", "yes", "", ""}}) {
    SCOPED_TRACE(c.link);
    Build(false, false, {{"app_visible", c.visible}, {"app_enabled", c.enabled}, {"app_link", c.link}});
    cGameObject* appstore = menu->FindChild("appstore");
    EXPECT_EQ(appstore->IsVisible(), std::string(c.visible) != "0");
    EXPECT_EQ(appstore->IsEnabled(), std::string(c.enabled) != "yes");
    appstore->FireEvent("on_click");
    std::string opened;
    // Keeps the last OpenUrl line, cut to the length of the expected text. For "OpenUrl: refused"
    // that is 16 characters, so the rest of the message may change freely.
    for (const std::string& line : bench->LogLines())
      if (line.rfind("OpenUrl", 0) == 0) opened = line.substr(0, std::string(c.logged).size());
    EXPECT_EQ(opened, c.logged);
    TearDown();
  }
  setenv("PATH", path.c_str(), 1);
}

TEST_F(GameMainMenuTest, JumpAndCheatsFollowCheatMode) {
  Build();
  EXPECT_FALSE(menu->FindChildRecursive("jump")->IsVisible());
  EXPECT_FALSE(menu->FindChildRecursive("cheats")->IsVisible());
  EXPECT_EQ(menu->GetSaveSlotsWindow(), nullptr);
  // The first world has to end before Build can start another with cheat mode on.
  TearDown();
  Build(true);
  EXPECT_TRUE(menu->FindChildRecursive("cheats")->IsVisible());
  ASSERT_NE(menu->GetSaveSlotsWindow(), nullptr);
  Tap("cheats");
  EXPECT_EQ(menutest::FakeCheatManager::Calls(), std::vector<std::string>{"011"});
  // Cheat mode alone does not make "jump" appear.
  EXPECT_FALSE(menu->FindChildRecursive("jump")->IsVisible());
}

// The fixture's buttons show the atlas cells: normal #2060C0, disabled #808080.
TEST_F(GameMainMenuTest, ButtonsDrawInTheirStateColours) {
  // Build passes only the cheat mode to StartWorld, so this test makes its world and menu itself,
  // in the same order: configuration first, then the menu.
  StartWorld(false, true);
  GetApplicationConfig()->SetString("app_visible", "1");
  GetApplicationConfig()->SetString("app_enabled", "0");
  cGameMainMenu::SetSoundCheckPending(false);
  bench->CreatePlayer(u"Anna");
  menu = new cGameMainMenu();
  bench->Step();
  menu->Show();
  Run(0.5);
  // Allows 2 per channel: for a wanted 0x20, which is 32, values from 30 to 34 pass.
  const auto near = [](const testsupport::sRgb& p, int r, int g, int b) {
    return std::abs(p.r - r) <= 2 && std::abs(p.g - g) <= 2 && std::abs(p.b - b) <= 2;
  };
  const testsupport::sRgb start = bench->Pixel(bench->ScreenPointOf("start").x, bench->ScreenPointOf("start").y);
  const testsupport::sRgb appstore =
      bench->Pixel(bench->ScreenPointOf("appstore").x, bench->ScreenPointOf("appstore").y);
  EXPECT_TRUE(near(start, 0x20, 0x60, 0xC0)) << start.r << " " << start.g << " " << start.b;
  EXPECT_TRUE(near(appstore, 0x80, 0x80, 0x80)) << appstore.r << " " << appstore.g << " " << appstore.b;
}

TEST_F(GameMainMenuTest, TheScreenSizeVariantComesFirst) {
  StartWorld();
  // The resolution must be set before the menu is made, because the model is chosen during
  // construction. The child named after the size shows that the variant was taken, while the
  // menu's own name stays the same.
  TextureRepacker::Instance()->SetResolution(1024, 768);
  menu = new cGameMainMenu();
  EXPECT_NE(menu->FindChild("variant_1024x768"), nullptr);
  EXPECT_EQ(menu->GetName(), "Main Menu");
  EXPECT_EQ(menu->GetCheatWord(), u"lanterns");
}

}  // namespace
