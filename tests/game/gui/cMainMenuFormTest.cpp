// The game's main menu over the engine's (tests/fixtures/mainmenu: "full"
// has every button, the box, the clips and the intro's "movie";
// "start_only" lacks "start_se"; "no_movie" lacks the movie), built and shown
// by the screen manager as the game does, with the options window of
// tests/fixtures/gui/world.
#include "gui/cMainMenuForm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "devtools/CheatMode.h"
#include "foundation/TextEncoding.h"
#include "frontend/BrenvoMoreGames.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cFormLoaderThread.h"
#include "frontend/cMessageBoxOk.h"
#include "game/shell/ScreenTestSupport.h"
#include "gui/MainMenuExtras.h"
#include "gui/cGameModeOptions.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameEditBox.h"
#include "scene/cGameText.h"
#include "scene/cSceneManager.h"
#include "shell/FormsManager.h"
#include "shell/cEditionFlags.h"
#include "shell/cGameProfile.h"
#include "shell/cHighScoresForm.h"
#include "sound/cSoundPlayer.h"
#include "support/TestFolders.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Builds the game's main menu through the forms manager and checks its buttons, game start, cheat
// words, messages, intro, windows and sounds. SetUp starts the bench, loads the texts, turns the
// intro off and chooses the edition; Build then preloads the screens, and Open also shows the menu
// and steps until it works. Outcomes are read from visible objects, playing clips, the bench's
// sound entries and log, and profile variables. The edition and the first-show flag live outside
// the menu, so a test that needs other values sets them after SetUp.
testsupport::sBenchOptions MenuOptions(const char* variant) {
  testsupport::sBenchOptions options = testsupport::GamePlayerOptions({"gui/world", "mainmenu/world"});
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/mainmenu/" + variant);
  options.movieWorker = false;
  options.steppedSound = true;
  return options;
}

// Looks at the object's own flag only, not at its parents, and a name that isn't found counts as
// hidden. Expecting false therefore also passes for an object the scene lacks.
bool Shown(cGameObject* menu, const char* name) {
  cGameObject* object = menu->FindChildRecursive(name);
  return object && object->IsVisible();
}

// Gives "-" when there is no window or the part is not a text, which keeps those cases apart from
// a text that is empty.
std::string OkWindowText(const char* part) {
  cMessageWindow* ok = GetMessageWindows().ok;
  auto* text = ok ? dynamic_cast<cGameText*>(ok->Part(part)) : nullptr;
  return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
}

// The base of the menu tests. A derived class picks a scene variant by name or hands over complete
// options; the bench is constructed with them but starts in SetUp. The menu pointer stays null
// until Build or Open has run, and the helpers that search it rely on that call.
class MainMenuFormTest : public ::testing::Test {
 protected:
  explicit MainMenuFormTest(const char* variant = "full") : bench(MenuOptions(variant)) {}
  explicit MainMenuFormTest(testsupport::sBenchOptions options) : bench(std::move(options)) {}

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    ASSERT_TRUE(GetTextManager()->Load(cXmlResourceRef("mainmenu_texts"), "pc"));
    cMainMenuForm::SetFirstShowOfRun(false);
    cGameMainMenu::SetOptionsCreator(MakeFormCreator<cGameModeOptions>());
    GetEditionFlags()->Set(1);
  }

  // The menu as the screen manager builds it (not shown).
  cMainMenuForm* Build() {
    // With the forms built on this thread, the loop below can drive the preload to its end by
    // itself. It has to be set before the first PreloadStep.
    cFormLoaderThread::SetBuildOnCallingThread(true);
    FormsManager* forms = GetFormsManager();
    forms->SetScreenCreator(FormsManager::kMainMenu, MakeFormCreator<cMainMenuForm>());
    while (!forms->PreloadStep()) {
    }
    bench.Step();
    // The cast gives null if the screen is missing or of another type, so tests assert on the
    // result before they use the menu.
    menu = dynamic_cast<cMainMenuForm*>(forms->GetScreen(FormsManager::kMainMenu));
    return menu;
  }

  // Built, shown and run until it works.
  cMainMenuForm* Open() {
    // A menu from an earlier Build is reused, so a test may call Build, change something and then
    // call Open.
    if (!menu && !Build()) return nullptr;
    GetFormsManager()->ShowMainMenu();
    // The cap keeps a menu that never reaches gfsWorking from hanging the test. The menu is
    // returned even then, so a non-null result doesn't prove that it works.
    for (int frame = 0; frame < 300 && menu->GetState() != gfsWorking; ++frame) bench.Step();
    return menu;
  }

  // Sends a real pointer click to the object's place on the screen, so whatever covers the button
  // can take it. The menu must be built and the name must exist.
  void Click(const char* name) { bench.Click(bench.ScreenPointOf(menu->FindChildRecursive(name))); }

  // Counts start entries since the bench began recording, not the sounds playing now; a sound that
  // was started, stopped and started again counts 2.
  int StartsOf(const std::string& sound) const {
    return static_cast<int>(std::count_if(bench.Sounds().begin(), bench.Sounds().end(),
                                          [&](const testsupport::sSoundEntry& e) { return e.start && e.name == sound; }));
  }
  // One stop entry at any time is enough, so this doesn't tell whether the sound was started again
  // afterwards.
  bool Stopped(const std::string& sound) const {
    return std::any_of(bench.Sounds().begin(), bench.Sounds().end(),
                       [&](const testsupport::sSoundEntry& e) { return !e.start && e.name == sound; });
  }

  // Declared before the menu pointer, which is only a borrowed view of a form kept by the forms
  // manager.
  cGameBench bench;
  cMainMenuForm* menu = nullptr;
};

class MainMenuStartOnlyTest : public MainMenuFormTest {
 protected:
  MainMenuStartOnlyTest() : MainMenuFormTest("start_only") {}
};

class MainMenuNoMovieTest : public MainMenuFormTest {
 protected:
  MainMenuNoMovieTest() : MainMenuFormTest("no_movie") {}
};

TEST_F(MainMenuFormTest, TheButtonsFollowTheEditionAndTheChapterMode) {
  // Replaces the edition that SetUp chose, before the menu is built.
  GetEditionFlags()->Set(0);
  ASSERT_NE(Build(), nullptr);
  menu->UpdateChapterButtons(false);
  EXPECT_TRUE(Shown(menu, "start"));
  EXPECT_TRUE(Shown(menu, "parent_button"));
  for (const char* hidden : {"start_se", "start_ce", "strategy", "ce", "parent_button_ce", "click_box"})
    EXPECT_FALSE(Shown(menu, hidden)) << "standard edition: " << hidden;

  // The edition changes on the menu already built: UpdateChapterButtons reads the flag again, so
  // no rebuild is needed.
  GetEditionFlags()->Set(1);
  menu->UpdateChapterButtons(false);
  EXPECT_TRUE(Shown(menu, "start_se")) << "no player";
  EXPECT_FALSE(Shown(menu, "start_ce"));
  EXPECT_FALSE(Shown(menu, "start"));
  EXPECT_TRUE(Shown(menu, "extra_content_1"));
  EXPECT_FALSE(Shown(menu, "extra_content_2"));
  EXPECT_TRUE(Shown(menu, "strategy"));
  EXPECT_TRUE(Shown(menu, "parent_button_ce"));
  EXPECT_FALSE(Shown(menu, "click_box")) << "no player";

  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  menu->UpdateChapterButtons(false);
  EXPECT_TRUE(Shown(menu, "start_se")) << "main story player";
  EXPECT_FALSE(Shown(menu, "click_box")) << "main story not finished";
  profile->GetVariable("global.game_finished") = "true";
  // Finishing the story affects only the box here, and refreshing the promotion buttons is enough
  // to bring it up.
  menu->RefreshPromoButtons(false);
  EXPECT_TRUE(Shown(menu, "click_box")) << "main story finished";

  // The argument does more than choose buttons: it also puts the current profile into the bonus
  // chapter's mode, as the next line checks.
  menu->UpdateChapterButtons(true);
  EXPECT_TRUE(profile->IsCeMode());
  EXPECT_TRUE(Shown(menu, "start_ce"));
  EXPECT_FALSE(Shown(menu, "start_se"));
  EXPECT_TRUE(Shown(menu, "extra_content_2"));
  EXPECT_FALSE(Shown(menu, "extra_content_1"));
  EXPECT_TRUE(Shown(menu, "click_box"));
}

// The demo's own menu scene (data/demo).
class DemoMainMenuTest : public MainMenuFormTest {
 protected:
  // Points the bench at the demo's own folder and adds no menu fixture, so the button names below
  // are looked up in the demo's scene.
  static testsupport::sBenchOptions DemoOptions() {
    testsupport::sBenchOptions options = testsupport::GamePlayerOptions();
    options.folder = MV_DEMO_SOURCE_DIR;
    options.movieWorker = false;
    return options;
  }
  DemoMainMenuTest() : MainMenuFormTest(DemoOptions()) {}
  // Replaces the base SetUp and leaves out its menu texts and its edition, so the test has to set
  // the edition itself before Build.
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    cMainMenuForm::SetFirstShowOfRun(false);
    cGameMainMenu::SetOptionsCreator(MakeFormCreator<cGameModeOptions>());
  }
  // Visible together with every ancestor up to the menu.
  bool Seen(const char* name) const {
    const cGameObject* object = menu->FindChildRecursive(name);
    for (; object && object != menu; object = object->GetParent())
      if (!object->IsVisible()) return false;
    // The walk ends at the menu when each object on the way is visible. An unknown name starts as
    // null and gives false. The menu's own flag is not looked at, which matters because Build
    // doesn't show it.
    return object == menu;
  }
};

// The demo is the collector's edition: its frame, options, quit, guide and
// mark stand in both chapters, the main story's "start" and the bonus
// chapter's "start_ce" take turns; a standard build shows its own frame and
// none of the edition's buttons.
TEST_F(DemoMainMenuTest, TheCollectorsEditionButtonsStandInBothChapters) {
  GetEditionFlags()->Set(1);
  ASSERT_NE(Build(), nullptr);
  ASSERT_NE(bench.StartGamePlayer(), nullptr);
  // Both chapters are shown in turn on one menu, so the second pass also proves that the buttons
  // of the first are taken away.
  for (const bool ceMode : {false, true}) {
    menu->UpdateChapterButtons(ceMode);
    for (const char* shown : {"parent_button_ce", "options_ce", "quit_ce", "strategy", "ce", "credits", "high_score"})
      EXPECT_TRUE(Seen(shown)) << shown << (ceMode ? " (CE mode)" : "");
    EXPECT_FALSE(Seen("parent_button")) << ceMode;
    EXPECT_EQ(Seen("start"), !ceMode);
    EXPECT_EQ(Seen("start_ce"), ceMode);
    EXPECT_EQ(Seen("extra_content_1"), !ceMode);
    EXPECT_EQ(Seen("extra_content_2"), ceMode);
  }

  GetEditionFlags()->Set(0);
  menu->UpdateChapterButtons(false);
  EXPECT_TRUE(Seen("parent_button"));
  EXPECT_TRUE(Seen("start"));
  for (const char* hidden : {"parent_button_ce", "strategy", "ce", "start_ce"})
    EXPECT_FALSE(Seen(hidden)) << "standard edition: " << hidden;
}

TEST_F(MainMenuStartOnlyTest, WithoutStartSeTheStartButtonPlaysItsPart) {
  ASSERT_NE(Build(), nullptr);
  menu->UpdateChapterButtons(false);
  EXPECT_TRUE(Shown(menu, "start"));
  EXPECT_FALSE(Shown(menu, "start_ce"));
  ASSERT_NE(bench.StartGamePlayer(), nullptr);
  menu->UpdateChapterButtons(true);
  EXPECT_FALSE(Shown(menu, "start"));
  EXPECT_TRUE(Shown(menu, "start_ce"));
}

TEST_F(MainMenuFormTest, TheBoxOpensInFrontOfThePlayerOnceAndThenStandsOpen) {
  ASSERT_NE(Build(), nullptr);
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  menu->UpdateChapterButtons(true);
  EXPECT_TRUE(IsAnimationPlaying(menu, "open_box"));
  // The mark is already stored when the clip starts, not when it ends, so leaving the menu halfway
  // would not play it again.
  EXPECT_EQ(profile->FindVariable("global.extra_content_unlocked_anim_played"), "true");
  bench.Run(1.0);
  StopAnimation(menu, "open_box");
  // Stopped and rewound by hand, so that the full progress checked below can only come from the
  // second UpdateChapterButtons.
  SetAnimationProgress(menu, "open_box", 0.0f);
  menu->UpdateChapterButtons(true);
  EXPECT_FALSE(IsAnimationPlaying(menu, "open_box")) << "shown open at once";
  EXPECT_FLOAT_EQ(GetAnimationProgress(menu, "open_box"), 1.0f);
}

TEST_F(MainMenuFormTest, AFinishedChapterStartsANewGameInTheBonusChapterKeepingTheFlags) {
  ASSERT_NE(Build(), nullptr);
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  profile->GetVariable("global.game_finished") = "true";
  profile->GetVariable("global.ce_mode") = "true";
  // A variable with no meaning to the menu: if it is gone afterwards, the profile has really been
  // reset and not just relabelled.
  profile->GetVariable("global.marker") = "old game";
  profile->SetResetPending(true);
  // With a reset pending, this call starts the new game. The chapter mode and the finished flag
  // survive it, the marker doesn't, and the pending flag is cleared.
  menu->UpdateChapterButtons(true);
  EXPECT_TRUE(profile->IsCeMode());
  EXPECT_TRUE(profile->IsGameFinished());
  EXPECT_FALSE(profile->IsResetPending());
  EXPECT_EQ(profile->FindVariable("global.marker"), "") << "a new game";
  EXPECT_EQ(profile->FindVariable("global.extra_content_unlocked_anim_played"), "true")
      << "the box opened in the new game";

  // The standard edition starts the main story again.
  GetEditionFlags()->Set(0);
  profile->GetVariable("global.marker") = "old game";
  // Has to be set again, because the first restart used it up.
  profile->SetResetPending(true);
  menu->UpdateChapterButtons(false);
  // Here the mode is not carried over: the profile was in the bonus chapter and comes out in the
  // main story.
  EXPECT_FALSE(profile->IsCeMode());
  EXPECT_EQ(profile->FindVariable("global.marker"), "");
}

// The player's location, else "startup.txt" of the working folder, else the
// chapter's first location.
TEST_F(MainMenuFormTest, StartingGoesToThePlayersLocationOrTheChaptersFirst) {
  const std::string folder = testfolders::MakeProcessFolder("menu_start");
  // "startup.txt" is looked up in the working folder, so the test moves to a folder of its own,
  // where only its own cases put that file.
  ASSERT_EQ(chdir(folder.c_str()), 0);
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(bench.StartManager(), nullptr);
  // Without music playing now, the check at the end that it has stopped would prove nothing.
  ASSERT_TRUE(GetSoundPlayer()->IsMusicPlaying()) << "\"main_menu_track\"";
  // One row for each way of finding the start. An empty stored string leaves the new player
  // without a location, and nullopt means that no file is written. P1 has both a stored location
  // and a file, which shows that the stored one wins.
  struct sCase {
    const char* player;
    const char* stored;
    std::optional<std::string> file;
    bool ceMode;
    const char* expected;
  };
  const sCase cases[] = {
      {"P1", "demo_x", std::string("room\n"), false, "demo_x"},
      {"P2", "", std::string("room\n"), false, "room"},
      {"P3", "", std::nullopt, false, "location_1_1"},
      {"P4", "", std::nullopt, true, "ce_location_1_1"},
  };
  for (const sCase& c : cases) {
    // Removes the file of the previous row; otherwise P3 would start in "room" like P2 instead of
    // at the chapter's first location.
    std::remove("startup.txt");
    if (c.file) std::ofstream("startup.txt", std::ios::binary) << *c.file;
    const std::string name = c.player;
    // Copying the name character by character into UTF-16 is correct because the names are plain
    // ASCII.
    ASSERT_NE(bench.CreatePlayer(std::u16string(name.begin(), name.end())), nullptr);
    cGameProfile* player = GetCurrentGameProfile();
    if (*c.stored) player->SetCurrentLocation(c.stored);
    player->GetVariable("global.ce_mode") = c.ceMode ? "true" : "false";
    // Called directly instead of by a click, so that the rows can follow one another on the same
    // open menu.
    menu->OnGame(menu);
    EXPECT_EQ(player->GetCurrentLocation(), c.expected) << name;
  }
  EXPECT_TRUE(Stopped("3-2-ambient"));
  EXPECT_TRUE(Stopped("3-1-rain"));
  EXPECT_FALSE(GetSoundPlayer()->IsMusicPlaying()) << "the music stops at once";
}

TEST_F(MainMenuFormTest, StartPlaysTheStartSequenceThenEntersTheGame) {
  ASSERT_NE(bench.StartGamePlayer(), nullptr);
  ASSERT_NE(Open(), nullptr);
  ASSERT_TRUE(Shown(menu, "start_se"));
  Click("start_se");
  bench.Step();
  EXPECT_TRUE(IsAnimationPlaying(menu, "game_start"));
  EXPECT_EQ(StartsOf("start_game"), 1);
  // Long enough for the "game_start" clip to finish; the log line and the switch of screens are
  // expected after it. The new player has no stored location, hence the chapter's first one.
  bench.Run(0.6);
  EXPECT_TRUE(bench.LogHas("Main menu: starting \"location_1_1\""));
  EXPECT_TRUE(GetFormsManager()->IsSwitching());
}

TEST_F(MainMenuFormTest, ChapterWordsNeedAPlayerAndFinishTheirChapter) {
  ASSERT_NE(Open(), nullptr);
  cGameEditBox* console = menu->GetConsole();
  // Hides any earlier box first, so that a box seen afterwards belongs to this word, then hands
  // the text straight to the handler without typing it.
  auto enter = [&](const char* word) {
    HideMessageBoxes();
    SetStringPropertyFromCString(console, "text", word);
    menu->OnCheatWord(console);
  };
  enter("tudorsak");
  EXPECT_FALSE(IsMessageBoxVisible()) << "no player";
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  for (const char* word : {"tudorsak", "xtudorsak"}) {
    // Clears the flags set by the previous word; without it the second round could pass on what
    // the first left behind. The second word shows that extra characters in front don't spoil a
    // match.
    profile->Reset(false);
    enter(word);
    EXPECT_TRUE(profile->IsCeMode()) << word;
    EXPECT_TRUE(profile->IsGameFinished()) << word;
    EXPECT_FALSE(profile->IsCeFinished()) << word;
    EXPECT_EQ(OkWindowText("text_title") + "|" + OkWindowText("text_window"), "Cheat|SE Chapter finished!") << word;
  }
  enter("hurlbotex");
  EXPECT_TRUE(profile->IsCeFinished());
  EXPECT_EQ(OkWindowText("text_window"), "CE Chapter finished!");
  // Further misses are counted from here, so the checks don't depend on how many words were
  // rejected before.
  const int misses = bench.LogCount("Cheat word rejected");
  enter("lanterns");
  EXPECT_EQ(bench.LogCount("Cheat word rejected"), misses + 1) << "the engine's word is not the game's";
  // Accepted, so the number of misses has to stay where the previous word left it.
  enter("pomvel");
  EXPECT_EQ(bench.LogCount("Cheat word rejected"), misses + 1) << "the game's cheat word";
  for (const std::string& line : bench.LogLines())
    EXPECT_EQ(line.find("lanterns"), std::string::npos) << "a miss is logged without its text";
  EXPECT_TRUE(bench.LogHas("Cheat word rejected"));
}

TEST_F(MainMenuFormTest, TheChapterEndMessagesShowOncePerPlayerAndNotOverAnotherWindow) {
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(Open(), nullptr);
  bench.Step();
  EXPECT_FALSE(IsMessageBoxVisible()) << "main story";
  // Opened before the mode changes, so that the end message becomes due while another window is
  // up.
  ShowMessageOk(u"Other", u"window");
  profile->GetVariable("global.ce_mode") = "true";
  bench.Step();
  EXPECT_EQ(OkWindowText("text_title"), "Other") << "not over another window";
  // The message counts as shown only once it really appears. A blocked one leaves the variable
  // empty and comes up after the other window is hidden.
  EXPECT_EQ(profile->FindVariable("global.se_end_message_shown"), "");
  HideMessageBoxes();
  bench.Run(0.5);
  EXPECT_EQ(OkWindowText("text_window"), "The bonus chapter is open.");
  EXPECT_EQ(profile->FindVariable("global.se_end_message_shown"), "1");
  HideMessageBoxes();
  bench.Run(0.5);
  EXPECT_FALSE(IsMessageBoxVisible()) << "once";
  // The second chapter's message has its own variable, so the first message having been shown
  // doesn't hold it back.
  profile->GetVariable("global.ce_finished") = "true";
  bench.Run(0.5);
  EXPECT_EQ(OkWindowText("text_window"), "You finished the bonus chapter.");
  EXPECT_EQ(profile->FindVariable("global.ce_end_message_shown"), "1");
  HideMessageBoxes();
  bench.Run(0.5);
  EXPECT_FALSE(IsMessageBoxVisible());
}

TEST_F(MainMenuFormTest, TheFirstShowPlaysTheIntroWhichAClickSkipsOnlyAfterItsFirstFrame) {
  screentest::RecordingConnector connector;
  // The connector is a local object registered by pointer, so it is taken out again further down,
  // before the test's scope ends.
  SetAutoPlayerConnector(&connector);
  ASSERT_NE(bench.StartGamePlayer(), nullptr);
  // Turns the intro back on after SetUp switched it off; it has to happen before the menu is
  // shown.
  cMainMenuForm::SetFirstShowOfRun(true);
  ASSERT_NE(Build(), nullptr);
  cGameObject* movie = menu->GetMovie();
  ASSERT_NE(movie, nullptr);
  cSoundRef splash;
  splash.SetByName("splash_screen_sounds");
  // Started here so that showing the menu has a splash sound to stop.
  GetSoundPlayer()->PlaySound(splash, true, 0.0f, 1.0f);
  GetFormsManager()->ShowMainMenu();
  EXPECT_TRUE(menu->IsIntroPlaying());
  EXPECT_TRUE(movie->IsVisible());
  EXPECT_TRUE(Stopped("splash_screen_sounds"));
  // While the movie plays, it and the console are the only children allowed to be visible.
  for (cGameObject* child : menu->GetChildren())
    if (child != movie && child->GetName() != "console") EXPECT_FALSE(child->IsVisible()) << child->GetName();
  EXPECT_TRUE(IsAnimationPlaying(movie, "movie_play")) << "\"main_menu_intro\" plays";

  bench.Press();
  bench.Step();
  bench.Release();
  bench.Step();
  EXPECT_TRUE(menu->IsIntroPlaying()) << "a press in the first frame does not skip";
  // Moves well past the first frame, so the same press that was ignored above now skips the intro.
  bench.Run(0.2);
  bench.Press();
  bench.Step();
  bench.Release();
  bench.Step();
  EXPECT_FALSE(menu->IsIntroPlaying());
  EXPECT_TRUE(Shown(menu, "options"));
  EXPECT_FALSE(Shown(menu, "jump")) << "what the engine menu hid stays hidden";
  EXPECT_FALSE(cMainMenuForm::IsFirstShowOfRun());
  cGameObject* start = menu->FindChildRecursive("start_ce");
  // The bounds are refreshed before they are read, since the centre must match the position that
  // was sent.
  start->GetTransform().UpdateWorldBounds();
  const cVector3 centre = start->GetTransform().m_worldBounds.Center();
  // Both coordinates are cut to whole numbers, not rounded: 512.9 would be sent as 512.
  const std::string hint =
      "hint " + std::to_string(static_cast<int>(centre.x)) + " " + std::to_string(static_cast<int>(centre.y));
  EXPECT_NE(std::find(connector.sent.begin(), connector.sent.end(), hint), connector.sent.end())
      << "the test driver hears where the bonus chapter starts";

  // "firstrun" holds the appearance, then the movie fades in 0.5 s.
  EXPECT_TRUE(IsAnimationPlaying(menu, "firstrun"));
  EXPECT_EQ(menu->GetState(), gfsAppear);
  while (IsAnimationPlaying(menu, "firstrun")) bench.Step();
  // The clip has ended but the movie is still fading, so the menu is not working yet.
  EXPECT_EQ(menu->GetState(), gfsAppear);
  // Half of the 0.5 s fade gives an alpha near 0.5; with the next 0.3 s the total is 0.55 s, past
  // its end, and the movie is hidden.
  bench.Run(0.25);
  EXPECT_NEAR(movie->GetTransform().GetAlpha(), 0.5f, 0.05f);
  EXPECT_TRUE(movie->IsVisible());
  bench.Run(0.3);
  EXPECT_FALSE(movie->IsVisible());
  bench.Run(0.5);
  EXPECT_EQ(menu->GetState(), gfsWorking);
  SetAutoPlayerConnector(nullptr);

  // No intro on the way back from a game.
  menu->Hide();
  // Gives the menu time to disappear before it is shown a second time in the same run.
  bench.Run(0.5);
  menu->Show();
  EXPECT_FALSE(menu->IsIntroPlaying());
  EXPECT_FALSE(menu->IsMovieFading()) << "no fade of the hidden movie";
}

TEST_F(MainMenuFormTest, WithoutAPlayerTheIntroRunsToItsEnd) {
  cMainMenuForm::SetFirstShowOfRun(true);
  ASSERT_NE(Build(), nullptr);
  GetFormsManager()->ShowMainMenu();
  bench.Step();
  // Gets past the first frame, in which presses are ignored anyway, so that the missing player is
  // what keeps the click from skipping.
  bench.Run(0.3);
  bench.Click(500, 400);
  bench.Step();
  EXPECT_TRUE(menu->IsIntroPlaying()) << "no player: no skip";
  bench.Run(1.0);
  EXPECT_FALSE(menu->IsIntroPlaying());
}

TEST_F(MainMenuNoMovieTest, WithoutAMovieTheFirstShowGoesStraightToTheMenu) {
  cMainMenuForm::SetFirstShowOfRun(true);
  ASSERT_NE(Build(), nullptr);
  GetFormsManager()->ShowMainMenu();
  EXPECT_FALSE(menu->IsIntroPlaying());
  EXPECT_TRUE(IsAnimationPlaying(menu, "firstrun"));
  // The first show counts as used up even though there was no movie to play.
  EXPECT_FALSE(cMainMenuForm::IsFirstShowOfRun());
}

TEST_F(MainMenuFormTest, OptionsShowTheOneDifficultyWindowWithItsLinesHidden) {
  ASSERT_NE(Open(), nullptr);
  // The window is there before any click, so the buttons show an existing one and don't create it.
  auto* window = dynamic_cast<cGameModeOptions*>(menu->GetOptionsWindow());
  ASSERT_NE(window, nullptr);
  Click("options_ce");
  bench.Step();
  EXPECT_TRUE(window->IsShowing());
  cGameObject* lines = window->FindChildRecursive("lines");
  EXPECT_FLOAT_EQ(GetAnimationProgress(lines, "hide_lines"), 1.0f);
  EXPECT_EQ(GetMainMenuExtras()->GetWindow(), window);
  window->Hide();
  // Lets the window finish hiding, so that the click on the other button reaches the menu.
  bench.Run(1.0);
  Click("options");
  bench.Step();
  EXPECT_EQ(menu->GetOptionsWindow(), window) << "one window";
  EXPECT_TRUE(window->IsShowing());
}

TEST_F(MainMenuFormTest, TheMenuSoundsStartOnceAndStop) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(StartsOf("main_menu_track"), 1);
  // The argument says whether to stop: false starts the sounds, true ends them. Sounds that
  // already play are left alone, so repeated calls leave one start each.
  menu->PlayMenuSounds(false);
  menu->PlayMenuSounds(false);
  EXPECT_EQ(StartsOf("3-2-ambient"), 1) << "not doubled";
  EXPECT_EQ(StartsOf("3-1-rain"), 1);
  menu->PlayMenuSounds(true);
  EXPECT_TRUE(Stopped("3-2-ambient"));
  EXPECT_TRUE(Stopped("3-1-rain"));
}

// The edition's guide and quit and the promotion's button each answer one
// click (the bench builds no guide screen: asking for it is logged; the
// more-games window is built at once).
TEST_F(MainMenuFormTest, TheGuideMoreGamesAndEditionQuitButtonsAnswerOneClick) {
  ASSERT_NE(Open(), nullptr);
  Click("strategy");
  bench.Step();
  EXPECT_EQ(bench.LogCount("Screens: screen 4 cannot be built"), 1);
  Click("quit_ce");
  bench.Step();
  EXPECT_EQ(bench.LogCount("Main menu: quit asked"), 1);
  // Puts away the question raised by the quit button, so that it doesn't stand in the way of the
  // next click.
  HideMessageBoxes();
  bench.Run(0.5);
  // The promotion's button stands only with a promotion, which the bench
  // lacks.
  menu->FindChildRecursive("more_games")->SetVisible(true);
  Click("more_games");
  bench.Step();
  const cFormSlot& moreGames = GetBrenvoMoreGames()->GetSlot();
  // Accepts a window that is still loading as well as a finished one, since the click only has to
  // ask for it.
  EXPECT_TRUE(moreGames.IsLoading() || moreGames.GetForm());
}

TEST_F(MainMenuFormTest, HighScoresOpenFromTheirButton) {
  ASSERT_NE(Open(), nullptr);
  // The window already exists, hidden, before its button is clicked.
  ASSERT_NE(menu->GetHighScores(), nullptr);
  Click("high_score");
  bench.Step();
  EXPECT_TRUE(menu->GetHighScores()->IsShowing());
}

}  // namespace
