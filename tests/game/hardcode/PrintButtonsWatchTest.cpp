// The print buttons "parachute_loc" (button N clicked by "c_button_N" at
// x -300 + 200 (N - 1) .. +100, y 0..50; prints on buttons 1 and 3) and the
// lever watch "levers_loc" (three levers "lever_N" turning about their
// pivots at x -300 + 200 (N - 1), y 0; hint points "c_lever_N" at y 100) on
// tests/fixtures/hardcode/data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL9_2Parachute.h"
#include "hardcode/HcL9_2Watch.h"

namespace {

using puzzletest::ScenePixel;

// Plays two puzzles: buttons that must be pressed in the order of their prints, and a watch whose
// levers must reach target positions. A button press is judged for 0.2 s, during which other
// clicks are ignored, so Press waits longer than that before the next one. Lever clicks count at
// once, but the solved watch posts its event only after half a second. Restored texts are checked
// for both, and here they differ: a restored parachute posts nothing, a restored watch posts its
// event again.
testsupport::sScreenPoint ButtonPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 25); }

class PrintButtonsWatchTest : public puzzletest::PuzzleBenchTest {
 protected:
  // Takes whole variables instead of a saved text, because one test sets show_prints and not the
  // state.
  HcL9_2Parachute* EnterParachute(const std::vector<std::pair<std::string, std::string>>& variables = {}) {
    return dynamic_cast<HcL9_2Parachute*>(Enter("parachute_loc", "parachute", variables));
  }
  HcL9_2Watch* EnterWatch(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"levers_loc.__hc_l9_2_watch_state", "h\t" + saved});
    return dynamic_cast<HcL9_2Watch*>(Enter("levers_loc", "watch", variables));
  }
  // A press and a release, then the 0.2 s judgement ends.
  void Press(int button) {
    bench->Click(ButtonPoint(button));
    bench->Run(0.25);
  }
  void Lever(int n) {
    // The click goes to the lever's own origin, which is its pivot and stays put however far it
    // has turned. One step is enough, as a lever has no judgement to wait for.
    bench->Click(bench->ScreenPointOf(Object("lever_" + std::to_string(n))));
    bench->Step();
  }
  bool Shows(const std::string& name) { return Object(name)->IsVisible(); }
  // The lever's turn about z in degrees, from its local matrix.
  float LeverDegrees(int n) {
    const cMatrix4& local = Object("lever_" + std::to_string(n))->GetTransform().m_local;
    // Row 0 of a turn about z holds the cosine and then the sine. The result lies in -180..180,
    // which is enough for the largest turn here, 3 * 42 = 126 degrees.
    return std::atan2(local.m[0][1], local.m[0][0]) * 180.0f / 3.1415927f;
  }
};

TEST_F(PrintButtonsWatchTest, ThePrintedButtonsPressedFirstToLastSolveTheParachute) {
  HcL9_2Parachute* parachute = EnterParachute();
  ASSERT_NE(parachute, nullptr);
  ASSERT_EQ(parachute->GetButtons().size(), 4u);
  EXPECT_FALSE(Shows("button_1_press"));
  Hover(ButtonPoint(1));
  EXPECT_TRUE(FingerRequested());
  bench->Click(ButtonPoint(1));
  bench->Step();
  EXPECT_EQ(SoundStarts("para_right"), 1u);
  EXPECT_TRUE(Shows("button_1_press"));
  EXPECT_FALSE(Shows("button_1"));
  // One step after the first press, well within its 0.2 s, so this click is lost and has to be
  // repeated below once the phase is back to waiting.
  bench->Click(ButtonPoint(3));
  bench->Step();
  EXPECT_FALSE(parachute->GetButtons()[2].m_pressed) << "deaf while the press is judged";
  bench->Run(0.25);
  EXPECT_EQ(parachute->GetPhase(), HcL9_2Parachute::kWaiting);
  bench->Click(ButtonPoint(3));
  bench->Step();
  EXPECT_EQ(SoundStarts("para_right"), 2u);
  // The second right press is down but still being judged; solving waits for the end of that time.
  EXPECT_FALSE(HasEvent("parachute_done"));
  bench->Run(0.25);
  EXPECT_EQ(parachute->GetPhase(), HcL9_2Parachute::kSolved);
  EXPECT_TRUE(HasEvent("parachute_done"));
  EXPECT_EQ(SoundStarts("para_final"), 1u);
  // Solving takes away the printed buttons in both their pictures, while button 2, which has no
  // print, stays.
  for (const char* picture : {"button_1", "button_1_press", "button_3", "button_3_press"})
    EXPECT_FALSE(Shows(picture)) << picture;
  EXPECT_TRUE(Shows("button_2"));
  EXPECT_EQ(SavedText(), "*,true,false,true,false,");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(PrintButtonsWatchTest, AWrongPressReleasesEveryButtonAfterTheJudgement) {
  HcL9_2Parachute* parachute = EnterParachute();
  ASSERT_NE(parachute, nullptr);
  Press(1);
  // Button 4 has no print, so pressing it is wrong at any time.
  bench->Click(ButtonPoint(4));
  bench->Step();
  EXPECT_EQ(SoundStarts("para_wrong"), 1u);
  EXPECT_EQ(SavedText(), "false,false,false,false,") << "a wrong press being shown saves as released";
  bench->Run(0.1);
  // Half of the judgement has passed, and button 1, pressed rightly before, is still down; the
  // release of all buttons comes at its end.
  EXPECT_TRUE(parachute->GetButtons()[0].m_pressed);
  bench->Run(0.15);
  for (const PrintButton& button : parachute->GetButtons()) EXPECT_FALSE(button.m_pressed);
  EXPECT_TRUE(Shows("button_1"));
  EXPECT_FALSE(Shows("button_4_press"));
  Restart();

  parachute = EnterParachute();
  ASSERT_NE(parachute, nullptr);
  Press(3);
  // Sound counts begin again after Restart, so this 1 is the new press and not the one from the
  // first half.
  EXPECT_EQ(SoundStarts("para_wrong"), 1u) << "print 3 before print 1";
  EXPECT_EQ(SavedText(), "false,false,false,false,");
}

// Only "show_prints" "2" hides a print while its button is down; releasing a
// print button whose earlier buttons are right counts as right.
TEST_F(PrintButtonsWatchTest, PrintsHideWhilePressedOnlyWhereTheLocationSaysSo) {
  for (const char* mode : {"2", ""}) {
    SCOPED_TRACE(mode);
    ASSERT_NE(EnterParachute({{"parachute_loc.show_prints", mode}}), nullptr);
    Press(1);
    // True for the empty mode, where the print stays visible, and false for "2", where it hides.
    EXPECT_EQ(Shows("print_1"), *mode == 0);
    // A second press on a button that is down releases it, and the print comes back in both modes.
    Press(1);
    EXPECT_EQ(SoundStarts("para_right"), 2u);
    EXPECT_TRUE(Shows("print_1"));
    Restart();
  }
}

TEST_F(PrintButtonsWatchTest, TheParachuteHintPointsAtTheFirstWrongButton) {
  ASSERT_NE(EnterParachute(), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -300.0f);
  Press(1);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Button 1 is down and button 2 has no print and is up, so both are right; button 3 is next, at
  // x -300 + 400 = 100.
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, 100.0f) << "c_button_3";
  EXPECT_EQ(panel->hint.hints.back().type, 2);
}

TEST_F(PrintButtonsWatchTest, SavedParachuteTextsRestoreWithoutAnEvent) {
  HcL9_2Parachute* parachute = EnterParachute({{"parachute_loc.__hc_l9_2_parachute_state", "h\ttrue,1,false,true,true,x"}});
  ASSERT_NE(parachute, nullptr);
  // "1" is read as true like "true" itself. Four buttons take the first four pieces, and the fifth
  // and the x are left over.
  EXPECT_EQ(SavedText(), "true,true,false,true,") << "pieces beyond the buttons are ignored";
  EXPECT_TRUE(Shows("button_2_press"));
  // Longer than a judgement, so an event merely delayed by the restore would show.
  bench->Run(0.5);
  EXPECT_FALSE(HasEvent("parachute_done"));
  Restart();
  parachute = EnterParachute({{"parachute_loc.__hc_l9_2_parachute_state", "h\t*,true,false,true,false,"}});
  ASSERT_NE(parachute, nullptr);
  bench->Run(0.5);
  EXPECT_EQ(parachute->GetPhase(), HcL9_2Parachute::kSolved);
  EXPECT_FALSE(HasEvent("parachute_done"));
  Hover(ButtonPoint(2));
  EXPECT_FALSE(FingerRequested());
}

TEST_F(PrintButtonsWatchTest, ASolvedParachuteStaysSolvedThroughTheSavedProfile) {
  ASSERT_NE(EnterParachute({{"parachute_loc.__hc_l9_2_parachute_state", "h\ttrue,false,false,false,"}}), nullptr);
  // Button 1 is restored as pressed, so this single press completes the order.
  Press(3);
  ASSERT_TRUE(HasEvent("parachute_done"));
  // Removed before saving, so the reloaded profile starts without the event and a new post would
  // be seen.
  GetCurrentGameProfile()->RemoveEvent("parachute_loc", "parachute_done");
  ASSERT_EQ(SavedText(), "*,true,false,true,false,");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  auto* parachute = EnterParachute();
  ASSERT_NE(parachute, nullptr);
  bench->Run(0.5);
  EXPECT_EQ(parachute->GetPhase(), HcL9_2Parachute::kSolved);
  // A solved text restores only the solved phase; the buttons keep the look
  // the scene gives them.
  EXPECT_EQ(SavedText(), "*,false,false,false,false,");
  EXPECT_FALSE(HasEvent("parachute_done"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

TEST_F(PrintButtonsWatchTest, TheLeversAtTheirTargetsPostWatchDoneInEveryUpdateFromHalfASecond) {
  HcL9_2Watch* watch = EnterWatch();
  ASSERT_NE(watch, nullptr);
  ASSERT_EQ(watch->GetLevers().size(), 3u);
  Hover(bench->ScreenPointOf(Object("lever_1")));
  EXPECT_TRUE(FingerRequested());
  // The targets are positions 1, 2 and 0: one click for lever 1, two for lever 2 and none for
  // lever 3, which starts right.
  Lever(1);
  Lever(2);
  Lever(2);
  EXPECT_EQ(SoundStarts("watch_select"), 3u);
  // The phase changes with the click that sets the last lever; only the event waits.
  EXPECT_EQ(watch->GetPhase(), HcL9_2Watch::kSolved);
  EXPECT_EQ(SavedText(), "*,1,2,0,");
  bench->Run(0.4);
  EXPECT_FALSE(HasEvent("watch_done"));
  // Together 0.55 s, just past the half second.
  bench->Run(0.15);
  EXPECT_TRUE(HasEvent("watch_done"));
  GetCurrentGameProfile()->RemoveEvent("levers_loc", "watch_done");
  bench->Step();
  EXPECT_TRUE(HasEvent("watch_done")) << "posted again in the next update";
  // Lever 3 would leave its target if it moved, so the unchanged sound count also shows the
  // solution is kept.
  Lever(3);
  EXPECT_EQ(SoundStarts("watch_select"), 3u) << "a solved watch takes no clicks";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

// Positions bounce 0..3; lever 1 turns by -40 degrees a step, the others by
// 42, each about its own pivot.
TEST_F(PrintButtonsWatchTest, ALeverBouncesBetweenItsEndsTurningInPlace) {
  HcL9_2Watch* watch = EnterWatch();
  ASSERT_NE(watch, nullptr);
  std::vector<int> positions;
  for (int click = 0; click < 5; ++click) {
    Lever(2);
    positions.push_back(watch->GetLevers()[1].m_position);
    EXPECT_NEAR(LeverDegrees(2), 42.0f * positions.back(), 0.01f);
  }
  // Position 3 is the end of the dial, so the fourth click turns back to 2 instead of going on or
  // jumping to 0.
  EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 2, 1}));
  // The translation is still -300 + 200 = -100, so the lever turned without drifting from its
  // pivot.
  EXPECT_FLOAT_EQ(Object("lever_2")->GetTransform().m_local.GetTranslation().x, -100.0f);
  EXPECT_FLOAT_EQ(Object("lever_2")->GetTransform().m_local.GetTranslation().y, 0.0f);
  Lever(1);
  EXPECT_NEAR(LeverDegrees(1), -40.0f, 0.01f);
  EXPECT_FLOAT_EQ(Object("lever_1")->GetTransform().m_local.GetTranslation().x, -300.0f);
}

TEST_F(PrintButtonsWatchTest, TheWatchHintPointsAtTheFirstWrongLeversHintPoint) {
  ASSERT_NE(EnterWatch("1,0,0,"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Lever 1 is at its target 1, lever 2 is at 0 instead of 2, so its hint point at x -100 is
  // chosen.
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, -100.0f);
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, 100.0f) << "c_lever_2";
}

// A saved solved watch posts its event half a second after its start;
// positions off the dial and pieces beyond the levers are ignored.
TEST_F(PrintButtonsWatchTest, SavedWatchTextsRestore) {
  HcL9_2Watch* watch = EnterWatch("*,1,2,0,");
  ASSERT_NE(watch, nullptr);
  // Position 2 at 42 degrees a step. Unlike the parachute's buttons, the levers take their
  // positions from a solved text too.
  EXPECT_NEAR(LeverDegrees(2), 84.0f, 0.01f);
  bench->Run(0.4);
  EXPECT_FALSE(HasEvent("watch_done"));
  bench->Run(0.2);
  EXPECT_TRUE(HasEvent("watch_done"));
  Restart();
  watch = EnterWatch("3,9,-1,2,2,");
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetPhase(), HcL9_2Watch::kPlaying);
  // 3 is the last valid position and is kept; 9 and -1 fall back to 0, and the two extra pieces
  // have no lever.
  EXPECT_EQ(SavedText(), "3,0,0,");
  Lever(1);
  // A lever restored at the upper end turns back on its first click, from 3 to 2.
  EXPECT_EQ(watch->GetLevers()[0].m_position, 2);
}

// The watch is kept as the game has it: restored solved, it posts its event
// again once its half second has run out.
TEST_F(PrintButtonsWatchTest, ASolvedWatchStaysSolvedThroughTheSavedProfile) {
  // One click short of the solution: lever 2 goes from 1 to its target 2.
  ASSERT_NE(EnterWatch("1,1,0,"), nullptr);
  Lever(2);
  // Longer than the half second, so the event is posted and can be removed before the profile is
  // saved.
  bench->Run(0.6);
  ASSERT_TRUE(HasEvent("watch_done"));
  GetCurrentGameProfile()->RemoveEvent("levers_loc", "watch_done");
  ASSERT_EQ(SavedText(), "*,1,2,0,");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  auto* watch = EnterWatch();
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->GetPhase(), HcL9_2Watch::kSolved);
  EXPECT_EQ(SavedText(), "*,1,2,0,");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

}  // namespace
