// The about, credits and help-question windows (tests/fixtures/mainmenu:
// "about", the 2 s "credits_scene", "select_level"), the credits over the
// menu of tests/fixtures/mainmenu/no_movie as the screen manager shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <string>

#include "frontend/cFormLoaderThread.h"
#include "gui/cAboutForm.h"
#include "gui/cCreditsForm.h"
#include "gui/cMainMenuForm.h"
#include "gui/cYesNoWindow.h"
#include "foundation/TextEncoding.h"
#include "scene/cGameText.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "sound/cSoundPlayer.h"
#include "sound/cSoundSource.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Runs the about, credits and help-question windows on a bench with a game player and stepped
// sound, and checks what each does to the menu, its sounds and the player's profile. The fixture
// loads the texts and sets the edition before each test; the credits tests then call OpenMenu,
// which preloads the forms and brings the main menu to rest. The tests fire button events or
// click, run the bench for a while and look windows up by name, since a closed window is deleted
// after it has disappeared.
testsupport::sBenchOptions WindowOptions() {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions({"mainmenu/world", "mainmenu/no_movie"});
  options.steppedSound = true;
  return options;
}

// Gives "-" when the object is missing or is not a text, which keeps that case apart from a text
// that is empty.
std::string ShownText(cGameObject* form, const char* name) {
  auto* text = dynamic_cast<cGameText*>(form->FindChildRecursive(name));
  return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
}

class MenuWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("mainmenu_texts"), "pc"));
    // The flag is static and outlives a single bench, so it is set for every test instead of being
    // left to the order in which they run.
    cMainMenuForm::SetFirstShowOfRun(false);
    GetEditionFlags()->Set(1);
  }

  cGameForm* ModalTop() { return dynamic_cast<cGameForm*>(GetSceneManager()->GetModalTop()); }

  // The menu, working, with its ambience.
  cMainMenuForm* OpenMenu() {
    // Must come before the preload loop, so that the loop's own calls build the forms.
    cFormLoaderThread::SetBuildOnCallingThread(true);
    FormsManager* forms = GetFormsManager();
    forms->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<cMainMenuForm>());
    // The body is empty because the call does the work: each one advances the preload, and true
    // ends the loop.
    while (!forms->PreloadStep()) {
    }
    bench.Step();
    forms->ShowMainMenu();
    auto* menu = dynamic_cast<cMainMenuForm*>(forms->GetScreen(FormsManager::kMainMenu));
    // Callers assert on the result, since a screen of another type also ends up here as null.
    if (!menu) return nullptr;
    bench.Run(1.0);
    menu->PlayMenuSounds(false);
    return menu;
  }

  // Counts start entries only; a stop or other entry under the same name does not add to it.
  int StartsOf(const std::string& sound) const {
    return static_cast<int>(std::count_if(bench.Sounds().begin(), bench.Sounds().end(),
                                          [&](const testsupport::sSoundEntry& e) { return e.start && e.name == sound; }));
  }

  cGameBench bench{WindowOptions()};
};

TEST_F(MenuWindowsTest, TheAboutWindowShowsTheVersionAndOkClosesIt) {
  EXPECT_EQ(GetAboutVersionText(), "Version 1.0.0");
  (new cAboutForm())->Show();
  bench.Run(0.5);
  cGameForm* about = ModalTop();
  ASSERT_NE(about, nullptr);
  ASSERT_EQ(about->GetName(), "about");
  EXPECT_EQ(about->GetParent(), GetSceneManager()->GetDefaultCamera());
  EXPECT_EQ(ShownText(about, "text_version"), "Version 1.0.0");
  about->FindChildRecursive("ok")->FireEvent("on_click");
  // By this time the form has been deleted, so the pointer "about" is not used again and the
  // window is looked up by name.
  bench.Run(1.0);
  EXPECT_EQ(bench.Find("about"), nullptr) << "deleted once it has disappeared";
}

TEST_F(MenuWindowsTest, CreditsPauseTheMenuWhileTheyRollAndCloseAtTheirEnd) {
  cMainMenuForm* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  // How many of these sources, where the player still holds them, are paused.
  const auto paused = [](const std::vector<cSoundSource*>& sources) {
    size_t count = 0;
    // Walks the sources the player holds now and only compares the remembered pointers with them.
    // A remembered source that the player has dropped is therefore never dereferenced; it just
    // does not count.
    for (cSoundSource* source : GetSoundPlayer()->GetSounds())
      count += std::count(sources.begin(), sources.end(), source) && source->IsPaused();
    return count;
  };
  menu->FindChildRecursive("credits")->FireEvent("on_click");
  cGameForm* credits = ModalTop();
  ASSERT_NE(credits, nullptr);
  ASSERT_EQ(credits->GetName(), "credits_scene");
  EXPECT_EQ(ShownText(credits, "text_version"), "Version 1.0.0");
  std::vector<cSoundSource*> playing;
  // The list is rebuilt before each step, so when the loop ends it holds what was playing just
  // before the frame in which the credits started working. The limit of 60 frames keeps a window
  // that never gets there from hanging the test.
  for (int frame = 0; frame < 60 && credits->GetState() != gfsWorking; ++frame) {
    playing.clear();
    for (cSoundSource* source : GetSoundPlayer()->GetSounds())
      if (source->IsPlaying()) playing.push_back(source);
    bench.Step();
  }
  ASSERT_EQ(credits->GetState(), gfsWorking);
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(bench.LogHas("Main menu: credits"));
  // What played as they reached their working state waits under them, and
  // plays on as they start to disappear.
  ASSERT_FALSE(playing.empty());
  // Equal sizes mean that each remembered source is still held by the player and paused; a stopped
  // and dropped one would make the count smaller.
  EXPECT_EQ(paused(playing), playing.size());
  const int ambience = StartsOf("3-2-ambient");
  // The roll ends by itself after 2 s.
  const auto working = [&] {
    auto* form = dynamic_cast<cGameForm*>(bench.Find("credits_scene"));
    return form && form->GetState() == gfsWorking;
  };
  // Stepping one frame at a time stops right where the credits leave the working state, so the
  // next check sees the sounds resumed at the start of the disappearing and not at its end.
  for (int frame = 0; frame < 180 && working(); ++frame) bench.Step();
  ASSERT_FALSE(working());
  EXPECT_EQ(paused(playing), 0u);
  bench.Run(1.0);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_EQ(bench.Find("credits_scene"), nullptr);
  // One new start of the ambience is tolerated, a second is not: with 1 start counted during the
  // credits, 2 may be counted now but not 3.
  EXPECT_LE(StartsOf("3-2-ambient"), ambience + 1);
}

TEST_F(MenuWindowsTest, ACreditsClickClosesThemAndAClickWhileAppearingLeavesTheMenuAlone) {
  cMainMenuForm* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const int ambience = StartsOf("3-2-ambient");
  // Clicked away at once: never working, so nothing to undo.
  menu->FindChildRecursive("credits")->FireEvent("on_click");
  // No frame passes between opening and clicking, so the credits are still appearing. They never
  // paused anything, and closing them must not start the ambience a second time.
  bench.Click(500, 400);
  bench.Run(1.0);
  EXPECT_EQ(bench.Find("credits_scene"), nullptr);
  EXPECT_TRUE(menu->IsVisible());
  EXPECT_EQ(StartsOf("3-2-ambient"), ambience) << "the ambience stays single";

  // A second button that opens the same credits form; this time it reaches its working state
  // first, so the menu is hidden and has to come back.
  menu->FindChildRecursive("credits_ce")->FireEvent("on_click");
  bench.Run(0.5);
  ASSERT_NE(ModalTop(), nullptr);
  ASSERT_EQ(ModalTop()->GetState(), gfsWorking);
  EXPECT_FALSE(menu->IsVisible());
  bench.Click(500, 400);
  bench.Run(1.0);
  EXPECT_EQ(bench.Find("credits_scene"), nullptr);
  EXPECT_TRUE(menu->IsVisible());
}

TEST_F(MenuWindowsTest, TheHelpQuestionAnswersOnlyWhileWorking) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    cGameProfile* profile = bench.StartGamePlayer(yes ? u"Yes" : u"No");
    ASSERT_NE(profile, nullptr);
    // Tutorials start off so that switching them on is visible. Expert mode starts as the test
    // expects it to end: off for "yes", on for "no", which shows that neither answer changes it.
    profile->SetTutorialsEnabled(false);
    profile->SetExpertMode(!yes);
    auto* window = new cYesNoWindow("difficultyMenu", GetSceneManager()->GetDefaultCamera());
    window->Show();
    cGameObject* button = window->FindChildByPath(yes ? "window_profile_small/yes" : "window_profile_small/no");
    ASSERT_NE(button, nullptr);
    button->FireEvent("on_click");
    EXPECT_EQ(window->GetState(), gfsAppear) << "ignored while appearing";
    EXPECT_FALSE(profile->IsTutorialsEnabled());
    bench.Run(0.5);
    ASSERT_EQ(window->GetState(), gfsWorking);
    // The same event as before, now taken because the window is working. Both answers switch the
    // tutorials on, and the profile also keeps that as the text variable "global.show_help".
    button->FireEvent("on_click");
    EXPECT_TRUE(profile->IsTutorialsEnabled());
    EXPECT_EQ(profile->FindVariable("global.show_help"), "true");
    EXPECT_EQ(profile->IsExpertMode(), !yes);
    EXPECT_EQ(window->GetState(), gfsDisappear);
    // Disabled at once, while it is still disappearing, so the question cannot be answered twice.
    EXPECT_FALSE(window->IsEnabled());
    bench.Run(1.0);
    EXPECT_EQ(bench.Find("difficultyMenu"), nullptr);
  }
}

}  // namespace
