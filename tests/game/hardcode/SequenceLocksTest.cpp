// The bead lock "location_3_1" (three rings, correct 305, start 000) and its
// display "bead_view", the classics "classics_loc" (buttons 1..3, code 312,
// a skip button) and the bag lock "bag_loc" (four buttons, 1, 2, 3, 4) on
// tests/fixtures/hardcode/data. Ring, button or click area N lies at
// x -300 + 200 (N - 1) .. +100; the bead lock's rings turn by their shapes at
// y 0..50, their up buttons at y 100..150 and down buttons at y -100..-50.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL2BagLock.h"
#include "hardcode/HcL2_4Classics.h"
#include "hardcode/HcL3_1Lock.h"

namespace {

using puzzletest::ScenePixel;

// Drives a ring lock, two button locks and the display that mirrors the ring lock. Tests enter a
// lock, often with a saved state, press areas by number and read the values, clips, sounds, event
// and saved text. Timing matters throughout: the bead lock judges its rings after a turn has
// ended, the classics undo a wrong entry after the press clip, and the bag lock holds an entry for
// half a second in a checking state that gives no hints.
testsupport::sScreenPoint RowPoint(int n, int y) { return ScenePixel(-250 + 200 * (n - 1), y + 25); }
testsupport::sScreenPoint UpPoint(int n) { return RowPoint(n, 100); }
testsupport::sScreenPoint DownPoint(int n) { return RowPoint(n, -100); }
testsupport::sScreenPoint AreaPoint(int n) { return RowPoint(n, 0); }

class SequenceLocksTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL3_1Lock* EnterBead(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"location_3_1.__hc_l3_1_lock_state", "i\t" + saved});
    return dynamic_cast<HcL3_1Lock*>(Enter("location_3_1", "lock", variables));
  }
  HcL2_4Classics* EnterClassics(const std::string& known, const std::string& saved = std::string()) {
    // Whether the code is known is stored under location_2_4, another location's name, while the
    // entry is saved under classics_loc.
    std::vector<std::pair<std::string, std::string>> variables = {{"location_2_4.classics_code", known}};
    if (!saved.empty()) variables.push_back({"classics_loc.__hc_l2_4_classics_state", "h\t" + saved});
    return dynamic_cast<HcL2_4Classics*>(Enter("classics_loc", "classics", variables));
  }
  HcL2BagLock* EnterBag(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"bag_loc.__hc_l2_bag_lock_state", "i\t" + saved});
    return dynamic_cast<HcL2BagLock*>(Enter("bag_loc", "bag", variables));
  }
  static std::vector<int> Values(const HcL3_1Lock* lock) {
    std::vector<int> values;
    for (const BeadPart& part : lock->GetParts()) values.push_back(part.m_value);
    return values;
  }
  template <class Puzzle>
  static std::vector<int> Pressed(const Puzzle* puzzle) {
    std::vector<int> pressed;
    // Gives button numbers from 1 in ascending order, not in the order pressed: an entry of 31
    // reads as 1, 3.
    for (size_t i = 0; i < puzzle->GetButtons().size(); ++i)
      if (puzzle->GetButtons()[i].m_pressed) pressed.push_back(static_cast<int>(i) + 1);
    return pressed;
  }
};

TEST_F(SequenceLocksTest, ABeadRingStepsUpAndDownThroughSevenAndZero) {
  HcL3_1Lock* lock = EnterBead("700");
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(lock->GetParts().size(), 3u);
  ASSERT_EQ(lock->GetButtons().size(), 6u);
  Hover(UpPoint(1));
  EXPECT_TRUE(FingerRequested());
  // QuickTap lets one frame pass, so the 0.1 s clip is still running and the second press falls
  // into the turn.
  QuickTap(UpPoint(1));
  EXPECT_TRUE(Plays("part_1", "move_7_0"));
  EXPECT_EQ(Values(lock)[0], 0);
  EXPECT_EQ(SoundStarts("bead_up"), 1u);
  QuickTap(UpPoint(1));
  EXPECT_EQ(Values(lock)[0], 0) << "a turning ring is deaf";
  bench->Run(0.2);

  // Down from 0 is 7: the ring plays move_7_0 in reverse for this, so its progress has to fall
  // from frame to frame.
  bench->Click(DownPoint(1));
  cGameObject* ring = Object("part_1");
  ASSERT_TRUE(ring->GetAnimation().IsPlaying("move_7_0"));
  const float start = ring->GetAnimation().GetProgress("move_7_0");
  EXPECT_GT(start, 0.5f) << "backwards from 0.99";
  bench->Step();
  EXPECT_LT(ring->GetAnimation().GetProgress("move_7_0"), start);
  EXPECT_EQ(Values(lock)[0], 7);
  EXPECT_EQ(SoundStarts("bead_down"), 1u);
  bench->Run(0.2);
  Tap(AreaPoint(1));
  EXPECT_EQ(Values(lock)[0], 6) << "a click on the ring steps it down";
  // The steps were 7 up to 0, 0 down to 7 and 7 down to 6; the refused press left no trace.
  EXPECT_EQ(SavedText(), "600");
}

TEST_F(SequenceLocksTest, TheBeadLockOpensOnceAfterTheLastTurnEnds) {
  HcL3_1Lock* lock = EnterBead("304");
  ASSERT_NE(lock, nullptr);
  // The last ring goes from 4 to 5 and completes 305, but the lock has to wait for the clip.
  QuickTap(UpPoint(3));
  EXPECT_FALSE(lock->IsSolved()) << "not while the ring turns";
  EXPECT_FALSE(HasEvent("unlocked"));
  bench->Run(0.2);
  EXPECT_TRUE(lock->IsSolved());
  EXPECT_TRUE(HasEvent("unlocked"));
  EXPECT_EQ(SoundStarts("bead_victory"), 1u);
  EXPECT_EQ(SavedText(), "*");
  GetCurrentGameProfile()->RemoveEvent("location_3_1", "unlocked");
  Tap(UpPoint(1));
  EXPECT_EQ(Values(lock), (std::vector<int>{3, 0, 5}));
  EXPECT_FALSE(HasEvent("unlocked"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SoundStarts("bead_victory"), 1u);
}

TEST_F(SequenceLocksTest, TheBeadHintPointsAtTheButtonTowardsTheCorrectDigit) {
  // ring 1 at 5 (correct 3): down; at 1: up.
  for (const char* saved : {"505", "105"}) {
    SCOPED_TRACE(saved);
    ASSERT_NE(EnterBead(saved), nullptr);
    ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
    EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -300.0f);
    EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, saved[0] == '5' ? -100.0f : 100.0f);
    Restart();
  }
}

// Profile texts: "*" leaves an inert lock, characters outside 0..7 read 0,
// an empty text poses the starting code.
TEST_F(SequenceLocksTest, SavedBeadTextsRestoreSilently) {
  HcL3_1Lock* lock = EnterBead("*");
  ASSERT_NE(lock, nullptr);
  bench->Run(0.2);
  EXPECT_TRUE(lock->IsSolved());
  EXPECT_FALSE(HasEvent("unlocked"));
  Hover(UpPoint(1));
  EXPECT_FALSE(FingerRequested());
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Restart();
  // 8 is past the last digit, z is none, and the third character is missing: all three read 0.
  lock = EnterBead("8z");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(Values(lock), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(PosedAtEnd("part_1", "move_7_0"));
  Tap(UpPoint(2));
  EXPECT_EQ(Values(lock), (std::vector<int>{0, 1, 0}));
}

// The lock publishes its rings when left; the display shows them when its
// scene starts and follows a change at the next input pass.
TEST_F(SequenceLocksTest, TheDisplayFollowsThePublishedCode) {
  HcL3_1Lock* lock = EnterBead("207");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(SavedText(), "207");
  // Leaving the location is what publishes the code. From here on room is the display's location,
  // and lock must not be used again.
  ASSERT_NE(GoTo("bead_view"), nullptr);
  EXPECT_EQ(GetCurrentGameProfile()->FindVariable("location_3_1.__lock_code"), "207");
  auto* display = dynamic_cast<HcL3_1LockDisplay*>(Find("display"));
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(display->GetCode(), "207");
  // Each digit is posed as the end of the clip rising to it: 2 by move_1_2, 0 by move_7_0, 7 by
  // move_6_7.
  EXPECT_TRUE(PosedAtEnd("part_1", "move_1_2"));
  EXPECT_TRUE(PosedAtEnd("part_2", "move_7_0"));
  EXPECT_TRUE(PosedAtEnd("part_3", "move_6_7"));
  // Takes the lock's place: the variable alone changes, and a frame later the display has to have
  // taken up 351.
  GetCurrentGameProfile()->GetVariable("location_3_1.__lock_code") = "351";
  bench->Step();
  EXPECT_EQ(display->GetCode(), "351");
  EXPECT_TRUE(PosedAtEnd("part_1", "move_2_3"));
  EXPECT_TRUE(PosedAtEnd("part_2", "move_4_5"));
}

TEST_F(SequenceLocksTest, BeforeTheCodeIsKnownAClassicsPressIsUndoneWithARemark) {
  HcL2_4Classics* classics = EnterClassics("");
  ASSERT_NE(classics, nullptr);
  EXPECT_FALSE(Object("skip_button")->IsVisible()) << "no skip before the code is known";
  // One frame only, so that the press is seen going in. The sound of the undo must not come before
  // the press clip has ended.
  QuickTap(AreaPoint(2));
  EXPECT_TRUE(Plays("2", "press_button_2"));
  EXPECT_EQ(SoundStarts("classics_press"), 1u);
  EXPECT_EQ(dialogs->added, (std::vector<std::string>{"classics_loc/heroine/button"}));
  EXPECT_EQ(SoundStarts("classics_wrong"), 0u);
  bench->Run(0.2);
  EXPECT_EQ(SoundStarts("classics_wrong"), 1u);
  // After 0.2 s the return clip may be running or finished, so either counts.
  EXPECT_TRUE(Plays("2", "back_buttons") || PosedAtEnd("2", "back_buttons"));
  EXPECT_EQ(SavedText(), "");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());

  dialogs->current = "button";  // the remark still shows
  // While the remark is current, a press asks the dialog manager to go on instead of adding the
  // same remark again.
  Tap(AreaPoint(2));
  EXPECT_EQ(dialogs->readyToNext, 1);
  EXPECT_EQ(dialogs->added.size(), 1u);
}

TEST_F(SequenceLocksTest, TheKnownCodeSolvesTheClassicsAndAWrongEntryIsUndone) {
  HcL2_4Classics* classics = EnterClassics("1");
  ASSERT_NE(classics, nullptr);
  Tap(AreaPoint(3));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -300.0f) << "c_1";
  Tap(AreaPoint(1));
  EXPECT_EQ(Pressed(classics), (std::vector<int>{1, 3}));
  Tap(AreaPoint(2));
  EXPECT_TRUE(classics->IsSolved());
  EXPECT_TRUE(HasEvent("complete"));
  for (const char* area : {"c_1", "c_2", "c_3"}) EXPECT_FALSE(Object(area)->IsVisible()) << area;
  EXPECT_EQ(SavedText(), "*");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());

  Restart();
  classics = EnterClassics("1");
  ASSERT_NE(classics, nullptr);
  Tap(AreaPoint(3));
  // The code goes on with 1 after 3, so 2 is already wrong as the second press, and the entry is
  // cleared without waiting for a third.
  Tap(AreaPoint(2));
  EXPECT_TRUE(Pressed(classics).empty());
  EXPECT_EQ(SoundStarts("classics_wrong"), 1u);
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_EQ(SavedText(), "");
}

TEST_F(SequenceLocksTest, TheClassicsSkipButtonWaitsForTheCodeThenCompletesThePuzzle) {
  HcL2_4Classics* classics = EnterClassics("");
  ASSERT_NE(classics, nullptr);
  bench->Run(1.5);
  EXPECT_EQ(classics->GetSkipStage(), cHardcodeLogic::kSkipHidden);
  // The first 1.5 s left the skip button hidden; it charges only once the code is known, which may
  // happen while the location is open.
  GetCurrentGameProfile()->GetVariable("location_2_4.classics_code") = "2";
  bench->Run(1.5);
  ASSERT_EQ(classics->GetSkipStage(), cHardcodeLogic::kSkipCharged);
  Object("skip_button")->FireEvent("on_click");
  bench->Step();
  EXPECT_TRUE(classics->IsSolved());
  EXPECT_TRUE(HasEvent("complete"));
}

// A saved entry on the code goes on; before the code is known it is undone.
TEST_F(SequenceLocksTest, ASavedClassicsEntryComesBackPressed) {
  HcL2_4Classics* classics = EnterClassics("1", "31");
  ASSERT_NE(classics, nullptr);
  EXPECT_EQ(Pressed(classics), (std::vector<int>{1, 3}));
  // The text keeps the order of pressing, 3 before 1, so that 2 can still complete 312.
  EXPECT_EQ(classics->GetEntered(), "31");
  EXPECT_TRUE(PosedAtEnd("3", "press_button_3"));
  EXPECT_EQ(SoundStarts("classics_wrong"), 0u);
  Tap(AreaPoint(2));
  EXPECT_TRUE(classics->IsSolved());
  Restart();
  classics = EnterClassics("", "31");
  ASSERT_NE(classics, nullptr);
  EXPECT_TRUE(Pressed(classics).empty());
  EXPECT_EQ(SavedText(), "");
}

TEST_F(SequenceLocksTest, TheBagLockOpensHalfASecondAfterTheFourthPress) {
  HcL2BagLock* bag = EnterBag();
  ASSERT_NE(bag, nullptr);
  Hover(AreaPoint(1));
  EXPECT_TRUE(FingerRequested());
  // Each press ends its clip before the next; the saved text then has a star for each pressed
  // button and a dash for the one left.
  for (int n : {1, 2, 3}) Tap(AreaPoint(n));
  EXPECT_EQ(Pressed(bag), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(PosedAtEnd("picture_2", "show"));
  EXPECT_EQ(SavedText(), "***-");
  bench->Click(AreaPoint(4));
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kChecking);
  EXPECT_EQ(SoundStarts("plastic_put"), 4u);
  // 0.4 s is short of the half second, 0.6 s is past it. The buttons come out again even though
  // the entry was right.
  bench->Run(0.4);
  EXPECT_FALSE(HasEvent("unlocked"));
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("unlocked"));
  EXPECT_TRUE(Pressed(bag).empty());
  EXPECT_TRUE(Plays("button_1", "unmove") || PosedAtEnd("button_1", "unmove"));
  EXPECT_EQ(SavedText(), "V");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(SequenceLocksTest, AWrongFirstBagButtonIsJudgedAtOnceAndReleased) {
  HcL2BagLock* bag = EnterBag();
  ASSERT_NE(bag, nullptr);
  // An entry need not be full to be judged: 2 cannot begin 1, 2, 3, 4, so checking starts with the
  // first press.
  bench->Click(AreaPoint(2));
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kChecking);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "no hint while checking";
  bench->Run(0.6);
  EXPECT_TRUE(Pressed(bag).empty());
  EXPECT_EQ(bag->GetEntered(), "");
  bench->Run(0.2);
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kIdle);
  EXPECT_EQ(SavedText(), "----");
  EXPECT_FALSE(HasEvent("unlocked"));
}

TEST_F(SequenceLocksTest, TheBagHintQueuesEffectsOnTheButtonsLeft) {
  HcL2BagLock* bag = EnterBag("*---");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(Pressed(bag), (std::vector<int>{1}));
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kIdle);
  EXPECT_TRUE(PosedAtEnd("picture_1", "show"));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  const auto& effects = panel->hint.effects;
  ASSERT_EQ(effects.size(), 3u);
  // Buttons 2, 3 and 4 are left at x -100, 100 and 300, with delays of 0, 0.6 and 1.2 s, so the
  // effects show the order to press.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(effects[i].position.x, -100.0f + 200.0f * i);
    EXPECT_FLOAT_EQ(effects[i].delay, 0.6f * i);
  }
}

TEST_F(SequenceLocksTest, AFullSavedBagEntryIsJudgedInTheNextUpdate) {
  // Four stars are a complete entry that has not been judged yet. One frame is enough to solve it,
  // without the half second, and the event is still due.
  HcL2BagLock* bag = EnterBag("****");
  ASSERT_NE(bag, nullptr);
  bench->Step();
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kSolved);
  EXPECT_TRUE(HasEvent("unlocked"));
  Restart();
  // V, in contrast, marks a lock that is already solved, so it comes back in that state without an
  // event and ignores the cursor.
  bag = EnterBag("V");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->GetLockState(), HcL2BagLock::kSolved);
  EXPECT_FALSE(HasEvent("unlocked"));
  Hover(AreaPoint(1));
  EXPECT_FALSE(FingerRequested());
}

}  // namespace
