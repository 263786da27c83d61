// The typewriter on tests/fixtures/hardcode/data "typewriter_loc": key N
// at x -450 + 150 ((N - 1) mod 6) .. +100, y 100..150 for N 1..6 and y 0..50
// for N 7..12, the lever "element_16" at x -450..-350, y -200..-150; the
// carriage clips on "carriage" (0.1 s). The word is 7, 10, 12, 4.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL4Printingmachine.h"

namespace {

using puzzletest::ScenePixel;

// Types on the typewriter with bench clicks and follows the carriage's clips, the typed keys, the
// sounds, the hint and the saved text. A key starts a step clip on the carriage, and its outcome,
// such as a return or the opening, follows when that 0.1 s clip ends. The tests therefore either
// look right after a click, while the clip still runs, or give it time to finish first.
testsupport::sScreenPoint TypewriterKeyPoint(int n) { return ScenePixel(-400 + 150 * ((n - 1) % 6), n <= 6 ? 125 : 25); }
const testsupport::sScreenPoint kTypewriterLeverPoint = ScenePixel(-400, -175);

class TypewriterTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL4Printingmachine* EnterTypewriter(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    // For an empty text no state variable is written, so the machine starts with nothing restored.
    if (!saved.empty()) variables.push_back({"typewriter_loc.__hc_l4_printingmachine_state", "i\t" + saved});
    return machine = dynamic_cast<HcL4Printingmachine*>(Enter("typewriter_loc", "typewriter", variables));
  }
  bool CarriagePlays(const std::string& clip) const { return Plays("carriage", clip); }

  HcL4Printingmachine* machine = nullptr;
};

TEST_F(TypewriterTest, TheWordTypedOpensTheMachineAfterTheLastStep) {
  ASSERT_NE(EnterTypewriter(), nullptr);
  // IsCurrent also holds for a clip that is merely posed, so the next check is needed to show that
  // nothing moves yet.
  EXPECT_TRUE(Object("carriage")->GetAnimation().IsCurrent("click_1")) << "posed at the start";
  EXPECT_FALSE(CarriagePlays("click_1"));
  Hover(TypewriterKeyPoint(7));
  EXPECT_TRUE(FingerRequested());
  const int word[] = {7, 10, 12, 4};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    bench->Click(TypewriterKeyPoint(word[n]));
    EXPECT_TRUE(CarriagePlays("click_" + std::to_string(n + 1)));
    EXPECT_TRUE(Plays("button_" + std::to_string(word[n]), "button_move"));
    // The fourth step is left running, so that the checks after the loop see the moment before the
    // machine opens.
    if (n < 3) bench->Run(0.2);
  }
  EXPECT_EQ(SoundStarts("print_click"), 4u);
  EXPECT_EQ(SoundStarts("print_paper_move"), 3u);
  // The return sound comes with the fourth key, right or wrong, in place of a fourth paper move.
  EXPECT_EQ(SoundStarts("print_return"), 1u);
  EXPECT_FALSE(HasEvent("print_done")) << "not before the last step ends";
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("print_done"));
  EXPECT_TRUE(Object("carriage")->GetAnimation().IsCurrent("open"));
  EXPECT_EQ(SoundStarts("print_victory"), 1u);
  EXPECT_EQ(SavedText(), "*");
  GetCurrentGameProfile()->RemoveEvent("typewriter_loc", "print_done");
  Tap(TypewriterKeyPoint(7));
  EXPECT_EQ(SoundStarts("print_click"), 4u) << "solved: deaf";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());

  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  // No variable is passed, so the solved state has to come from the saved profile. The helper is
  // bypassed and machine is not set anew, so the checks below go through room, panel and the named
  // objects.
  ASSERT_NE(Enter("typewriter_loc", "typewriter"), nullptr);
  bench->Run(0.6);
  EXPECT_EQ(SavedText(), "*");
  EXPECT_FALSE(HasEvent("print_done"));
  EXPECT_FALSE(CarriagePlays("open"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

TEST_F(TypewriterTest, AWrongKeyReturnsTheCarriageOnceItsStepEnds) {
  ASSERT_NE(EnterTypewriter(), nullptr);
  Tap(TypewriterKeyPoint(7));
  bench->Click(TypewriterKeyPoint(1));
  EXPECT_TRUE(CarriagePlays("click_2"));
  // One clip length: the wrong step is over and the return has just begun. The return clip's
  // number is the count of keys typed, the wrong one included, so 7 and 1 give "return_2".
  bench->Run(0.1);
  EXPECT_TRUE(CarriagePlays("return_2"));
  EXPECT_TRUE(machine->GetTyped().empty());
  bench->Run(0.2);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -450.0f) << "key 7 again";
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, 0.0f);
  EXPECT_EQ(SavedText(), "");
}

TEST_F(TypewriterTest, TheLeverReturnsTheCarriageOnlyWhenSomethingIsTyped) {
  ASSERT_NE(EnterTypewriter(), nullptr);
  Tap(kTypewriterLeverPoint);
  EXPECT_EQ(SoundStarts("print_return"), 0u);
  Tap(TypewriterKeyPoint(7));
  Tap(TypewriterKeyPoint(10));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Key 12 is the sixth in its row, so its area begins at -450 + 150 * 5 = 300.
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 300.0f) << "key 12";
  bench->Click(kTypewriterLeverPoint);
  EXPECT_EQ(SoundStarts("print_return"), 1u);
  EXPECT_TRUE(CarriagePlays("return_2"));
  EXPECT_TRUE(machine->GetTyped().empty());
}

TEST_F(TypewriterTest, AWrongFourthKeyClearsTheWordWithoutAReturnClip) {
  ASSERT_NE(EnterTypewriter(), nullptr);
  for (int n : {7, 10, 12}) Tap(TypewriterKeyPoint(n));
  // A wrong fourth key still plays its step. When that ends, the word is dropped and the machine
  // goes idle without a return clip.
  bench->Click(TypewriterKeyPoint(1));
  EXPECT_TRUE(CarriagePlays("click_4"));
  EXPECT_EQ(SoundStarts("print_return"), 1u);
  bench->Run(0.2);
  EXPECT_TRUE(machine->GetTyped().empty());
  EXPECT_EQ(machine->GetMachineState(), HcL4Printingmachine::kIdle);
  for (const char* clip : {"return_1", "return_2", "return_3"}) EXPECT_FALSE(CarriagePlays(clip)) << clip;
  EXPECT_FALSE(HasEvent("print_done"));
}

// Typed keys are not kept: the location starting again returns the carriage.
TEST_F(TypewriterTest, ALocationStartWithTwoKeysTypedReturnsTheCarriage) {
  ASSERT_NE(EnterTypewriter(), nullptr);
  Tap(TypewriterKeyPoint(7));
  Tap(TypewriterKeyPoint(10));
  EXPECT_EQ(SavedText(), "");
  // Called directly, without leaving the location, so that the two typed keys are still there when
  // it runs.
  machine->OnLocationStart();
  EXPECT_TRUE(CarriagePlays("return_2"));
  EXPECT_TRUE(machine->GetTyped().empty());
}

}  // namespace
