// The elevator on tests/fixtures/hardcode/data: "elevator_loc" (the
// controller and a "lever" with "up" and "down") and "panel_loc" (four
// sliders under "slider_N" at x -350 + 200 (N - 1), y -100; knob "skull_N"
// grabbed 0..100 x 0..50 above its origin, rest at 0 (digit 0), end at 220;
// digit d rests at 220 - 22 d, 0 at 0). The code is 4052.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL7_5Panel.h"

namespace {

using puzzletest::ScenePixel;

int SliderX(int n) { return -350 + 200 * (n - 1); }

class ElevatorPanelTest : public puzzletest::PuzzleBenchTest {
 protected:
  // The saved text holds the four heights, not the digits: "132 0 110 176" reads 4052.
  HcL7_5Panel* EnterPanel(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"panel_loc.__hc_l7_5_panel_state", "i\t" + saved});
    sliders = dynamic_cast<HcL7_5Panel*>(Enter("panel_loc", "panel", variables));
    return sliders;
  }
  float Height(int n) const { return sliders->GetSliders()[n - 1].y; }
  int Digit(int n) const { return sliders->GetSliders()[n - 1].digit; }
  // Grabs knob n and moves the cursor to these heights of the slider, one
  // frame each; the knob stays held.
  void Drag(int n, std::initializer_list<int> heights) {
    // Takes the knob in its middle, 50 of 0..100 across and 25 of 0..50 up, at whatever height it
    // stands now.
    bench->MoveMouse(ScenePixel(SliderX(n) + 50, -100 + static_cast<int>(Height(n)) + 25));
    bench->Step();
    bench->Press();
    bench->Step();
    for (int height : heights) {
      // No 25 is added for the moves: the knob takes the cursor's own height over the slider,
      // wherever it was grabbed.
      bench->MoveMouse(ScenePixel(SliderX(n) + 50, -100 + height));
      bench->Step();
    }
  }
  void Release() {
    bench->Release();
    bench->Step();
    bench->Step();
  }
  // Kept under another location's name, apart from the panel's own saved heights; it is empty
  // until the code is taken and "2" afterwards.
  std::string& PanelVariable() { return GetCurrentGameProfile()->GetVariable("location_7_4.panel"); }

  HcL7_5Panel* sliders = nullptr;
};

TEST_F(ElevatorPanelTest, TheLeverIsDownOnlyWhenThePlayerCameFromTheFloorsBelow) {
  const struct {
    const char* from;
    const char* pose;
    const char* lever;
  } cases[] = {{"location_7_3", "down", "0"}, {"location_7_4", "down", "0"}, {"", "up", "1"}, {"dice_loc", "up", "1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    // This gives GoTo() a location to leave. The name in global.location is then overwritten, and
    // GoTo() hands it on as global.previous_location, which decides the lever's pose.
    ASSERT_NE(Enter("dice_loc", "dice"), nullptr);
    GetCurrentGameProfile()->GetVariable("global.location") = c.from;
    ASSERT_NE(GoTo("elevator_loc"), nullptr);
    EXPECT_EQ(GetCurrentGameProfile()->GetVariable("global.previous_location"), c.from);
    EXPECT_TRUE(PosedAtEnd("lever", c.pose));
    EXPECT_FALSE(Plays("lever", c.pose));
    EXPECT_EQ(Variable("lever"), c.lever);
    EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
    Restart();
  }
}

TEST_F(ElevatorPanelTest, AKnobStopsAtRestAndAnEleventhShortOfTheEndAndSnapsToItsDigit) {
  ASSERT_NE(EnterPanel(), nullptr);
  ASSERT_EQ(sliders->GetSliders().size(), 4u);
  EXPECT_TRUE(Object("number_1_0")->IsVisible());
  EXPECT_FALSE(Object("number_1_9")->IsVisible());
  Hover(ScenePixel(SliderX(1) + 50, -75));
  EXPECT_TRUE(FingerRequested());
  // 400 lies past the end, so the knob stops at 200, which is nearer to digit 1 at 198 than to
  // digit 2 at 176.
  Drag(1, {400});
  EXPECT_EQ(SoundStarts("panel_take"), 1u);
  EXPECT_FLOAT_EQ(Height(1), 200.0f) << "220 - 220 / 11";
  EXPECT_EQ(Digit(1), 1);
  EXPECT_TRUE(Object("number_1_1")->IsVisible());
  EXPECT_FALSE(Object("number_1_0")->IsVisible());
  const size_t moves = SoundStarts("panel_move");
  EXPECT_GE(moves, 1u);
  bench->MoveMouse(ScenePixel(SliderX(1) + 50, -300));
  bench->Step();
  EXPECT_FLOAT_EQ(Height(1), 0.0f);
  EXPECT_EQ(Digit(1), 0);
  bench->MoveMouse(ScenePixel(SliderX(1) + 50, -100 + 140));
  bench->Step();
  // The nearest digit wins: 140 is 8 away from 132 (digit 4) and 14 away from 154 (digit 3). A
  // held knob keeps the cursor's height and snaps only on the release.
  EXPECT_EQ(Digit(1), 4);
  EXPECT_NEAR(Height(1), 140.0f, 1.0f);
  Release();
  EXPECT_FLOAT_EQ(Height(1), 132.0f) << "snapped to 4";
  EXPECT_TRUE(bench->LogHas("Num = 4"));
  EXPECT_EQ(sliders->GetDragged(), -1);
  EXPECT_FALSE(sliders->IsSolved());
  EXPECT_EQ(PanelVariable(), "");
  // 10 is nearer to the rest at 0 than to digit 9 at 22, so the knob shows 0, which the log writes
  // as 10.
  Drag(1, {10});
  Release();
  EXPECT_FLOAT_EQ(Height(1), 0.0f) << "a knob showing 0 snaps to rest";
  EXPECT_TRUE(bench->LogHas("Num = 10"));
}

// The code 4052 needs the heights 132, 0, 110 and 176. Knob 2 already reads 0 at rest, so it is
// never dragged.
TEST_F(ElevatorPanelTest, TheCodeIsTakenWhenTheLastDigitTurnsRightBeforeTheRelease) {
  ASSERT_NE(EnterPanel(), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.x, SliderX(1)) << "the first wrong knob";
  EXPECT_FLOAT_EQ(panel->hint.hints.back().position.y, -100.0f);
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.y, -100.0f + 132.0f) << "at the height of 4";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 1.0f);
  Drag(1, {132});
  Release();
  Drag(3, {110});
  Release();
  // 190 still reads 1 and 176 reads 2, so the code becomes complete on the second move, with the
  // button down.
  Drag(4, {190, 176});
  EXPECT_TRUE(sliders->IsSolved()) << "held, not released";
  EXPECT_EQ(PanelVariable(), "2");
  EXPECT_TRUE(Plays("panel_door", "end"));
  EXPECT_EQ(SoundStarts("panel_final"), 1u);
  EXPECT_FLOAT_EQ(Height(4), 176.0f);
  bench->MoveMouse(ScenePixel(SliderX(4) + 50, -100 + 60));
  bench->Step();
  Release();
  EXPECT_FLOAT_EQ(Height(4), 176.0f) << "solved: the knob stays";
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SavedText(), "132.000000 0.000000 110.000000 176.000000");
}

// Restored heights: silent, and solved when they read the code; damaged
// pieces keep their sliders at rest.
TEST_F(ElevatorPanelTest, RestoredHeightsReadingTheCodeSolveThePanelSilently) {
  // The heights only have to read the code: 130 gives 4, -5 is raised to 0, 112 gives 5 and 180
  // gives 2. They are not snapped on the way in, so knob 4 stays at 180 and not at 176.
  ASSERT_NE(EnterPanel("130 -5 112 180"), nullptr);
  EXPECT_TRUE(sliders->IsSolved());
  EXPECT_EQ(PanelVariable(), "2");
  EXPECT_FLOAT_EQ(Height(2), 0.0f);
  EXPECT_FLOAT_EQ(Height(4), 180.0f);
  Restart();
  ASSERT_NE(EnterPanel("132 0 110 176"), nullptr);
  EXPECT_TRUE(sliders->IsSolved());
  EXPECT_FALSE(Plays("panel_door", "end"));
  EXPECT_EQ(SoundStarts("panel_final") + SoundStarts("panel_move"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Restart();
  // Each piece is judged on its own: "nan" and "inf" are refused, the absent fourth leaves its
  // slider at 0, and 110 still reads 5.
  ASSERT_NE(EnterPanel("nan inf 110"), nullptr);
  EXPECT_FALSE(sliders->IsSolved());
  EXPECT_FLOAT_EQ(Height(1), 0.0f);
  EXPECT_EQ(Digit(3), 5);
  EXPECT_EQ(SavedText(), "0.000000 0.000000 110.000000 0.000000");
}

}  // namespace
