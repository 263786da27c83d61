// The diary over a running game (the real panel, the other members doubles,
// tests/fixtures/diary): opening and closing with the panel, the journal's
// spreads and pages, the remembered tab, the locked map and its comment,
// input around the book, and a paused minigame.

#include "gui/cDiary.h"

#include "game/gamepanel/PanelTestSupport.h"
#include "gui/cActivateObject.h"
#include "gui/cJournalBook.h"
#include "gui/cTextPage.h"
#include "gui/cLocationsMap.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cTextComponent.h"

namespace {

class DiaryTest : public paneltest::PanelTest {
 protected:
  // Static because it is called while the base class is being constructed, before any member of
  // this fixture exists.
  static testsupport::sBenchOptions DiaryOptions() {
    testsupport::sBenchOptions options = PanelOptions("full");
    options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/diary");
    return options;
  }

  DiaryTest() : PanelTest(DiaryOptions()) {}

  void SetUp() override {
    PanelTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the setup would go on over a bench that did not start.
    if (HasFatalFailure()) return;
    InstallDiaryCreator();
  }

  void TearDown() override {
    // The inventory a test hands to the panel is a local of the test body and is gone by now. The
    // panel must drop the pointer before the base teardown touches it.
    if (FindGamePanel()) FindGamePanel()->SetActiveInventory(nullptr);
    PanelTest::TearDown();
  }

  // Into the game at the location, with the diary attached.
  cDiary* EnterWithDiary(const std::string& location = "study") {
    // Gives null when the location cannot be entered or when the game's diary is not a cDiary, so
    // callers assert on the result before going on.
    if (!Enter(location)) return nullptr;
    bench.Step();
    diary = dynamic_cast<cDiary*>(game->GetDiary());
    return diary;
  }

  // After 0.3 s the appearing fade is over and the diary is in gfsWorking, ready for clicks.
  void Open() {
    diary->Show();
    bench.Run(0.3);
  }

  void Close() {
    diary->Hide();
    bench.Run(0.3);
  }

  // Replaces the pages in the profile: a count of 5 gives "page1" to "page5". The tests call it
  // before Open, so the journal finds them when it opens.
  void SetJournalPages(size_t count) {
    std::vector<std::string>& pages = profile->GetJournalPages();
    pages.clear();
    for (size_t i = 1; i <= count; ++i) pages.push_back("page" + std::to_string(i));
  }

  void ClickOn(const std::string& name) {
    bench.Click(bench.ScreenPointOf(name));
    bench.Step();
  }

  static std::u16string ShownText(cGameObject* object) {
    auto* text = object ? dynamic_cast<cTextComponent*>(object->GetComponent()) : nullptr;
    // The marker keeps a missing object or one without a text component apart from a text that is
    // present but empty.
    return text ? text->GetText() : u"(none)";
  }

  cGameObject* House() { return FindGamePanel()->FindChildRecursive("house"); }
  cJournalBook* Journal() { return diary->GetJournal(); }

  // Set by EnterWithDiary. Open, Close and Journal use it without a check, so a test has to enter
  // first.
  cDiary* diary = nullptr;
};

TEST_F(DiaryTest, ThePanelsDiaryButtonOpensItAndClosingBringsThePanelBack) {
  // Set to "true" beforehand, so that the "false" read after opening proves a change.
  Var("gpanel.panel_visible") = "true";
  ASSERT_NE(EnterWithDiary(), nullptr);
  paneltest::CountingInventory inventory;
  FindGamePanel()->SetActiveInventory(&inventory);
  // The panel's "diary" button: x -150..-50, y -340..-290.
  bench.Click(412, 699);
  // The click went to the middle of the button. From the screen centre, x is 512 - 100 = 412, and
  // y, which points up in the scene, is 384 + 315 = 699.
  bench.Step();
  ASSERT_EQ(diary->GetState(), gfsAppear);
  EXPECT_TRUE(bench.LogHas("Diary started"));
  EXPECT_TRUE(diary->IsOpen());
  EXPECT_TRUE(profile->IsDiaryOpen());
  EXPECT_EQ(Var("gpanel.panel_visible"), "false");
  // While the book is open the panel's other buttons are withdrawn, here seen on "house"; closing
  // gives them back.
  EXPECT_EQ(GetStringProperty(House(), "click_enable"), "false");
  EXPECT_EQ(SoundStarts("paper"), 1);
  // Opening cancels whatever the active inventory was doing, exactly once.
  EXPECT_EQ(inventory.cancels, 1);
  EXPECT_EQ(Var("global.diary_was_opened"), "true");
  EXPECT_TRUE(diary->ClosesWithLocation());
  bench.Run(0.3);
  EXPECT_EQ(diary->GetState(), gfsWorking);
  EXPECT_TRUE(game->IsInputBlocked());

  diary->Hide();
  EXPECT_TRUE(diary->IsOpen()) << "the first disappearing frame still counts as open";
  // Hide just changes the state. The closing work, such as the log line, the profile flag and the
  // panel's buttons, is checked after the step that follows.
  bench.Step();
  EXPECT_FALSE(diary->IsOpen());
  EXPECT_TRUE(bench.LogHas("Diary closed"));
  EXPECT_FALSE(profile->IsDiaryOpen());
  EXPECT_TRUE(IsClickEnabled(House()));
  EXPECT_EQ(Var("pellacorn.__diary_was_visible"), "0");
  EXPECT_EQ(SoundStarts("paper"), 2);
}

// The same opening and closing as in "study", but at "pellacorn" the close must not make "house"
// clickable again.
TEST_F(DiaryTest, InTheDollHouseTheButtonsStayWithdrawn) {
  ASSERT_NE(EnterWithDiary("pellacorn"), nullptr);
  Open();
  Close();
  EXPECT_FALSE(IsClickEnabled(House()));
}

TEST_F(DiaryTest, TheFirstOpeningShowsSpreadZeroLaterOnesTheNewest) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  SetJournalPages(5);
  Open();
  // Five pages exist, yet the very first opening starts at the front of the book.
  EXPECT_EQ(Journal()->GetSpread(), 0);
  EXPECT_FALSE(Journal()->FindChild("prev")->IsEnabled());
  EXPECT_TRUE(Journal()->FindChild("next")->IsEnabled());
  Close();

  Open();
  // Two pages to a spread: 1 and 2, 3 and 4, then 5 alone. The newest spread is therefore index 2,
  // and there is nothing to turn to after it.
  ASSERT_EQ(Journal()->GetSpreads().size(), 3u) << "five pages, three spreads";
  EXPECT_EQ(Journal()->GetSpread(), 2);
  EXPECT_FALSE(Journal()->FindChild("next")->IsEnabled());
  const JournalSpread& last = Journal()->GetSpreads()[2];
  ASSERT_NE(last.page[0], nullptr);
  EXPECT_NE(last.page[0]->FindChild("marker5"), nullptr);
  EXPECT_EQ(last.page[1], nullptr) << "only the left page exists";
  // The numbers come from the spread and not from the pages present: index 2 gives 5 and 6 even
  // though there is no sixth page, and the scroll shows 2 + 1 = 3.
  EXPECT_EQ(ShownText(Journal()->FindChildRecursive("pagenum_left")), u"5");
  EXPECT_EQ(ShownText(Journal()->FindChildRecursive("pagenum_right")), u"6");
  EXPECT_EQ(ShownText(Journal()->FindChildByPath("scroll/page")), u"3");
}

// An empty journal still stands at spread 0; neither arrow may lead anywhere.
TEST_F(DiaryTest, WithoutPagesTheJournalOpensWithBothArrowsOff) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  EXPECT_EQ(Journal()->GetSpread(), 0);
  EXPECT_FALSE(Journal()->FindChild("prev")->IsEnabled());
  EXPECT_FALSE(Journal()->FindChild("next")->IsEnabled());
}

TEST_F(DiaryTest, APageTurnIgnoresPressesWhileItFadesAndHideDropsPagesOffScreen) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  SetJournalPages(5);
  Open();
  ClickOn("next");
  EXPECT_EQ(Journal()->GetSpread(), 1);
  // Pressed again before the fade has run out. The press is dropped, not stored, and makes no
  // second sound.
  ClickOn("next");
  EXPECT_EQ(Journal()->GetSpread(), 1) << "the turn still fades";
  EXPECT_EQ(SoundStarts("paper06"), 1);
  bench.Run(0.3);
  ClickOn("prev");
  EXPECT_EQ(Journal()->GetSpread(), 0);
  EXPECT_EQ(SoundStarts("paper06"), 2);
  bench.Run(0.3);

  Close();
  // The turns loaded spread 1 as well as spread 0. Hiding at spread 0 frees the pages of spread 1,
  // while the spreads themselves stay in the list.
  const std::vector<JournalSpread>& spreads = Journal()->GetSpreads();
  EXPECT_NE(spreads[0].page[0], nullptr) << "the spread on screen keeps its pages";
  EXPECT_EQ(spreads[1].page[0], nullptr);
  EXPECT_EQ(spreads[1].page[1], nullptr);
}

TEST_F(DiaryTest, TheChosenTabIsStoredAtOnceAndSelectedAgain) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  EXPECT_EQ(diary->GetTabControl()->GetCurrent(), cDiary::kJournalTab);
  ClickOn("goal");
  // Read before Close: the tab is written to the profile on the click, so it is kept even if the
  // diary is never closed properly.
  EXPECT_EQ(Var("global.__last_diary_tab"), "2");
  Close();
  Open();
  EXPECT_EQ(diary->GetTabControl()->GetCurrent(), cDiary::kGoalsTab);

  // The player's file keeps it: read back by a fresh profile manager.
  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_NE(bench.RestartManager(), nullptr);
  ASSERT_NE(GetCurrentGameProfile(), nullptr);
  // ReadLastTab is static and works from the current profile, so it can be asked after the restart
  // without a game or a diary.
  EXPECT_EQ(cDiary::ReadLastTab(), cDiary::kGoalsTab);
}

TEST_F(DiaryTest, TheGoalsTabListsTheGoals) {
  // The goals are stored as text ids. The tab resolves each one and joins them with a line break,
  // with none after the last.
  profile->GetDiaryGoals() = {"bench/main/title", "default/inventory/key"};
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  ClickOn("goal");
  ASSERT_NE(diary->GetGoals(), nullptr);
  EXPECT_EQ(ShownText(diary->GetGoals()->GetTextObject()), u"Bench\nOld key");
}

TEST_F(DiaryTest, AStoredTabOutsideTheThreeIsTheJournal) {
  // "7" and "-1" are numbers outside 0 to 2. "1x" must not be read as 1, so the whole string has
  // to be a number.
  const std::pair<const char*, int> rows[] = {{"", 0}, {"0", 0}, {"1", 1}, {"2", 2},
                                              {"7", 0}, {"x", 0}, {"-1", 0}, {"1x", 0}};
  for (const auto& [text, tab] : rows) {
    profile->GetVariable("global.__last_diary_tab") = text;
    EXPECT_EQ(cDiary::ReadLastTab(), tab) << '"' << text << '"';
  }
}

TEST_F(DiaryTest, TheLockedMapMakesTheHeroineSayNoMap) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  cGameObject* mapTab = diary->GetMapTab();
  ASSERT_NE(mapTab, nullptr);
  EXPECT_FALSE(mapTab->IsEnabled());
  // The tab is disabled but still answers the press: a heroine phrase "no_map" is added to the
  // "special" group and shown, and the journal stays selected.
  ClickOn("map");
  EXPECT_EQ(dialogs->added, std::vector<std::string>{"special/heroine/no_map"});
  EXPECT_EQ(dialogs->shown, std::vector<std::string>{"special/no_map"});
  EXPECT_EQ(diary->GetTabControl()->GetCurrent(), cDiary::kJournalTab);
  // The dialog double now reports that the heroine is speaking, so another press on the map adds
  // no second phrase.
  dialogs->heroine = true;
  bench.Run(0.2);
  ClickOn("map");
  EXPECT_EQ(dialogs->added.size(), 1u) << "not while she speaks";
  EXPECT_TRUE(help->tutorials.empty());
  Close();
  EXPECT_EQ(help->tutorials, std::vector<std::string>{"reset 9"});

  Var("global.map_enabled") = "true";
  // Emptied so that the next comparison sees just the calls made by the opening with the map
  // unlocked.
  help->tutorials.clear();
  Open();
  EXPECT_TRUE(mapTab->IsEnabled());
  EXPECT_EQ(help->tutorials, std::vector<std::string>{"show 9 dr map"});
  ClickOn("map");
  EXPECT_EQ(diary->GetTabControl()->GetCurrent(), cDiary::kMapTab);
  EXPECT_EQ(Var("global.__last_diary_tab"), "1");
}

TEST_F(DiaryTest, PressesAroundTheBookCloseItAndTheCursorFollows) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  bench.MoveMouse(bench.ScreenPointOf("frame/close"));
  bench.Run(0.1);
  EXPECT_EQ(Engine()->GetRequestedCursor(), "finger");
  bench.MoveMouse(bench.ScreenPointOf("goal"));
  bench.Run(0.1);
  EXPECT_EQ(Engine()->GetRequestedCursor(), "finger") << "over a tab button";
  bench.MoveMouse(0, 384);
  bench.Run(0.1);
  EXPECT_EQ(Engine()->GetRequestedCursor(), "cursor");

  // "down" runs over the panel's strip: there the panel takes the press.
  bench.Click(512, 740);
  bench.Run(0.1);
  EXPECT_TRUE(diary->IsOpen());
  bench.Click(512, 630);
  bench.Step();
  EXPECT_EQ(diary->GetState(), gfsDisappear);
  EXPECT_FALSE(profile->IsDiaryOpen());

  // The disappearing has to finish before the diary is opened again for the close button.
  bench.Run(0.3);
  Open();
  ClickOn("frame/close");
  EXPECT_EQ(diary->GetState(), gfsDisappear);
}

TEST_F(DiaryTest, LeavingTheLocationClosesTheDiaryAtOnceUnlessItStaysForATripFromTheMap) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  Open();
  game->GoToLocation("hall", "");
  // The bound ends the loop after 180 steps, so a diary that never closes fails the check below
  // instead of hanging the run.
  for (int i = 0; i < 180 && diary->IsOpen(); ++i) bench.Step();
  EXPECT_EQ(diary->GetState(), gfsFinished) << "no disappearing fade with the location";
  // The first trip must be over before the second one is asked for.
  ASSERT_TRUE(StepUntilPhase(game, GameMainForm::kPhaseIdle));

  Open();
  // As the map does before it travels.
  diary->SetCloseWithLocation(false);
  game->GoToLocation("study", "");
  bool openOverTheSwitch = false;
  for (int i = 0; i < 180 && game->GetCurrentLocation()->GetName() != "study"; ++i) {
    bench.Step();
    // Collected over the whole trip, as the diary is closed again at the end: one frame with the
    // switch under way and the diary open is enough.
    openOverTheSwitch = openOverTheSwitch || (game->GetPhase() != GameMainForm::kPhaseIdle && diary->IsOpen());
  }
  EXPECT_TRUE(openOverTheSwitch);
  for (int i = 0; i < 180 && game->GetCurrentLocation()->GetState() != gfsWorking; ++i) bench.Step();
  // One more step after the location reaches gfsWorking lets the diary see that and close.
  bench.Step();
  EXPECT_FALSE(diary->IsOpen()) << "closed once the new location works";
}

TEST_F(DiaryTest, AMinigameIsPausedUntilTheDiaryHasClosed) {
  ASSERT_NE(EnterWithDiary(), nullptr);
  cMinigameBase* minigame = bench.StartClickToWinMinigame("frame_test");
  ASSERT_NE(minigame, nullptr);
  bench.Run(0.5);
  diary->Show();
  EXPECT_EQ(objects->pausedCalls, std::vector<bool>{true});
  EXPECT_FALSE(minigame->IsEnabled());
  bench.Run(0.3);
  diary->Hide();
  // The pause calls to the objects come in pairs, straight from Show and Hide, but the minigame
  // itself waits for the book to be gone. The extra parentheses keep the macro from splitting the
  // list at its comma.
  EXPECT_EQ(objects->pausedCalls, (std::vector<bool>{true, false}));
  EXPECT_FALSE(minigame->IsEnabled()) << "not before the diary has closed";
  for (int i = 0; i < 30 && diary->IsShowing(); ++i) bench.Step();
  EXPECT_TRUE(minigame->IsEnabled());
}

}  // namespace
