// The code-button panels on the locations of tests/fixtures/hardcode/data:
// "table_loc" (the table, buttons 1..3 with click shapes, a skip button),
// "lock_loc" (the lock beside six buttons under "lock_panel", hover area
// "c_lock") and "phone_loc" (twelve buttons inside the phone, hover area
// "c_button"). Input goes through the bench, a press and a release a frame
// each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cCodeButtonsLogic.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "game/hardcode/PuzzleTestSupport.h"
#include "game/shell/ScreenTestSupport.h"
#include "support/cGameBench.h"

namespace {

using CodePanelGamePanel = puzzletest::PuzzleGamePanel;
using puzzletest::ScenePixel;

// Scene units (centred, y up) to pixels.
testsupport::sScreenPoint CodePanelPixel(int x, int y) { return ScenePixel(x, y); }
// Well below the buttons, whose areas on the table span y 0 to 50; used to drag a held button away
// and let go there.
const testsupport::sScreenPoint kCodePanelOffPanel = CodePanelPixel(0, -330);

// Runs the code-button panels inside a real bench session: a test enters a location, presses
// buttons, then reads the panel's entered code, the location's variables, the sounds and the
// recorded hints and cursors. SetUp prepares the bench and the player, Enter finds the panel, and
// the remaining helpers depend on both having run. The same class of panel serves the table, the
// lock and the phone, which differ in their codes, sounds and in how they report being solved.
class CodeButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions({"hardcode/data"}));
    ASSERT_TRUE(bench->Start());
    sGameScreenCreators creators;
    // The creators have to be in place before the manager starts, so that the game panel it brings
    // up is the recording one that the fixture's panel pointer refers to.
    creators.panel = screentest::PostedMember(panel, "game_panel");
    SetGameScreenCreators(creators);
    bench->StartManager();
    bench->CreatePlayer(u"Bench");
  }
  // The creators are global and tied to this fixture's panel member, so they go back to the
  // defaults before the bench ends. One test also calls this by hand, followed by SetUp, to get a
  // fresh session.
  void TearDown() override {
    SetGameScreenCreators(sGameScreenCreators());
    bench.reset();
  }
  // The location entered with these variables already in its record.
  void Enter(const std::string& location, const std::string& puzzle,
             const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    LocationFormProfile& record = GetCurrentGameProfile()->GetLocationRecord(location);
    // Written before the location is entered, because the panel restores its saved state from the
    // record on the way in.
    for (const auto& [name, value] : variables) record.m_variables[name] = value;
    room = bench->EnterLocation(location);
    ASSERT_NE(room, nullptr);
    // Gives null when the name is not found or the object is no code panel, and the next line
    // stops on that.
    panelLogic = dynamic_cast<cCodeButtonsLogic*>(room->FindChildRecursive(puzzle));
    ASSERT_NE(panelLogic, nullptr);
    bench->Step();
  }
  // Returns a reference into the location's record, so tests can set a variable as well as read
  // it. A name not yet there is added with an empty value.
  std::string& Variable(const std::string& name) { return room->GetRecord()->m_variables[name]; }
  // The variable's name is built from the panel's type, for example "__hc_l3_table_state" for the
  // table.
  std::string Saved() { return Variable("__" + panelLogic->GetType() + "_state"); }
  std::string SavedText() {
    const std::string saved = Saved();
    // Drops the type mark before the tab, so "i\t12" gives "12". Without a tab, find returns npos,
    // npos + 1 wraps to 0 and the whole text is returned.
    return saved.substr(saved.find('\t') + 1);
  }
  // The buttons shown down, as 1-based numbers.
  std::vector<int> Down() const {
    std::vector<int> down;
    for (size_t i = 0; i < panelLogic->GetButtons().size(); ++i)
      if (panelLogic->GetButtons()[i].IsPressed()) down.push_back(static_cast<int>(i) + 1);
    return down;
  }
  size_t SoundStarts(const std::string& name) const {
    // The bench lists more than starts, so the start flag is checked along with the name.
    const auto& sounds = bench->Sounds();
    return std::count_if(sounds.begin(), sounds.end(), [&](const auto& s) { return s.start && s.name == name; });
  }
  bool FingerRequested() const {
    // The cursor names pile up over the test, so one early request keeps this true. A test that
    // wants to see no finger later must clear the list first.
    const auto& names = panel->cursor.names;
    return std::find(names.begin(), names.end(), "finger") != names.end();
  }
  // Table buttons: x -300, -100, 100 (100 wide), y 0..50.
  static testsupport::sScreenPoint TableButton(int n) { return CodePanelPixel(-250 + 200 * (n - 1), 25); }
  // Lock buttons: x -300 + 100 (n - 1), y 0..50.
  static testsupport::sScreenPoint LockButton(int n) { return CodePanelPixel(-250 + 100 * (n - 1), 25); }
  // Phone buttons: three columns from x -150, rows from y 150..200 down by 60.
  static testsupport::sScreenPoint PhoneButton(int n) {
    // Button 12 is in column 2 and row 3, counted from 0, which gives x -100 + 200 = 100 and y 175
    // - 180 = -5.
    return CodePanelPixel(-100 + 100 * ((n - 1) % 3), 175 - 60 * ((n - 1) / 3));
  }
  // A press and a release, then the frame the release shows in.
  void Tap(testsupport::sScreenPoint at) {
    bench->Click(at);
    bench->Step();
  }
  // Leaves the button held down, so that a test can move the mouse before it lets go.
  void Press(testsupport::sScreenPoint at) {
    bench->MoveMouse(at);
    bench->Press();
    bench->Step();
  }
  void Release(testsupport::sScreenPoint at) {
    bench->MoveMouse(at);
    bench->Release();
    // The first frame takes the release in, the second shows its result.
    bench->Step();
    bench->Step();
  }

  // The pointers below are not owned here: they refer to objects of the running session and are of
  // no use once the bench is reset.
  std::unique_ptr<testsupport::cGameBench> bench;
  CodePanelGamePanel* panel = nullptr;
  cLocationForm* room = nullptr;
  cCodeButtonsLogic* panelLogic = nullptr;
};

TEST_F(CodeButtonsTest, TheTableOpensAfterTwoThreeOneSilentlyAndOnce) {
  Enter("table_loc", "table");
  bench->MoveMouse(TableButton(2));
  // Two frames, so that the hover is noticed and the cursor request reaches the panel.
  bench->Step();
  bench->Step();
  EXPECT_TRUE(FingerRequested());
  const size_t sounds = bench->Sounds().size();
  for (int n : {2, 3}) Tap(TableButton(n));
  EXPECT_EQ(Down(), (std::vector<int>{2, 3}));
  // The table saves 0-based button indices, so buttons 2 and 3 are stored as "12". Once solved,
  // the text is just "v".
  EXPECT_EQ(SavedText(), "12");
  EXPECT_FALSE(GetCurrentGameProfile()->HasEvent("table_loc", "unlocked"));
  Tap(TableButton(1));
  EXPECT_TRUE(panelLogic->IsSolved());
  EXPECT_TRUE(GetCurrentGameProfile()->HasEvent("table_loc", "unlocked"));
  EXPECT_EQ(SavedText(), "v");
  EXPECT_EQ(bench->Sounds().size(), sounds) << "the table has no click sound";

  // Solved: no input, no finger, no hint, no second event.
  GetCurrentGameProfile()->RemoveEvent("table_loc", "unlocked");
  // Cleared because the finger requested before solving is still in the list.
  panel->cursor.names.clear();
  Tap(TableButton(2));
  bench->Step();
  EXPECT_FALSE(FingerRequested());
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_FALSE(GetCurrentGameProfile()->HasEvent("table_loc", "unlocked"));
}

TEST_F(CodeButtonsTest, AWrongButtonLetsEveryButtonUpAndADownButtonIgnoresPresses) {
  Enter("table_loc", "table");
  Tap(TableButton(1));  // the code starts with button 2
  EXPECT_TRUE(Down().empty());
  // After a wrong button the saved text is "-" and not empty.
  EXPECT_EQ(SavedText(), "-");

  Tap(TableButton(2));
  const size_t sounds = bench->Sounds().size();
  // Button 2 is already down, so this press adds nothing to the code. If it counted, it would be a
  // wrong second entry and let the button up.
  Tap(TableButton(2));
  EXPECT_EQ(Down(), (std::vector<int>{2}));
  EXPECT_EQ(panelLogic->GetEntered(), "1");
  EXPECT_EQ(panelLogic->GetRightCount(), 1);
  EXPECT_EQ(bench->Sounds().size(), sounds);

  // The code goes on with button 3, so button 1 is wrong here and the right first button is lost
  // too.
  Tap(TableButton(1));  // wrong after a right prefix
  EXPECT_TRUE(Down().empty());
  EXPECT_EQ(panelLogic->GetRightCount(), 0);
  EXPECT_EQ(SavedText(), "-");
}

TEST_F(CodeButtonsTest, ThePressedButtonCountsWhereverItComesUpAndLeavingThePanelCancelsIt) {
  Enter("table_loc", "table");
  Press(TableButton(2));
  // The held button is a 0-based index, so button 2 reads as 1.
  EXPECT_EQ(panelLogic->GetHeldButton(), 1);
  bench->MoveMouse(kCodePanelOffPanel);
  bench->Step();
  EXPECT_TRUE(Down().empty());
  Release(kCodePanelOffPanel);
  EXPECT_EQ(panelLogic->GetEntered(), "");

  // Released over button 3, yet button 2 is entered: the press chooses the button, and the release
  // only has to happen on the panel.
  Press(TableButton(2));
  Release(TableButton(3));
  EXPECT_EQ(Down(), (std::vector<int>{2}));
  EXPECT_EQ(panelLogic->GetEntered(), "1");
}

TEST_F(CodeButtonsTest, TheHintPointsAtTheNextButtonUntilSolved) {
  Enter("table_loc", "table");
  cGameLogic& logic = room->GetLogic();
  ASSERT_TRUE(logic.TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  // Button 2 begins the code, and its area starts at x -100. After it is pressed, the hint moves
  // to button 3 at x 100.
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.y, 50.0f);
  EXPECT_EQ(panel->hint.hints[0].item, "");
  Tap(TableButton(2));
  ASSERT_TRUE(logic.TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 100.0f);
}

TEST_F(CodeButtonsTest, TheChargedSkipButtonChangesNothing) {
  Enter("table_loc", "table");
  Tap(TableButton(2));
  // Gives the skip button time to charge, which the next line insists on, since an uncharged
  // button would prove nothing.
  bench->Run(1.2);
  ASSERT_EQ(panelLogic->GetSkipStage(), cHardcodeLogic::kSkipCharged);
  room->FindChildRecursive("skip_button")->FireEvent("on_click");
  bench->Step();
  EXPECT_FALSE(panelLogic->IsSolved());
  EXPECT_EQ(Down(), (std::vector<int>{2}));
  EXPECT_EQ(panelLogic->GetEntered(), "1");
}

TEST_F(CodeButtonsTest, TheLockWaitsForItsCodeThenOpensAndLetsItsButtonsUp) {
  Enter("lock_loc", "lock");
  bench->MoveMouse(LockButton(3));
  bench->Step();
  bench->Step();
  // "lock_code" is still empty, so the lock takes no input, makes no sound and gives no hint.
  Tap(LockButton(3));
  EXPECT_TRUE(Down().empty());
  EXPECT_EQ(SoundStarts("coin02"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_FALSE(FingerRequested());

  // Set while the location is running: the lock picks the code up without being entered again.
  Variable("lock_code") = "3152";
  bench->Step();
  for (int n : {3, 1, 5}) Tap(LockButton(n));
  // Listed by button number, not in the order pressed, which was 3, 1, 5.
  EXPECT_EQ(Down(), (std::vector<int>{1, 3, 5}));
  EXPECT_TRUE(FingerRequested());
  Tap(LockButton(2));
  EXPECT_EQ(SoundStarts("coin02"), 4u);
  EXPECT_EQ(Variable("lock_open"), "true");
  // Opening lets all the buttons up, although the four entered were right.
  EXPECT_TRUE(Down().empty());
  EXPECT_EQ(SavedText(), "v");
}

TEST_F(CodeButtonsTest, TheLockRestoresItsSavedPrefix) {
  // The lock's text holds the button numbers themselves, unlike the table's indices, so "12" means
  // that buttons 1 and 2 are down.
  Enter("lock_loc", "lock", {{"lock_code", "1234"}, {"__hc_l4_lock_state", "i\t12"}});
  EXPECT_EQ(Down(), (std::vector<int>{1, 2}));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -100.0f) << "button 3";
  for (int n : {3, 4}) Tap(LockButton(n));
  EXPECT_EQ(Variable("lock_open"), "true");
}

TEST_F(CodeButtonsTest, ThePhoneTakesLettersFromAToL) {
  // Letters stand for buttons counted from a = 1, so "lab" is 12, 1, 2.
  Enter("phone_loc", "phone", {{"phone_code", "lab"}});
  for (int n : {12, 1}) Tap(PhoneButton(n));
  EXPECT_EQ(Down(), (std::vector<int>{1, 12}));
  Tap(PhoneButton(2));
  EXPECT_EQ(Variable("phone_done"), "true");
  EXPECT_EQ(SoundStarts("button_click"), 3u);
}

// A saved prefix as long as the code or longer (a damaged save, a code a
// script shortened) takes no hint and is wrong at the next release.
TEST_F(CodeButtonsTest, ASavedPrefixPastTheCodesEndResetsAtTheNextRelease) {
  struct {
    const char* location;
    const char* puzzle;
    std::vector<std::pair<std::string, std::string>> variables;
    // The button to release next. It must not be down already, as a down button ignores presses:
    // the lock's text holds 1 to 5, so 6 is left.
    int button;
  } cases[] = {
      {"table_loc", "table", {{"__hc_l3_table_state", "e\t9999"}}, 1},
      {"lock_loc", "lock", {{"lock_code", "31"}, {"__hc_l4_lock_state", "i\t12345"}}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.location);
    Enter(c.location, c.puzzle, c.variables);
    EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
    // The location is compared as a string, because two char pointers would be compared by
    // address.
    Tap(c.location == std::string("table_loc") ? TableButton(c.button) : LockButton(c.button));
    EXPECT_TRUE(Down().empty());
    EXPECT_EQ(panelLogic->GetRightCount(), 0);
    EXPECT_FALSE(panelLogic->IsSolved());
    // Each case needs its own session, so the fixture's steps are run by hand. The last SetUp
    // leaves a session for the test's normal TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(CodeButtonsTest, ASolvedTableStaysSolvedThroughTheSavedProfile) {
  Enter("table_loc", "table");
  for (int n : {2, 3, 1}) Tap(TableButton(n));
  ASSERT_TRUE(panelLogic->IsSolved());
  // Removed before saving, so that the reloaded profile holds a solved table but no event, and an
  // event raised again would show.
  GetCurrentGameProfile()->RemoveEvent("table_loc", "unlocked");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  Enter("table_loc", "table");
  EXPECT_TRUE(panelLogic->IsSolved());
  bench->MoveMouse(TableButton(2));
  bench->Step();
  for (int n : {2, 3, 1}) Tap(TableButton(n));
  EXPECT_FALSE(FingerRequested());
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_FALSE(GetCurrentGameProfile()->HasEvent("table_loc", "unlocked"));
}

TEST_F(CodeButtonsTest, APanelOutsideALocationGetsNoCalls) {
  // The scene is loaded without entering a location, so room stays null and the helpers that read
  // the record cannot be used here.
  cGameObject* scene = bench->LoadScene("table_loc");
  ASSERT_NE(scene, nullptr);
  auto* loose = dynamic_cast<cCodeButtonsLogic*>(scene->FindChildRecursive("table"));
  ASSERT_NE(loose, nullptr);
  // With no owner the panel is offered no input, and the press below enters nothing and shows no
  // pressed picture.
  EXPECT_EQ(loose->GetOwner(), nullptr);
  bench->Step();
  Tap(TableButton(2));
  EXPECT_EQ(loose->GetEntered(), "");
  EXPECT_FALSE(scene->FindChildRecursive("button_pressed2")->IsVisible());
}

}  // namespace

namespace {

TEST_F(CodeButtonsTest, TheLeaveHelpersSaveTheStateAndDropPositionHints) {
  Enter("table_loc", "table");
  Tap(TableButton(2));
  // Emptied so that the text checked next can come only from the helper and not from the tap,
  // which has already saved it.
  Variable("__hc_l3_table_state").clear();
  SaveStateOnLeave(*panelLogic);
  EXPECT_EQ(SavedText(), "1");
  HideHintOnLeave();
  EXPECT_EQ(panel->hint.positionRemovals, 1);
}

}  // namespace

namespace {

// The smallest puzzle that can be offered input: it counts its clicks and does nothing else. It
// takes over the base's constructors, which the creator function below relies on.
struct OverlapCountingPuzzle : cHardcodeLogic {
  using cHardcodeLogic::cHardcodeLogic;
  const char* GetTypeName() const override { return "counting_puzzle"; }
  void OnClick() override { ++clicks; }
  int clicks = 0;
};

cGameObject* CreateOverlapCountingPuzzle(const std::string& name, cGameObject* parent) {
  return new OverlapCountingPuzzle(name, parent);
}

// Of overlapping puzzles the nearer one takes the input; on equal depth the
// one registered first.
TEST_F(CodeButtonsTest, OnlyTheNearestOfOverlappingPuzzlesIsOfferedTheInput) {
  // Registered before the location is entered, since its scene holds objects of this type that the
  // factory must be able to build.
  GetSceneManager()->GetFactory().RegisterType("counting_puzzle", &CreateOverlapCountingPuzzle);
  // Entered through the bench and not through the fixture's Enter, which insists on finding a code
  // panel.
  room = bench->EnterLocation("overlap_loc");
  ASSERT_NE(room, nullptr);
  const auto puzzle = [this](const char* name) { return dynamic_cast<OverlapCountingPuzzle*>(room->FindChildRecursive(name)); };
  // All four must exist, because the checks below use them without testing for null.
  ASSERT_TRUE(puzzle("far") && puzzle("near") && puzzle("twin_a") && puzzle("twin_b"));
  // This point lies on the pair at different depths, and the next one on the twins at equal depth.
  Tap(CodePanelPixel(-250, 25));
  Tap(CodePanelPixel(150, 25));
  EXPECT_EQ(puzzle("far")->clicks, 0);
  EXPECT_GT(puzzle("near")->clicks, 0);
  EXPECT_GT(puzzle("twin_a")->clicks, 0);
  EXPECT_EQ(puzzle("twin_b")->clicks, 0);
}

}  // namespace
