// The number-wheel puzzles on tests/fixtures/hardcode/data: the suitcase
// lock "ce_l1_2_suitcase" (five numbers a wheel, start 111, win 314), the
// papers' lock "l8_2_papers" (four, start 441, win 123) and the cashbox
// "cashbox_loc" (code 198, start 6, 1, 2). Wheel N's click area lies at
// x -300 + 200 (N - 1) .. +100, y 0..50; each scene has a fourth pair.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcCeL1_2Codelock.h"
#include "hardcode/HcL2Cashbox.h"

namespace {

using puzzletest::ScenePixel;

// Turns number wheels with bench clicks on three puzzles and checks their digits, clips, sounds,
// hints, events and saved texts. The two code locks judge the code when a turn ends, whereas the
// cashbox waits for its lever to be pulled. A wheel's number changes as its turn starts, and a
// puzzle ignores further clicks while a wheel turns, so the tests use quick taps to look inside a
// turn and full taps to complete it. Each entry helper first writes the variable that makes its
// puzzle react.
testsupport::sScreenPoint WheelPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 25); }
const testsupport::sScreenPoint kLeverPoint = ScenePixel(50, -175);

class WheelLocksTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcCeL1_2Codelock* EnterSuitcase(const std::string& code, const std::string& saved = std::string()) {
    // The code variable lives in the record of "ce_l1_2_code_lock", not in that of the suitcase's
    // own location. Passing an empty code gives the state in which the player does not know it
    // yet.
    std::vector<std::pair<std::string, std::string>> variables = {{"ce_l1_2_code_lock.code", code}};
    if (!saved.empty()) variables.push_back({"ce_l1_2_suitcase.__hc_ce_l1_2_codelock_state", "i\t" + saved});
    return dynamic_cast<HcCeL1_2Codelock*>(Enter("ce_l1_2_suitcase", "lock", variables));
  }
  HcL2Cashbox* EnterCashbox(const std::string& saved = std::string()) {
    // The cashbox reacts only when it is switched on, so the helper does this for every entry. The
    // test of the switched-off cashbox enters without the helper.
    std::vector<std::pair<std::string, std::string>> variables = {{"cashbox_loc.cashbox_on", "1"}};
    if (!saved.empty()) variables.push_back({"cashbox_loc.__hc_l2_cashbox_state", "i\t" + saved});
    return dynamic_cast<HcL2Cashbox*>(Enter("cashbox_loc", "cashbox", variables));
  }
  // A template because the locks and the cashbox are different classes; it needs no more than
  // GetWheels and an m_position in each wheel.
  template <class Puzzle>
  static std::vector<int> Digits(const Puzzle* puzzle) {
    std::vector<int> digits;
    for (const auto& wheel : puzzle->GetWheels()) digits.push_back(wheel.m_position);
    return digits;
  }
  void TapWheel(int n, int times = 1) {
    for (int i = 0; i < times; ++i) Tap(WheelPoint(n));
  }
};

TEST_F(WheelLocksTest, TheSuitcaseOpensOnceWhenTheLastTurnEndsOnTheWinCode) {
  HcCeL1_2Codelock* lock = EnterSuitcase("1");
  ASSERT_NE(lock, nullptr);
  ASSERT_EQ(lock->GetWheels().size(), 3u) << "the fourth pair is left alone";
  // A wheel at rest is posed at the end of the clip that leads to its number. For 1 on a
  // five-number wheel that is the clip from 5.
  EXPECT_TRUE(PosedAtEnd("numeral_1", "move_5_1"));
  Hover(WheelPoint(1));
  EXPECT_TRUE(FingerRequested());
  // From 1, 1, 1 two turns bring wheel 1 to 3 and two bring wheel 3 to 3, so the code reads 3, 1,
  // 3 and lacks one turn.
  TapWheel(1, 2);
  TapWheel(3, 2);
  EXPECT_EQ(SoundStarts("ce_click"), 4u);
  // A quick tap leaves the clip running, which lets the next checks see the lock between the last
  // click and the opening.
  QuickTap(WheelPoint(3));
  EXPECT_TRUE(Plays("numeral_3", "move_3_4"));
  EXPECT_EQ(lock->GetLockState(), HcCeL1_2Codelock::kTurning);
  EXPECT_FALSE(HasEvent("codelock_complete")) << "not before the clip ends";
  bench->Run(0.2);
  EXPECT_EQ(Digits(lock), (std::vector<int>{3, 1, 4}));
  EXPECT_TRUE(HasEvent("codelock_complete"));
  EXPECT_EQ(SavedText(), "*,3,1,4,");

  // Removed so that a second opening would be noticed.
  GetCurrentGameProfile()->RemoveEvent("ce_l1_2_suitcase", "codelock_complete");
  TapWheel(1);
  EXPECT_EQ(Digits(lock), (std::vector<int>{3, 1, 4})) << "opened: no more turns";
  EXPECT_FALSE(HasEvent("codelock_complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(WheelLocksTest, TheFiveNumberWheelWrapsFromFiveToOne) {
  HcCeL1_2Codelock* lock = EnterSuitcase("1", "5,1,1,");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(PosedAtEnd("numeral_1", "move_4_5"));
  QuickTap(WheelPoint(1));
  EXPECT_TRUE(Plays("numeral_1", "move_5_1"));
  // The wheel already counts as 1 although its clip has just started.
  EXPECT_EQ(Digits(lock)[0], 1);
}

TEST_F(WheelLocksTest, UntilTheCodeIsKnownTheLockIgnoresTheCursorAndSavesNothing) {
  HcCeL1_2Codelock* lock = EnterSuitcase("");
  ASSERT_NE(lock, nullptr);
  Hover(WheelPoint(1));
  // Two different wheels are tried, and both must keep their 1.
  TapWheel(1);
  TapWheel(2);
  EXPECT_EQ(Digits(lock), (std::vector<int>{1, 1, 1}));
  EXPECT_FALSE(FingerRequested());
  EXPECT_EQ(SoundStarts("ce_click"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint()) << "the hint goes on to the scripts";
  EXPECT_EQ(SavedText(), "");
}

// Left while a wheel turned: the digits without "*"; back, the lock is ready
// even on the win code and opens only after a further turn ends on it.
TEST_F(WheelLocksTest, ALockLeftMidTurnComesBackReadyAndWaitsForAnotherTurn) {
  HcCeL1_2Codelock* lock = EnterSuitcase("1", "3,1,3,");
  ASSERT_NE(lock, nullptr);
  QuickTap(WheelPoint(3));
  ASSERT_EQ(lock->GetLockState(), HcCeL1_2Codelock::kTurning);
  // Read before the restart, because the text is to be handed to a fresh session as a profile
  // would hold it. It already carries the new 4, but no "*".
  const std::string midTurn = SavedText();
  EXPECT_EQ(midTurn, "3,1,4,");

  Restart();
  lock = EnterSuitcase("1", midTurn);
  ASSERT_NE(lock, nullptr);
  bench->Run(0.2);
  // The restored digits are the win code, yet the lock is only ready: the code is judged at the
  // end of a turn, not on entry.
  EXPECT_EQ(lock->GetLockState(), HcCeL1_2Codelock::kReady);
  EXPECT_EQ(Digits(lock), (std::vector<int>{3, 1, 4}));
  EXPECT_FALSE(HasEvent("codelock_complete"));
  EXPECT_TRUE(room->GetLogic().TryPuzzleHint()) << "true though every wheel is right";
  EXPECT_TRUE(panel->hint.hints.empty());
  // Four turns take wheel 3 from 4 through 5, 1 and 2 to 3, and the fifth below brings it back to
  // 4, where the lock opens.
  TapWheel(3, 4);
  EXPECT_FALSE(HasEvent("codelock_complete"));
  TapWheel(3);
  EXPECT_TRUE(HasEvent("codelock_complete"));
}

// The papers' lock wraps from 4 to 1, and leaving mirrors its wheels on the
// digit objects, which a rebuilt view shows again.
TEST_F(WheelLocksTest, ThePapersLockMirrorsItsWheelsOnTheDigitObjects) {
  auto* lock = dynamic_cast<HcL8Codelock*>(Enter("l8_2_papers", "lock", {{"location_8_2.code", "1"}}));
  ASSERT_NE(lock, nullptr);
  // From 4, 4, 1 wheel 1 turns to 1 here and to 2 with the next tap. Wheel 2 goes through 1 to 2,
  // and wheel 3 is left at 1.
  QuickTap(WheelPoint(1));
  EXPECT_TRUE(Plays("numeral_1", "move_4_1"));
  bench->Run(0.2);
  TapWheel(1);
  TapWheel(2, 2);
  EXPECT_EQ(Digits(lock), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(SavedText(), "2,2,1,");
  // Going to another location and back makes the lock write its wheels to the digit objects and
  // then rebuilds the view that shows them.
  ASSERT_NE(GoTo("bag_loc"), nullptr);
  ASSERT_NE(GoTo("l8_2_papers"), nullptr);
  int shown = 0, hidden = 0;
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 4; ++b) {
      // The name gives the wheel first and its number second, so "d(3-1)" is wheel 3 showing 1.
      // Three wheels with four numbers make twelve objects, of which one per wheel may be visible.
      cGameObject* digit = Object("d(" + std::to_string(a) + "-" + std::to_string(b) + ")");
      ASSERT_NE(digit, nullptr);
      (digit->IsVisible() ? shown : hidden) += 1;
    }
  EXPECT_EQ(shown, 3);
  EXPECT_EQ(hidden, 9);
  for (const char* name : {"d(1-2)", "d(2-2)", "d(3-1)"}) EXPECT_TRUE(Object(name)->IsVisible()) << name;
  // The old pointer belongs to the view that was left, so the lock is looked up again.
  lock = dynamic_cast<HcL8Codelock*>(Find("lock"));
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(Digits(lock), (std::vector<int>{2, 2, 1}));
}

TEST_F(WheelLocksTest, TheLockHintPointsAtTheFirstWrongWheel) {
  // Against the win code 3, 1, 4 wheel 1 is right and both others are wrong, so wheel 2 has to be
  // the one shown.
  ASSERT_NE(EnterSuitcase("1", "3,2,2,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f) << "wheel 2's click area";
  EXPECT_EQ(panel->hint.hints[0].item, "");
}

// Saved texts as a profile may hold them: numbers outside the wheel keep
// the wheel, "*" restores the open lock without an event.
TEST_F(WheelLocksTest, SavedTextsRestoreTheWheelsSilently) {
  // The "*" alone decides that the lock is open, even with 1, 2, 3, which is not the win code. In
  // the second text no entry is usable, so the wheels keep 1. In the third the 7 is refused, wheel
  // 2 keeps 1, and the numbers past the third are ignored.
  const std::tuple<const char*, int, std::vector<int>> cases[] = {
      {"*,1,2,3,", HcCeL1_2Codelock::kOpened, {1, 2, 3}},
      {"*,9,0,x,", HcCeL1_2Codelock::kOpened, {1, 1, 1}},
      {"2,7,3,4,5,", HcCeL1_2Codelock::kReady, {2, 1, 3}},
  };
  for (const auto& [saved, state, digits] : cases) {
    SCOPED_TRACE(saved);
    HcCeL1_2Codelock* lock = EnterSuitcase("1", saved);
    ASSERT_NE(lock, nullptr);
    bench->Run(0.2);
    EXPECT_EQ(lock->GetLockState(), state);
    EXPECT_EQ(Digits(lock), digits);
    EXPECT_FALSE(HasEvent("codelock_complete"));
    // A fresh session for each text, so that no state of the previous one can pass for a restored
    // one.
    Restart();
  }
  HcCeL1_2Codelock* lock = EnterSuitcase("1", "*,1,2,3,");
  ASSERT_NE(lock, nullptr);
  EXPECT_TRUE(PosedAtEnd("numeral_2", "move_1_2"));
  EXPECT_TRUE(PosedAtEnd("numeral_3", "move_2_3"));
}

TEST_F(WheelLocksTest, TheCashboxWheelTurnsOnFromSixThroughNineToZero) {
  HcL2Cashbox* cashbox = EnterCashbox();
  ASSERT_NE(cashbox, nullptr);
  ASSERT_EQ(cashbox->GetWheels().size(), 3u);
  EXPECT_EQ(cashbox->GetCode(), (std::vector<int>{1, 9, 8}));
  Hover(WheelPoint(1));
  EXPECT_TRUE(FingerRequested());
  // The wheel has ten numbers, 0 to 9, so the turn after 9 leads to 0. The clip names carry the
  // old and the new number.
  for (const char* clip : {"move_6_7", "move_7_8", "move_8_9", "move_9_0"}) {
    QuickTap(WheelPoint(1));
    EXPECT_TRUE(Plays("part_1", clip)) << clip;
    QuickTap(WheelPoint(1));  // deaf while it turns
    bench->Run(0.2);
  }
  EXPECT_EQ(SoundStarts("cash_rotate"), 4u);
  EXPECT_EQ(SavedText(), "0,1,2,");
}

TEST_F(WheelLocksTest, AWrongPullSaysSoAndLetsTheLeverUpBeforeTheRegisterReactsAgain) {
  HcL2Cashbox* cashbox = EnterCashbox();
  ASSERT_NE(cashbox, nullptr);
  QuickTap(kLeverPoint);
  EXPECT_TRUE(Plays("handle_1", "down"));
  EXPECT_EQ(SoundStarts("cash_lever"), 1u);
  // Steps until the wrong-number line appears and stops in that very frame, so that the lever's
  // way up can still be seen running. The limit of 30 frames ends the wait if no line comes, and
  // the next check then fails.
  for (int frame = 0; frame < 30 && dialogs->added.empty(); ++frame) bench->Step();
  EXPECT_EQ(dialogs->added, (std::vector<std::string>{"cashbox_loc/heroine/wrong_number"}));
  EXPECT_EQ(dialogs->shown, (std::vector<std::string>{"cashbox_loc/wrong_number"}));
  EXPECT_TRUE(Plays("handle_1", "up"));
  EXPECT_EQ(cashbox->GetCashboxState(), HcL2Cashbox::kWaiting);
  QuickTap(WheelPoint(1));
  EXPECT_EQ(cashbox->GetWheels()[0].m_position, 6) << "deaf until the lever is up";
  // Lets the lever's clip finish, after which the register takes input again.
  bench->Run(0.2);
  EXPECT_EQ(cashbox->GetCashboxState(), HcL2Cashbox::kIdle);
  EXPECT_EQ(Variable("cashbox_done"), "");
  EXPECT_EQ(SavedText(), "6,1,2,");
}

TEST_F(WheelLocksTest, TheRightCodeOpensTheRegister) {
  // The right digits are restored without "*", so the register is still shut and needs the lever
  // to be pulled.
  HcL2Cashbox* cashbox = EnterCashbox("1,9,8,");
  ASSERT_NE(cashbox, nullptr);
  EXPECT_TRUE(PosedAtEnd("part_1", "move_0_1"));
  EXPECT_TRUE(PosedAtEnd("part_2", "move_8_9"));
  EXPECT_TRUE(PosedAtEnd("part_3", "move_7_8"));
  EXPECT_TRUE(PosedAtEnd("handle_1", "up"));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // With no wheel left to correct the hint moves on to the lever, whose click area has its corner
  // at 0, -200.
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 0.0f) << "every wheel right: the lever";
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, -200.0f);
  Tap(kLeverPoint);
  EXPECT_EQ(cashbox->GetCashboxState(), HcL2Cashbox::kOpen);
  EXPECT_EQ(Variable("cashbox_done"), "true");
  EXPECT_EQ(SoundStarts("cash_ticket"), 1u);
  EXPECT_TRUE(dialogs->added.empty());
  EXPECT_EQ(SavedText(), "*,1,9,8,");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(WheelLocksTest, TheCashboxHintPointsAtTheFirstWrongWheel) {
  ASSERT_NE(EnterCashbox("1,5,8,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -100.0f);
  EXPECT_EQ(panel->hint.hints.back().type, 2);
}

TEST_F(WheelLocksTest, ACashboxThatIsOffNeitherReactsNorHintsNorSaves) {
  // Entered directly and not through the helper, so "cashbox_on" is never set.
  auto* cashbox = dynamic_cast<HcL2Cashbox*>(Enter("cashbox_loc", "cashbox"));
  ASSERT_NE(cashbox, nullptr);
  Hover(WheelPoint(1));
  TapWheel(1);
  Tap(kLeverPoint);
  EXPECT_FALSE(FingerRequested());
  EXPECT_EQ(cashbox->GetWheels()[0].m_position, 6);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SavedText(), "");
}

// Numbers outside 0..9 keep their wheel.
TEST_F(WheelLocksTest, ADamagedCashboxTextKeepsItsWheels) {
  // 12 and -3 are refused and there is no third number, so the start digits 6, 1, 2 remain.
  HcL2Cashbox* cashbox = EnterCashbox("12,-3,");
  ASSERT_NE(cashbox, nullptr);
  EXPECT_EQ(Digits(cashbox), (std::vector<int>{6, 1, 2}));
  // The wheel still turns from the number it kept, 1 to 2.
  TapWheel(2);
  EXPECT_EQ(Digits(cashbox), (std::vector<int>{6, 2, 2}));
}

}  // namespace
