// The puzzle base on the location "room_puzzle" (tests/fixtures/location):
// two puzzles of a test type, one "skip_button" with a 1 s "progress".
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "location/cGameLogic.h"
#include "hardcode/cHardcodeLogic.h"
#include "location/cLocationForm.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/LocationFormProfile.h"
#include "shell/cGameProfile.h"
#include "game/shell/ScreenTestSupport.h"
#include "support/cGameBench.h"

namespace {

// Runs a bench game in which two counting puzzles share one skip button, and reads back stage,
// progress, saved text, hover and hint results. The fixture registers the puzzle type first, then
// Enter optionally plants a saved text and finds the objects, and the tests step frames to let
// changes show. The skip stage goes from 0 hidden through 1 armed, 2 charging and 3 charged to 4
// done, and the saved text opens with h, p, e or c for stages 0, 2, 3 and 4. Both puzzles save to
// the same location variable.
struct RecordingPuzzle : cHardcodeLogic {
  using cHardcodeLogic::cHardcodeLogic;
  const char* GetTypeName() const override { return "test_puzzle"; }
  void OnClick() override { ++clicks; }
  bool IsMouseOver() override { return mouseOver && cHardcodeLogic::IsMouseOver(); }
  bool TryHint() override {
    ++hintAsks;
    return hint;
  }
  void Skip() override { ++skips; }
  void OnLocationStart() override { LoadState(); }
  void GetState(std::string& state) override { state = own; }
  void SetState(const std::string& state) override { restored = state; }
  int clicks = 0;
  int skips = 0;
  int hintAsks = 0;
  bool mouseOver = true;
  bool hint = false;
  std::string own;
  std::string restored;
};

cGameObject* CreateRecordingPuzzle(const std::string& name, cGameObject* parent) {
  return new RecordingPuzzle(name, parent);
}

struct PuzzlePanel : cGamePanelBase {
  using cGamePanelBase::cGamePanelBase;
  bool HasSelectedItem() override { return itemHeld; }
  bool itemHeld = false;
};

// Turns an offset from the point (512, 384), with y pointing up, into a screen pixel with y
// pointing down: (30, 25) becomes (542, 359).
testsupport::sScreenPoint PuzzlePixelOf(int x, int y) { return {512 + x, 384 - y}; }

class HardcodeLogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bench = std::make_unique<testsupport::cGameBench>(testsupport::GamePlayerOptions({"location/data"}));
    ASSERT_TRUE(bench->Start());
    // Has to precede Enter, which casts the location's "left" and "right" to RecordingPuzzle and
    // fails if either is another type.
    GetSceneManager()->GetFactory().RegisterType("test_puzzle", &CreateRecordingPuzzle);
    sGameScreenCreators creators;
    creators.panel = screentest::PostedMember(panel, "game_panel");
    SetGameScreenCreators(creators);
  }
  void TearDown() override {
    // The creators made from this fixture's panel member are replaced by empty ones, so they do
    // not outlast the test.
    SetGameScreenCreators(sGameScreenCreators());
    bench.reset();
  }
  // The location entered with the saved text of both puzzles (none: nothing).
  void Enter(const std::string& saved = std::string()) {
    // The text must be in the player's record before the location is entered, because the puzzles
    // load it from OnLocationStart. That needs a player, hence the manager and profile steps
    // first.
    if (!saved.empty()) {
      bench->StartManager();
      bench->CreatePlayer(u"Bench");
      GetCurrentGameProfile()->GetLocationRecord("room_puzzle").m_variables["__test_puzzle_state"] = saved;
    }
    room = bench->EnterLocation("room_puzzle");
    ASSERT_NE(room, nullptr);
    left = dynamic_cast<RecordingPuzzle*>(room->FindObjectByPath("left"));
    right = dynamic_cast<RecordingPuzzle*>(room->FindObjectByPath("right"));
    button = room->FindChildRecursive("skip_button");
    ASSERT_TRUE(left && right && button);
  }
  // Usable only after Enter has set the room. Either puzzle's SaveState replaces this one text.
  std::string& Saved() { return room->GetRecord()->m_variables["__test_puzzle_state"]; }

  std::unique_ptr<testsupport::cGameBench> bench;
  PuzzlePanel* panel = nullptr;
  cLocationForm* room = nullptr;
  RecordingPuzzle* left = nullptr;
  RecordingPuzzle* right = nullptr;
  cGameObject* button = nullptr;
};

TEST_F(HardcodeLogicTest, PuzzlesRegisterWithTheirLocationAndShareTheFirstSkipButton) {
  Enter();
  // The order matters as well as the content: the hint test relies on "left" being asked before
  // "right".
  EXPECT_EQ(room->GetLogic().GetPuzzles(), (std::vector<cHardcodeLogic*>{left, right}));
  EXPECT_EQ(left->GetOwner(), room);
  EXPECT_EQ(left->GetSkipButton(), button);
  EXPECT_EQ(right->GetSkipButton(), button);
  EXPECT_TRUE(IsClickEnabled(left));

  // Outside a location nothing registers and the variable is scratch.
  RecordingPuzzle loose("loose", nullptr);
  EXPECT_EQ(loose.GetOwner(), nullptr);
  // The written "lost" must not come back on the next read, as a puzzle without an owner has no
  // record to keep it in.
  loose.GetLocationVariable("x") = "lost";
  EXPECT_EQ(loose.GetLocationVariable("x"), "");
  loose.SaveState();
  EXPECT_EQ(room->GetLogic().GetPuzzles().size(), 2u);
}

TEST_F(HardcodeLogicTest, SavedTextsRestoreTheStageAndTheProgress) {
  // saved, stage, progress, puzzle text
  const std::tuple<const char*, int, float, const char*> cases[] = {
      {"c\tsolved", 4, 0.0f, "solved"},
      {"p0.500000\tx", 2, 0.5f, "x"},
      {"p\t", 2, 0.0f, ""},
      {"p7\t", 3, 1.0f, ""},  // clamped to the clip's end: charged at the first frame
      {"pnan\t", 2, 0.0f, ""},
      {"e\t", 3, 0.0f, ""},
      // the stage as it was: charging since the first frame
      {"z\tq", 2, 0.0f, "q"},
      {"no tab", 2, 0.0f, "no tab"},
  };
  // The text is split at the tab: "p0.500000\tx" gives stage 2, progress 0.5 and "x" for SetState.
  // An unknown letter still passes on what follows the tab, while a text without a tab goes to the
  // puzzle whole.
  for (const auto& [saved, stage, progress, text] : cases) {
    SCOPED_TRACE(saved);
    Enter(saved);
    EXPECT_EQ(left->GetSkipStage(), stage);
    EXPECT_FLOAT_EQ(left->GetSkipProgress(), progress);
    EXPECT_EQ(left->restored, text);
    if (stage == 4) EXPECT_FALSE(button->IsVisible());
    if (stage == 2) {
      EXPECT_TRUE(button->IsVisible());
      EXPECT_FALSE(button->IsEnabled());
    }
    // Each case needs a new game and profile. The closing SetUp also leaves a live bench for the
    // framework's own TearDown after the last case.
    TearDown();
    SetUp();
  }
}

TEST_F(HardcodeLogicTest, TheButtonChargesOverItsClipAndTheSavedTextStartsWithTheStage) {
  // Starting from "h" keeps the button at stage 0; with no usable stage letter it would already be
  // charging after the first frame.
  Enter("h\t");
  EXPECT_EQ(left->GetSkipStage(), 0);
  EXPECT_FALSE(button->IsVisible());
  left->ArmSkipButton();
  EXPECT_EQ(left->GetSkipStage(), 1);
  EXPECT_FALSE(button->IsVisible());
  // Arming alone changes only the stage; the button appears, still disabled, when the next frame
  // starts the clip.
  bench->Step(0.05f);
  EXPECT_EQ(left->GetSkipStage(), 2);
  EXPECT_TRUE(button->IsVisible());
  EXPECT_FALSE(button->IsEnabled());
  // Four frames of 0.05 s on the 1 s clip bring the progress to about 0.2. The bounds below leave
  // room for a frame more or less.
  bench->Run(0.2, 0.05f);
  left->SaveState();
  const std::string charging = Saved();
  ASSERT_GE(charging.size(), 3u);
  EXPECT_EQ(charging[0], 'p');
  // The number starts after the "p", and stof stops reading at the tab.
  const float saved = std::stof(charging.substr(1));
  EXPECT_GT(saved, 0.15f);
  EXPECT_LT(saved, 0.35f);
  EXPECT_EQ(charging.substr(charging.find('\t')), "\t");
  // Another full second is longer than what remains of the clip, so the charge must be complete.
  bench->Run(1.0, 0.05f);
  EXPECT_EQ(left->GetSkipStage(), 3);
  EXPECT_TRUE(button->IsEnabled());
  left->own = "mine";
  left->SaveState();
  EXPECT_EQ(Saved(), "e\tmine");
}

// A button holds one "on_click": the puzzle bound last takes the skip.
TEST_F(HardcodeLogicTest, TheChargedButtonSkipsUnlessAnItemIsHeld) {
  // Both puzzles load the same "e" and are charged, so the item in hand is the only thing that can
  // stop the first click.
  Enter("e\t");
  bench->Step(0.05f);
  panel->itemHeld = true;
  button->FireEvent("on_click");
  EXPECT_EQ(left->skips + right->skips, 0);
  panel->itemHeld = false;
  button->FireEvent("on_click");
  EXPECT_EQ(right->skips, 1);
  EXPECT_EQ(right->GetSkipStage(), 4);
  bench->Step(0.05f);
  EXPECT_FALSE(button->IsVisible());
  right->SaveState();
  EXPECT_EQ(Saved(), "c\t");
  // FireEvent reaches the handler even though the button is hidden, which shows that stage 4
  // itself refuses a second skip.
  button->FireEvent("on_click");
  EXPECT_EQ(right->skips, 1);
}

TEST_F(HardcodeLogicTest, ExpertModeHidesTheButtonsParent) {
  Enter();
  bench->Step(0.05f);
  EXPECT_TRUE(button->GetParent()->IsVisible());
  GetCurrentGameProfile()->SetExpertMode(true);
  // The profile flag takes effect on the button's parent during a frame, so one has to pass before
  // the check.
  bench->Step(0.05f);
  EXPECT_FALSE(button->GetParent()->IsVisible());
}

TEST_F(HardcodeLogicTest, APuzzleIsHoveredOnlyWhenStrictlyNearerAndItsOwnTestAgrees) {
  Enter();
  cGameLogic& logic = room->GetLogic();
  bench->MoveMouse(PuzzlePixelOf(30, 25));  // "right" in front of the door
  bench->Run(0.1, 0.05f);
  EXPECT_EQ(logic.GetHoveredPuzzle(), right);
  // The mouse is only moved, not pressed: a hovered puzzle gets OnClick once per frame. Earlier
  // frames have already counted, so the test compares with the count so far.
  const int clicks = right->clicks;
  bench->Step(0.05f);
  EXPECT_EQ(right->clicks, clicks + 1);

  // With its own test refusing, "right" no longer covers the door, and the click at the same pixel
  // falls through to it.
  right->mouseOver = false;
  bench->Click(PuzzlePixelOf(30, 25));
  bench->Step(0.05f);
  EXPECT_EQ(logic.GetHoveredPuzzle(), nullptr);
  EXPECT_TRUE(bench->LogHas("last clicked object: door"));

  // Here the puzzle's own test would agree, but the cover is nearer, so "left" gets neither hover
  // nor click.
  bench->Click(PuzzlePixelOf(-270, 25));  // the cover lies in front of "left"
  bench->Step(0.05f);
  EXPECT_EQ(logic.GetHoveredPuzzle(), nullptr);
  EXPECT_EQ(left->clicks, 0);
  EXPECT_TRUE(bench->LogHas("last clicked object: cover"));
}

TEST_F(HardcodeLogicTest, TheHintGoesToTheFirstVisibleClickablePuzzleThatShowsOne) {
  Enter();
  cGameLogic& logic = room->GetLogic();
  EXPECT_FALSE(logic.TryPuzzleHint());
  left->hint = right->hint = true;
  // The failed search above has already asked "right", so its count is cleared to show that "left"
  // answering ends the search.
  right->hintAsks = 0;
  EXPECT_TRUE(logic.TryPuzzleHint());
  EXPECT_EQ(right->hintAsks, 0);
  left->SetVisible(false);
  bench->Step(0.05f);
  EXPECT_TRUE(logic.TryPuzzleHint());
  EXPECT_EQ(right->hintAsks, 1);
  // "left" is still hidden and "right" still has a hint to give, so the click flag alone turns the
  // answer to false.
  SetClickEnable(right, false);
  EXPECT_FALSE(logic.TryPuzzleHint());
}

}  // namespace
