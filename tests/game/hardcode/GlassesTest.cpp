// The glasses on tests/fixtures/hardcode/data "glasses_loc": glass N
// (N = 1..5) taken at x -450 + 200 (N - 1) .. +100, y 0..50, its drop area
// at the same x, y 100..150; 0.1 s clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL3Glasses.h"

namespace {

using puzzletest::ScenePixel;

// Takes glasses, pours their drinks into the empty one and puts them back, then checks the hand,
// the clips, the saved text and the unlocking event. A pour leaves the glass in the hand, so a
// full move is take, pour and put back, and the puzzle is judged at the last of the three.
// EnterGlasses must run first and again after a restart, because it sets the glasses pointer.
// Glass numbers in names and helpers count from 1, while GetHeld counts from 0 and gives -1 for an
// empty hand.
testsupport::sScreenPoint GlassPoint(int n) { return ScenePixel(-400 + 200 * (n - 1), 25); }
testsupport::sScreenPoint GlassPlacePoint(int n) { return ScenePixel(-400 + 200 * (n - 1), 125); }
// y -300 is below both the glasses (0..50) and the drop areas (100..150), so a click here cannot
// pour and sends a held glass home.
const testsupport::sScreenPoint kGlassesEmptySpace = ScenePixel(0, -300);

class GlassesTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL3Glasses* EnterGlasses(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"glasses_loc.__hc_l3_glasses_state", "i\t" + saved});
    return glasses = dynamic_cast<HcL3Glasses*>(Enter("glasses_loc", "glasses", variables));
  }
  // Takes glass `from`, pours it into `to` and puts it back.
  void Pour(int from, int to) {
    // The third tap is needed because the poured glass is still held; without it the next Pour
    // could not take another glass.
    Tap(GlassPoint(from));
    Tap(GlassPlacePoint(to));
    Tap(kGlassesEmptySpace);
  }
  cVector3 At(const std::string& name) const { return Object(name)->GetTransform().m_local.GetTranslation(); }

  HcL3Glasses* glasses = nullptr;
};

TEST_F(GlassesTest, APouredGlassStaysInTheHandAndTheLastPutBackUnlocks) {
  ASSERT_NE(EnterGlasses(), nullptr);
  ASSERT_EQ(glasses->GetSlots().size(), 5u);
  // One number per glass: its drink counted from 0, or -1 for empty. Here glass 1 holds drink 3
  // and glass 5 is empty.
  EXPECT_EQ(SavedText(), "3 0 1 2 -1");
  Hover(GlassPoint(1));
  EXPECT_TRUE(FingerRequested());

  QuickTap(GlassPoint(1));
  EXPECT_EQ(glasses->GetHeld(), 0);
  EXPECT_EQ(SoundStarts("glasses_take"), 1u);
  // Asked right after the press, as the clip lasts only 0.1 s; the 0.2 s run below then lets it
  // end before the pour.
  EXPECT_TRUE(Plays("shade_1", "hide"));
  bench->Run(0.2);
  EXPECT_EQ(panel->cursor.names.back(), "empty");

  QuickTap(GlassPlacePoint(5));
  EXPECT_EQ(SoundStarts("glasses_pour"), 1u);
  EXPECT_TRUE(Plays("body_1", "turn"));
  // The clip name holds the glass and then the drink, counted from 1: drink 3 of the saved text is
  // 4 here. It fills glass 5 and disappears from glass 1.
  EXPECT_TRUE(Plays("drink_5_4", "full"));
  EXPECT_TRUE(Plays("drink_1_4", "hide"));
  const cVector3 tilted = At("object_1");
  EXPECT_FLOAT_EQ(tilted.x, 400.0f) << "beside glass 5: its x and half the glass' width";
  EXPECT_FLOAT_EQ(tilted.y, 12.5f);
  EXPECT_FLOAT_EQ(tilted.z, -800.0f);
  EXPECT_EQ(glasses->GetHeld(), 0) << "still in the hand";
  EXPECT_EQ(SavedText(), "-1 0 1 2 3");
  bench->MoveMouse(ScenePixel(0, 200));
  bench->Run(0.2);
  EXPECT_NEAR(At("object_1").x, 0.0f, 1.0f) << "follows the cursor once the clips end";
  EXPECT_NEAR(At("object_1").y, 200.0f, 1.0f);

  Tap(kGlassesEmptySpace);
  EXPECT_EQ(SoundStarts("glasses_put"), 1u);
  EXPECT_EQ(glasses->GetHeld(), -1);
  EXPECT_FLOAT_EQ(At("object_1").x, -450.0f) << "home again";
  EXPECT_FLOAT_EQ(At("object_1").z, 0.0f);

  // From "-1 0 1 2 3" these pours give "0 -1 1 2 3", "0 2 1 -1 3" and "0 2 -1 1 3"; glass 5 into
  // glass 3 then makes "0 2 3 1 -1". Each pour goes into the glass emptied by the one before.
  Pour(2, 1);
  Pour(4, 2);
  Pour(3, 4);
  Tap(GlassPoint(5));
  Tap(GlassPlacePoint(3));
  EXPECT_EQ(SavedText(), "0 2 3 1 -1");
  EXPECT_FALSE(HasEvent("unlocked")) << "not at the pour";
  Tap(kGlassesEmptySpace);
  EXPECT_TRUE(HasEvent("unlocked"));
  EXPECT_TRUE(glasses->IsSolved());
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  // Removed before the profile is saved, so an event found after the restart could only come from
  // the restored puzzle.
  GetCurrentGameProfile()->RemoveEvent("glasses_loc", "unlocked");

  // Saved with the profile and read back by a new manager: still solved.
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(EnterGlasses(), nullptr);
  bench->Run(0.2);
  EXPECT_TRUE(glasses->IsSolved());
  EXPECT_FALSE(HasEvent("unlocked"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Tap(GlassPoint(1));
  EXPECT_EQ(glasses->GetHeld(), -1) << "solved: deaf";
}

TEST_F(GlassesTest, AClickThatCannotPourPutsTheGlassBack) {
  ASSERT_NE(EnterGlasses(), nullptr);
  struct {
    const char* what;
    int take;
    testsupport::sScreenPoint at;
    bool right;
  } cases[] = {
      {"the place of a full glass", 1, GlassPlacePoint(2), false},
      {"empty space", 2, kGlassesEmptySpace, false},
      {"the empty glass poured nowhere", 5, GlassPlacePoint(1), false},
      {"a right press", 3, GlassPlacePoint(5), true},
  };
  // Each case ends with the glass home and the drinks unchanged, so the cases can share one
  // location while the put sound count grows by one per case.
  size_t puts = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tap(GlassPoint(c.take));
    ASSERT_EQ(glasses->GetHeld(), c.take - 1);
    if (c.right) {
      bench->RightClick(c.at);
      bench->Run(0.2);
    } else {
      Tap(c.at);
    }
    EXPECT_EQ(glasses->GetHeld(), -1);
    EXPECT_EQ(SoundStarts("glasses_put"), ++puts);
    EXPECT_EQ(SavedText(), "3 0 1 2 -1");
  }
  EXPECT_EQ(SoundStarts("glasses_pour"), 0u);

  Tap(GlassPoint(1));
  dialogs->pending = dialogs->waiting = true;
  // A single step without a run for the clips: the glass must be out of the hand and at its home
  // position in the very next update.
  bench->Step();
  EXPECT_EQ(glasses->GetHeld(), -1) << "a dialog sends it back at once";
  EXPECT_FLOAT_EQ(At("object_1").x, -450.0f);
  EXPECT_FALSE(HasEvent("unlocked"));
}

TEST_F(GlassesTest, TheHintPointsAtTheGlassToTakeThenWhereToPour) {
  ASSERT_NE(EnterGlasses(), nullptr);
  // Glass 5 is the empty one, so the advice is to pour glass 1 into it. The glass to take comes as
  // a hint, the target as an effect one second later.
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -450.0f) << "object_1";
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, 350.0f) << "object_5";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 1.0f);
}

TEST_F(GlassesTest, SavedDrinksComeBackAndDamagedOnesAreIgnored) {
  struct {
    const char* saved;
    const char* restored;
    bool solved;
  } cases[] = {
      {"0 2 3 1 -1", "0 2 3 1 -1", true},
      {"-1 0 1 2 3", "-1 0 1 2 3", false},
      {"3 0 9 2 -1", "3 0 1 2 -1", false},
      {"3 -4 1", "3 0 1 2 -1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.saved);
    // Starts each case afresh, so no drinks or events of the previous case are left over.
    Restart();
    ASSERT_NE(EnterGlasses(c.saved), nullptr);
    bench->Run(0.2);
    EXPECT_EQ(glasses->IsSolved(), c.solved);
    // The last two texts hold numbers that are no drink (9 and -4), and one is also too short;
    // both end in the starting drinks.
    EXPECT_EQ(SavedText(), c.restored);
    EXPECT_FALSE(HasEvent("unlocked"));
  }
  // The last case leaves drink 2 in glass 4, hence the clip for glass 4 and drink 3 counted from
  // 1.
  EXPECT_TRUE(PosedAtEnd("drink_4_3", "full")) << "restored at the clip's end";
}

}  // namespace
