// The medals on tests/fixtures/hardcode/data "medals_loc": medal N
// (N = 1..3) taken from its tray at x -300 + 200 (N - 1) .. +100,
// y -200..-150; place N at the same x, y 100..150.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL7_4Medals.h"

namespace {

using puzzletest::ScenePixel;

// Moves medals from their trays to places on a board, swaps and returns them, and checks pictures,
// positions, sounds, the saved text and the completion event. A medal is either in its tray, in
// the hand or on a place, and a tap on a taken place exchanges the held medal for the one lying
// there. Completion comes with the tap that puts down the last medal. EnterMedals must come first
// and again after a restart, as it renews the medals pointer.
testsupport::sScreenPoint MedalTrayPoint(int n) { return ScenePixel(-250 + 200 * (n - 1), -175); }
// The middle of place n, straight above tray n: for n = 3, x is 150 in the range 100..200.
testsupport::sScreenPoint MedalPlacePoint(int n) { return ScenePixel(-250 + 200 * (n - 1), 125); }

class MedalsBoardTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL7_4Medals* EnterMedals(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"medals_loc.__hc_l7_4_medals_state", "i\t" + saved});
    return medals = dynamic_cast<HcL7_4Medals*>(Enter("medals_loc", "medals", variables));
  }
  cVector3 At(const std::string& name) const { return Object(name)->GetTransform().m_local.GetTranslation(); }

  HcL7_4Medals* medals = nullptr;
};

TEST_F(MedalsBoardTest, EveryMedalOnTheBoardCompletesIt) {
  ASSERT_NE(EnterMedals(), nullptr);
  ASSERT_EQ(medals->GetMedals().size(), 3u);
  // One number per medal: the place it lies on, counted from 0, or -1 when it is on none.
  EXPECT_EQ(SavedText(), "-1 -1 -1");
  EXPECT_FALSE(Object("medals1_applied")->IsVisible());
  Hover(MedalTrayPoint(1));
  EXPECT_TRUE(FingerRequested());

  Tap(MedalTrayPoint(1));
  EXPECT_EQ(medals->GetHeld(), 0);
  EXPECT_EQ(SoundStarts("medals_take"), 1u);
  // The tray picture and the applied one take turns: taking the medal hides the first and shows
  // the second, which is then carried and laid on the board.
  EXPECT_TRUE(Object("medals1_applied")->IsVisible());
  EXPECT_FALSE(Object("medal1")->IsVisible());
  EXPECT_EQ(panel->cursor.names.back(), "empty");
  bench->MoveMouse(ScenePixel(20, 30));
  bench->Step();
  EXPECT_NEAR(At("medals1_applied").x, 20.0f, 1.0f) << "follows the cursor";
  EXPECT_FLOAT_EQ(At("medals1_applied").z, -800.0f);

  Tap(MedalPlacePoint(1));
  EXPECT_EQ(medals->GetHeld(), -1);
  EXPECT_EQ(SoundStarts("medals_put"), 1u);
  EXPECT_FLOAT_EQ(At("medals1_applied").x, -300.0f) << "on the place";
  EXPECT_FLOAT_EQ(At("medals1_applied").y, 100.0f);
  EXPECT_FLOAT_EQ(At("medals1_applied").z, 5.0f) << "at its own depth";
  Tap(MedalTrayPoint(2));
  Tap(MedalPlacePoint(2));
  Tap(MedalTrayPoint(3));
  // Two medals lie on the board and the third is in the hand, which is not enough.
  EXPECT_FALSE(HasEvent("complete"));
  Tap(MedalPlacePoint(3));
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_EQ(SoundStarts("medals_final"), 1u);
  EXPECT_EQ(SavedText(), "*0 1 2");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Tap(MedalPlacePoint(1));
  EXPECT_EQ(medals->GetHeld(), -1) << "solved: deaf";

  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  // The event was saved with the profile this time, so it is removed from the reloaded one; the
  // check below then sees only what the restored puzzle posts.
  GetCurrentGameProfile()->RemoveEvent("medals_loc", "complete");
  ASSERT_NE(EnterMedals(), nullptr);
  bench->Run(0.2);
  EXPECT_TRUE(medals->IsSolved());
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SavedText(), "*0 1 2");
}

TEST_F(MedalsBoardTest, AMedalOnATakenPlaceSwapsAndAPressBackReturnsIt) {
  ASSERT_NE(EnterMedals(), nullptr);
  Tap(MedalTrayPoint(1));
  Tap(MedalPlacePoint(1));
  Tap(MedalTrayPoint(2));
  Tap(MedalPlacePoint(1));
  EXPECT_EQ(medals->GetHeld(), 0) << "medal 1 jumps into the hand";
  // Medal 2 now lies on place 0. Medal 1 is in the hand and is saved as -1, the same as in its
  // tray.
  EXPECT_EQ(SavedText(), "-1 0 -1");
  // Place 3 is free, yet a right press over it returns the medal instead of putting it there.
  bench->RightClick(MedalPlacePoint(3));
  bench->Run(0.2);
  EXPECT_EQ(medals->GetHeld(), -1);
  EXPECT_TRUE(Object("medal1")->IsVisible()) << "back to where medal 2 came from: the tray";
  EXPECT_FALSE(Object("medals1_applied")->IsVisible());
  // Three sounds: medal 1 put down, medal 2 put down in the swap, and medal 1 returned.
  EXPECT_EQ(SoundStarts("medals_put"), 3u);
  EXPECT_EQ(SavedText(), "-1 0 -1");

  Tap(MedalTrayPoint(3));
  dialogs->pending = dialogs->waiting = true;
  bench->Step();
  EXPECT_EQ(medals->GetHeld(), -1) << "a dialog sends it back";
  EXPECT_EQ(SoundStarts("medals_put"), 4u);
  EXPECT_EQ(SavedText(), "-1 0 -1");
  EXPECT_FALSE(HasEvent("complete"));
}

TEST_F(MedalsBoardTest, TheHintShowsTheFirstWrongMedalAndTheFirstFreePlace) {
  // Medal 1 is already on place 1, so medal 2 and place 2 are the first ones left; both start at x
  // -300 + 200 = -100.
  ASSERT_NE(EnterMedals("0 -1 -1"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f) << "medal 2 in its tray";
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, -100.0f) << "place 2";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.y, 100.0f);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 1.0f);

  // With medal 3 in the hand the hint names a place instead of a medal, and it is still place 2,
  // the first free one.
  Tap(MedalTrayPoint(3));
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 2u);
  EXPECT_FLOAT_EQ(panel->hint.hints[1].position.x, -100.0f) << "held: the free place";
  EXPECT_FLOAT_EQ(panel->hint.hints[1].position.y, 100.0f);
}

TEST_F(MedalsBoardTest, RestoresAreSilentAndDamagedPlacesIgnored) {
  struct {
    const char* saved;
    const char* restored;
    bool solved;
  } cases[] = {
      {"-1 0 -1", "-1 0 -1", false},
      {"*", "*-1 -1 -1", true},
      {"5 0 7", "-1 0 -1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    Restart();
    ASSERT_NE(EnterMedals(c.saved), nullptr);
    bench->Run(0.1);
    EXPECT_EQ(medals->IsSolved(), c.solved);
    // Bad numbers are dropped one by one: in "5 0 7" the 5 and the 7 become -1 and the 0 stays. A
    // lone star restores the solved state with all medals off the board.
    EXPECT_EQ(SavedText(), c.restored);
    EXPECT_FALSE(HasEvent("complete"));
    EXPECT_EQ(SoundStarts("medals_final"), 0u);
  }
}

}  // namespace
