// The panel's buttons (house, lock, diary, menu, guide, exit), the developer
// keys and the hold-reason log, on the "full" panel: its button shapes lie
// along the bottom edge (see gamepanel_ss.rscene).

#include <gtest/gtest.h>

#include <functional>

#include "devtools/CheatMode.h"
#include "devtools/cCheatsWindow.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cProfileManager.h"
#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gui/InGameOptions.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/cHighScores.h"
#include "shell/cSimpleFormList.h"

namespace {

using paneltest::PanelTest;

// Screen points of the buttons' shapes and of a bare spot of the strip.
constexpr int kButtonY = 699;
// The four buttons sit 150 pixels apart: 112, 262, 412, 562. The strip point lies 250 further
// right, away from the button points, so moving the mouse there has to end a hover on the house.
constexpr int kHouseX = 112, kLockX = 262, kDiaryX = 412, kDiary2X = 562, kStripX = 812;

// Holds an item and counts what the panel asks of it.
struct HoldingInventory : paneltest::CountingInventory {
  // The house test expects this name in global.pellacorn after the click, so the panel has to ask
  // the active inventory what is held.
  const std::string& GetSelectedName() const override { return held; }
  // A bool adds 1 or 0, so calls with false leave the count alone and handledCount == 1 means a
  // single call with true.
  void SetInputHandled(bool handled) override { handledCount += handled; }
  std::string held = "key";
  int handledCount = 0;
};

// The set-up lambdas in the parameter tables are not members of the class, so they can reach only
// its public names. That is why the inherited names and House() are public here, while the helpers
// used by the test bodies alone stay protected.
class PanelButtonsTest : public PanelTest {
 public:
  // For the cases' set-up functions.
  using PanelTest::Var;
  using PanelTest::game;
  using screentest::ScreenTest::dialogs;
  using screentest::ScreenTest::forms;
  using screentest::ScreenTest::help;
  using screentest::ScreenTest::objects;
  using screentest::ScreenTest::profile;
  // Looks the button up again on each call and needs an existing panel, so use it only after
  // EnterShown() has returned one.
  cGameObject* House() { return FindGamePanel()->FindChildRecursive("house"); }

 protected:
  // Cheat mode is switched by a free function and outlives the fixture. Without this reset, a test
  // that turned it on would change the tests that run after it in the same process.
  void TearDown() override {
    SetCheatMode(false);
    PanelTest::TearDown();
  }
  // In the game at that location with the panel slid in; the test's
  // inventory is the active one.
  cGamePanel* EnterShown(const std::string& location = "study") {
    // Written before Enter(), so the panel finds the value when it is built and loaded. Setting it
    // afterwards would not test the loaded state.
    Var("gpanel.panel_visible") = "true";
    cGamePanel* entered = Enter(location);
    // Enter() can come back with null. The null is passed on, and the tests stop at their
    // ASSERT_NE. The inventory is a fixture member, so it is still alive during TearDown() and
    // needs no detaching, unlike an inventory local to a test body.
    if (entered) entered->SetActiveInventory(&inventory);
    // Gives the panel one frame with the new inventory before a test clicks.
    bench.Step();
    return entered;
  }
  // A release shows one frame late: a frame apart, the next press counts.
  void ClickAt(int x) {
    bench.Click(x, kButtonY);
    bench.Step();
  }
  // The search starts at the panel but also covers clips on objects below it: the diary test finds
  // "book_open", which plays on the book, through this same call.
  bool Playing(const char* clip) { return IsAnimationPlaying(FindGamePanel(), clip); }
  // Whether the home location was built (the house's request went through).
  bool WentHome() {
    // The click only makes a request. These 0.2 seconds let the switch happen, so a test that
    // expects a refusal also waits long enough to notice a wrong one.
    bench.Run(0.2);
    // The event list keeps growing during a test. A home location built earlier, for example by
    // Enter(), would also match, so a test that starts there must clear the list first.
    for (const std::string& event : screentest::Events())
      if (event == "built " + std::string(GameMainForm::kDollHouse)) return true;
    return false;
  }

  // Holds "key" from the start, so tests that do not care about the selection still have one to
  // remember or cancel.
  HoldingInventory inventory;
};

// ---- House -----------------------------------------------------------------

TEST_F(PanelButtonsTest, TheHouseRequestsTheHomeLocationAndRemembersWhereFromAndWhatWasHeld) {
  ASSERT_NE(EnterShown(), nullptr);
  // Emptied first, so that "study" below can only have been written by the click.
  Var("global.location").clear();
  ClickAt(kHouseX);
  EXPECT_EQ(Var("global.location"), "study");
  EXPECT_EQ(Var("global.pellacorn"), "key");
  EXPECT_EQ(inventory.cancels, 0) << "the panel's own inventory drops the selection";
  EXPECT_TRUE(WentHome());
  // Must stay after WentHome(): that call runs the frames in which the location changes.
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), GameMainForm::kDollHouse);
}

TEST_F(PanelButtonsTest, HoveringTheHousePlaysItsOverAndOutClipsOnceEach) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  bench.MoveMouse(kHouseX, kButtonY);
  bench.Step();
  EXPECT_TRUE(panel->IsHouseHover());
  EXPECT_TRUE(Playing("house_mouse_over"));
  // By now the clip has ended. If the hover restarted it on each frame, it would still be playing
  // here.
  bench.Run(0.3);
  EXPECT_FALSE(Playing("house_mouse_over")) << "played again while the mouse stayed";
  bench.MoveMouse(kStripX, kButtonY);
  bench.Step();
  EXPECT_FALSE(panel->IsHouseHover());
  EXPECT_TRUE(Playing("house_mouse_out"));
  bench.Run(0.3);
  EXPECT_FALSE(Playing("house_mouse_out"));
}

// One way of keeping the house shut. The name becomes part of the test's name, so it has to be
// unique in the table and made of letters, digits or underscores.
struct sHouseBlock {
  const char* name;
  std::function<void(PanelButtonsTest&, cGamePanel*)> apply;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages.
// Without it the parameter would appear as raw bytes.
void PrintTo(const sHouseBlock& block, std::ostream* os) { *os << block.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class HouseBlockTest : public PanelButtonsTest, public ::testing::WithParamInterface<sHouseBlock> {};

// Starts from the state in which the plain house test succeeds, applies a single block and clicks.
// A refused click must also leave both remembered variables empty, not just skip the switch.
TEST_P(HouseBlockTest, EachConditionAloneKeepsTheHouseShut) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  Var("global.location").clear();
  // Applied after the panel is up and shown, so the block acts on a house that worked a moment
  // before and not on how the panel loads.
  GetParam().apply(*this, panel);
  ClickAt(kHouseX);
  EXPECT_FALSE(WentHome());
  EXPECT_EQ(Var("global.location"), "");
  EXPECT_EQ(Var("global.pellacorn"), "");
}

// The last lambda names the cases, giving for example
// Blocks/HouseBlockTest.EachConditionAloneKeepsTheHouseShut/CeMode. Hidden and Transparent are
// separate rows because either one is enough to shut the house. A new condition in the panel's
// check needs its own row here.
INSTANTIATE_TEST_SUITE_P(
    Blocks, HouseBlockTest,
    ::testing::Values(
        sHouseBlock{"CeMode", [](PanelButtonsTest& t, cGamePanel*) { t.Var("global.ce_mode") = "true"; }},
        sHouseBlock{"OtherPanelType", [](PanelButtonsTest&, cGamePanel* p) { p->SetPanelTypeInstant(2); }},
        sHouseBlock{"ClickDisabled", [](PanelButtonsTest& t, cGamePanel*) { SetClickEnable(t.House(), false); }},
        sHouseBlock{"HouseDisabled", [](PanelButtonsTest&, cGamePanel* p) { p->SetHouseEnabled(false); }},
        sHouseBlock{"HouseNotShown", [](PanelButtonsTest&, cGamePanel* p) { p->ShowHouseButton(false); }},
        sHouseBlock{"Hidden", [](PanelButtonsTest& t, cGamePanel*) { t.House()->SetVisible(false); }},
        sHouseBlock{"Transparent",
                    [](PanelButtonsTest& t, cGamePanel*) { t.House()->GetTransform().SetColor(1, 1, 1, 0); }},
        sHouseBlock{"TutorialLock", [](PanelButtonsTest& t, cGamePanel*) { t.help->active = true; }}),
    [](const ::testing::TestParamInfo<sHouseBlock>& info) { return std::string(info.param.name); });

// The same SetClickEnable(false) shuts the house in the ClickDisabled row above. Here cheat mode
// is the one difference, and the click goes through.
TEST_F(PanelButtonsTest, CheatModeOverridesOnlyTheClickEnableOfTheHouse) {
  ASSERT_NE(EnterShown(), nullptr);
  SetCheatMode(true);
  SetClickEnable(House(), false);
  ClickAt(kHouseX);
  EXPECT_TRUE(WentHome());
}

TEST_F(PanelButtonsTest, InTheHomeLocationTheHouseNeitherHoversNorLeaves) {
  cGamePanel* panel = EnterShown(GameMainForm::kDollHouse);
  ASSERT_NE(panel, nullptr);
  // Makes sure the button is on view, so that a hidden house cannot be the reason for the refusal.
  panel->SetHouseAndDiaryVisible(true);
  // Entering the home location has already logged its "built" event, which WentHome() would take
  // for the result of the click.
  screentest::Events().clear();
  ClickAt(kHouseX);
  EXPECT_FALSE(panel->IsHouseHover());
  EXPECT_FALSE(WentHome());
}

// ---- Lock ------------------------------------------------------------------

TEST_F(PanelButtonsTest, TheLockTogglesWithItsClipAndOneCoin) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  // The checks below alternate from this state: locked, then open, then locked again. The coin
  // counts are running totals, 1 after the first click and 2 after the second.
  ASSERT_TRUE(panel->IsLocked());
  ClickAt(kLockX);
  EXPECT_FALSE(panel->IsLocked());
  EXPECT_TRUE(Playing("unlock_panel"));
  EXPECT_EQ(SoundStarts("coin02"), 1);
  EXPECT_EQ(Var("gpanel.__inv_panel_locked"), "false") << "stored at once";
  ClickAt(kLockX);
  EXPECT_TRUE(panel->IsLocked());
  EXPECT_TRUE(Playing("lock_panel"));
  EXPECT_EQ(SoundStarts("coin02"), 2);
  EXPECT_EQ(Var("gpanel.__inv_panel_locked"), "true");
}

TEST_F(PanelButtonsTest, TheLockIgnoresClicksWhenSlidOutOrOnAnotherPanelType) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelTypeInstant(2);
  ClickAt(kLockX);
  EXPECT_TRUE(panel->IsLocked());
  // Back on type 0 the same click works, which shows that the panel type caused the refusal above.
  panel->SetPanelTypeInstant(0);
  ClickAt(kLockX);
  ASSERT_FALSE(panel->IsLocked());
  // The open diary keeps the panel out.
  profile->SetDiaryOpen(true);
  panel->SetPanelShown(false);
  ClickAt(kLockX);
  EXPECT_FALSE(panel->IsLocked());
  // Three clicks were made and only the middle one counted, so a refused click is silent as well.
  EXPECT_EQ(SoundStarts("coin02"), 1);
}

// ---- Diary -----------------------------------------------------------------

TEST_F(PanelButtonsTest, APressOnTheDiaryOpensItUnlessSomeoneElseIsSpeaking) {
  ASSERT_NE(EnterShown(), nullptr);
  // Stays set for both clicks. The first is refused because of it, and the second has to succeed
  // in spite of it.
  dialogs->pending = true;
  ClickAt(kDiaryX);
  EXPECT_FALSE(diary->IsOpen());
  dialogs->heroine = true;  // her own lines never keep it shut
  help->active = true;      // nor does a tutorial
  ClickAt(kDiaryX);
  EXPECT_TRUE(diary->IsOpen());
  EXPECT_TRUE(Playing("book_open"));  // on the book
  EXPECT_TRUE(Playing("book_list"));  // on the panel
}

TEST_F(PanelButtonsTest, TheSecondDiaryButtonServesWhenTheFirstIsHiddenAndTransparent) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  cGameObject* first = panel->FindChildRecursive("diary");
  // While the first button is on view, a click on the second must do nothing.
  ClickAt(kDiary2X);
  EXPECT_FALSE(diary->IsOpen());
  // The first button is both hidden and given alpha 0 before the second takes over. The house
  // differs here: one of the two is enough to shut it.
  first->SetVisible(false);
  first->GetTransform().SetColor(1, 1, 1, 0);
  ClickAt(kDiary2X);
  EXPECT_TRUE(diary->IsOpen());
}

// Type 1 stands for the other panels. The button and the click are the same as in the test that
// opens the diary, so only the type can stop it.
TEST_F(PanelButtonsTest, TheDiaryButtonWorksOnlyOnTheInventoryPanel) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelTypeInstant(1);
  ClickAt(kDiaryX);
  EXPECT_FALSE(diary->IsOpen());
}

// ---- Menu, guide, exit -------------------------------------------------------

TEST_F(PanelButtonsTest, TheMenuEndsWhatRunsAndOpensInFrontThenTheButtonComesBack) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  cGameObject* menu = panel->FindChildRecursive("menu");
  InGameOptions* window = panel->GetMenuWindow();
  // Placed after the window among the children, so the window is no longer last. The back() check
  // below then passes only if opening moves it to the end.
  new cGameObject("later_sibling", window->GetParent());
  // Fires the button's event directly, so no mouse position or press is involved and the effects
  // can be checked before the next frame.
  menu->FireEvent("on_click");
  EXPECT_EQ(inventory.cancels, 1);
  EXPECT_EQ(inventory.handledCount, 1);
  EXPECT_EQ(dialogs->finished, 1);
  // The click switches the button off, and it is still off here because no frame has run. The
  // Step() further down is what brings it back.
  EXPECT_FALSE(menu->IsEnabled());
  EXPECT_TRUE(window->IsOpen());
  EXPECT_EQ(window->GetParent()->GetChildren().back(), window);
  EXPECT_EQ(window->GetTransform().m_local.GetTranslation().z, -1600.0f);
  bench.Step();
  EXPECT_TRUE(menu->IsEnabled());
}

TEST_F(PanelButtonsTest, TheMenuIgnoresClicksWithTheDiaryOpenOrWhileSwitching) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  profile->SetDiaryOpen(true);
  // Calls the handler itself, past the button and the input step, so the refusal must come from
  // the handler's own checks.
  panel->OnMenuClick();
  EXPECT_FALSE(panel->GetMenuWindow()->IsOpen());
  profile->SetDiaryOpen(false);
  ASSERT_TRUE(game->RequestLocation("hall", ""));
  bench.Step();
  // Confirms that the switch is still under way after one frame. If it had already finished, the
  // refusal below would prove nothing.
  ASSERT_TRUE(game->IsBusy());
  panel->OnMenuClick();
  EXPECT_FALSE(panel->GetMenuWindow()->IsOpen());
  // A refused click must not end a running dialog either: after two attempts the count is still 0.
  EXPECT_EQ(dialogs->finished, 0);
}

TEST_F(PanelButtonsTest, TheGuideOpensOverTheGameAndUnderBlockedInputOnlyOverAMinigame) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  // With a dialog both pending and waiting, and no minigame, the guide stays shut.
  dialogs->pending = dialogs->waiting = true;
  panel->FindChildRecursive("strategy_guide")->FireEvent("on_click");
  EXPECT_FALSE(forms->IsStrategyGuideOverlay());
  dialogs->pending = false;
  // waiting is still set from above, so input remains blocked. The minigame is what lets the guide
  // open now.
  objects->minigame = true;
  panel->OnStrategyGuideClick();
  EXPECT_TRUE(forms->IsStrategyGuideOverlay());
  // Two clicks were made but there is one cancel and one finished dialog, so the refused click had
  // no side effects.
  EXPECT_EQ(inventory.cancels, 1);
  EXPECT_EQ(dialogs->finished, 1);
}

TEST_F(PanelButtonsTest, ExitRaisesTheEventInTheCurrentLocation) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  profile->GetLocationRecord("study");
  // Found by its path, so this is the exit directly under panel_menu, whatever else may carry that
  // name.
  panel->FindChildByPath("panel_menu/exit")->FireEvent("on_click");
  EXPECT_TRUE(profile->HasEvent("study", "exit"));
  EXPECT_EQ(inventory.handledCount, 1);
}

TEST_F(PanelButtonsTest, WithoutTheSystemPanelFlagTheInputStepDoesNothing) {
  // Set before the panel is entered. The two clicks below toggle the lock and lead home in the
  // other tests, so nothing but this flag holds them back.
  Var("global.__sys_panel") = "false";
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  ClickAt(kLockX);
  ClickAt(kHouseX);
  EXPECT_TRUE(panel->IsLocked());
  EXPECT_FALSE(WentHome());
}

// ---- Developer keys ------------------------------------------------------------

TEST_F(PanelButtonsTest, DeveloperKeysActOnlyInCheatModeAndOncePerPress) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  GamePanelMascot* mascot = panel->GetMascot();
  ASSERT_NE(mascot, nullptr);
  // Starts from 4 so that a doll key wrongly obeyed without cheat mode would show as a different
  // level.
  mascot->SetLevel(4, true);
  bench.Tap(cGamePanel::kKeyConsole);
  bench.Tap(cGamePanel::kKeyDollLevel);
  EXPECT_FALSE(panel->GetCheatsWindow()->IsOpen());
  EXPECT_EQ(mascot->GetLevel(), 4);

  SetCheatMode(true);
  bench.Tap(cGamePanel::kKeyConsole);
  EXPECT_TRUE(panel->GetCheatsWindow()->IsOpen());
  EXPECT_EQ(panel->GetCheatsWindow()->GetName(), "Cheat");
  // The console is modal: the panel's keys wait until it is closed.
  bench.Tap(cCheatsWindow::kKeyEscape);
  // Gives the console time to close. While it is open, the doll key would not reach the panel.
  bench.Run(0.5);
  EXPECT_FALSE(panel->GetCheatsWindow()->IsOpen());
  bench.KeyDown(cGamePanel::kKeyDollLevel);
  // Several frames pass with the key down. If the panel acted on each of them, the level would run
  // on past one step.
  bench.Run(0.2);  // held: once
  bench.KeyUp(cGamePanel::kKeyDollLevel);
  bench.Step();
  // One step from 4 wraps round to 0, and the tap below goes on to 1.
  EXPECT_EQ(mascot->GetLevel(), 0);
  bench.Tap(cGamePanel::kKeyDollLevel);
  EXPECT_EQ(mascot->GetLevel(), 1);

  // Each finished chapter submits the score: high enough to enter the table.
  // (a player keeps one record, moved by a higher score).
  auto playersScore = [this] {
    // The table holds other names too, so the player's record is picked by name. -1 means that no
    // record exists, which cannot be confused with a score of 0.
    for (const auto& [score, name] : GetHighScores()->GetStoredRecords())
      if (name == profile->GetName()) return score;
    return -1;
  };
  // The score follows this counter, 5000 points for each unit: 1000 gives 5000000 and 2000 gives
  // 10000000. The second value has to be larger, since a lower score would not move the player's
  // record.
  profile->GetStatsRecord().m_counters[0] = 1000;
  bench.Tap(cGamePanel::kKeyFinishChapter);
  EXPECT_EQ(playersScore(), 5000000);
  profile->GetStatsRecord().m_counters[0] = 2000;
  bench.Tap(cGamePanel::kKeyFinishBonus);
  EXPECT_EQ(playersScore(), 10000000);
}

// Cheat mode from start-up, as "-dev" sets it: the profiles read the save slots.
class CheatPanelButtonsTest : public PanelButtonsTest {
 protected:
  // Both calls come before the base set-up because the profiles are read during it. Turned on
  // later, as the other tests do, cheat mode would miss that step.
  void SetUp() override {
    SetCheatMode(true);
    cProfileManager::SetCheatModeQuery(&IsCheatMode);
    PanelButtonsTest::SetUp();
  }
  // The query is static and would stay in place for later tests. The base TearDown() then switches
  // cheat mode itself off.
  void TearDown() override {
    cProfileManager::SetCheatModeQuery(nullptr);
    PanelButtonsTest::TearDown();
  }
};

TEST_F(CheatPanelButtonsTest, TheSaveKeyStoresTheLocationThenASlotOfItsName) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  bench.Tap(cGamePanel::kKeySaveSlot);
  // One tap must save the location once and add one slot, which takes the location's name,
  // "study", as UTF-16 text.
  EXPECT_EQ(Location(game)->profileSaves, 1);
  std::vector<std::u16string> slots;
  ASSERT_TRUE(GetProfileManager()->GetSaveSlotNames(slots));
  EXPECT_EQ(slots, std::vector<std::u16string>{u"study"});
}

// ---- Hold reasons ----------------------------------------------------------------

struct sHoldReason {
  const char* name;
  std::function<void(PanelButtonsTest&, cGamePanel*)> apply;
  // Compared as a whole, so the ">>> " prefix and the quotes round a location name are part of
  // what is expected.
  const char* line;
};

void PrintTo(const sHoldReason& reason, std::ostream* os) { *os << reason.name; }

class HoldReasonKeyTest : public PanelButtonsTest {
 protected:
  // The line the hold-reason key writes now.
  std::string LoggedReason() {
    // Only lines added after this count are searched, so a reason logged by an earlier call is not
    // returned again.
    const size_t before = bench.LogLines().size();
    bench.Tap(cGamePanel::kKeyHoldReason);
    const std::vector<std::string> lines = bench.LogLines();
    // rfind with position 0 can match only at the start of the line, so this is a prefix test that
    // does not scan the rest.
    for (size_t i = before; i < lines.size(); ++i)
      if (lines[i].rfind(">>> ", 0) == 0) return lines[i];
    return "(none)";
  }
};

class HoldReasonTest : public PanelButtonsTest, public ::testing::WithParamInterface<sHoldReason> {};

// Asks the panel directly, without the key, so cheat mode is not needed. The frame after apply
// lets the panel take the new state in.
TEST_P(HoldReasonTest, EachConditionAloneGivesItsLine) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  GetParam().apply(*this, panel);
  bench.Step();
  EXPECT_EQ(panel->GetHoldReason(), GetParam().line);
}

TEST_F(HoldReasonKeyTest, TheKeyLogsTheReasonInCheatModeOnly) {
  cGamePanel* panel = EnterShown();
  ASSERT_NE(panel, nullptr);
  // Without cheat mode the key writes nothing, and the helper returns its own marker, which lacks
  // the ">>> " prefix and so cannot be a real reason.
  EXPECT_EQ(LoggedReason(), "(none)");
  SetCheatMode(true);
  EXPECT_EQ(LoggedReason(), ">>> Panel is free");
  profile->SetDiaryOpen(true);
  EXPECT_EQ(LoggedReason(), ">>> Diary is visible");
}

// The first row is the baseline: with nothing applied the panel must be free, or the other rows
// would mean little. The last row fixes an order: with a dialog and the diary both active, the
// dialog is the one reported. Keep that row when the checks in GetHoldReason() are moved.
INSTANTIATE_TEST_SUITE_P(
    Reasons, HoldReasonTest,
    ::testing::Values(
        sHoldReason{"None", [](PanelButtonsTest&, cGamePanel*) {}, ">>> Panel is free"},
        sHoldReason{"Options", [](PanelButtonsTest&, cGamePanel* p) { p->GetMenuWindow()->Show(); },
                    ">>> Panel hold by m_options"},
        sHoldReason{"LocationDisabled",
                    [](PanelButtonsTest& t, cGamePanel*) { t.game->GetInnermostLocation()->SetEnabled(false); },
                    ">>> Location \"study\" is disabled"},
        sHoldReason{"MessageBox", [](PanelButtonsTest&, cGamePanel*) { ShowMessageOk(u"Note", u"text"); },
                    ">>> Panel hold by messagebox"},
        sHoldReason{"Dialog",
                    [](PanelButtonsTest& t, cGamePanel*) { t.dialogs->pending = t.dialogs->waiting = true; },
                    ">>> Hold by dialog"},
        sHoldReason{"Minigame", [](PanelButtonsTest& t, cGamePanel*) { t.objects->minigame = true; },
                    ">>> Hold by gameobjects"},
        sHoldReason{"Diary", [](PanelButtonsTest& t, cGamePanel*) { t.profile->SetDiaryOpen(true); },
                    ">>> Diary is visible"},
        sHoldReason{"Cursor", [](PanelButtonsTest&, cGamePanel* p) { p->GetGameCursor()->ShowSystemCursor(false); },
                    ">>> Mouse disabled by CursorManager"},
        sHoldReason{"SimpleForm",
                    [](PanelButtonsTest& t, cGamePanel*) {
                      // The form has to be in the list under this name before it can be shown by
                      // it.
                      t.game->GetSimpleFormList()->AddForm("note");
                      t.game->GetSimpleFormList()->ShowForm("note");
                    },
                    ">>> Hold by FormsManager"},
        sHoldReason{"Tutorial",
                    [](PanelButtonsTest& t, cGamePanel* p) {
                      // This row also gives the tutorial a target, the menu button, whereas active
                      // alone is enough to shut the house in the block table.
                      t.help->active = true;
                      t.help->target = p->FindChildRecursive("menu");
                    },
                    ">>> Hold by tutorial"},
        sHoldReason{"Guide", [](PanelButtonsTest& t, cGamePanel*) { t.forms->ShowStrategyGuide(true); },
                    ">>> Hold by GameController"},
        sHoldReason{"DialogAndDiary",
                    [](PanelButtonsTest& t, cGamePanel*) {
                      t.dialogs->pending = t.dialogs->waiting = true;
                      t.profile->SetDiaryOpen(true);
                    },
                    ">>> Hold by dialog"}),
    [](const ::testing::TestParamInfo<sHoldReason>& info) { return std::string(info.param.name); });

}  // namespace
