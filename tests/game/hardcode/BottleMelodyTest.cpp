// The bottles on tests/fixtures/hardcode/data "bottles_loc": bottle N
// (N = 1..6) at x -450 + 150 (N - 1) .. +100, y 0..50, the stick's place at
// x -100..0, y -200..-150; "hit_stick" 0.2 s, the goal 312, the notes
// "bottle_note_N" 0.3 s long in the scripted music player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "game/music/MusicTestSupport.h"
#include "hardcode/HcCeL2_1Bottles.h"

namespace {

using puzzletest::ScenePixel;

// Bottles count from 1, and the point is the middle of the click shape: bottle 3 gives -400 + 300
// = -100, inside its -150..-50.
testsupport::sScreenPoint BottlePoint(int n) { return ScenePixel(-400 + 150 * (n - 1), 25); }
const testsupport::sScreenPoint kStickPlace = ScenePixel(-50, -175);
// Below both the bottles and the stick's place, so a click here hits neither.
const testsupport::sScreenPoint kBottlesEmptySpace = ScenePixel(0, -300);

// The puzzle's sounds run on two clocks, the bench's for the stick's clip and the scripted
// player's for the notes. Tests must therefore advance time through Run() or Strike() wherever a
// note has to start or end.
class BottleMelodyTest : public puzzletest::PuzzleBenchTest {
 protected:
  BottleMelodyTest() {
    withDiary = true;
    for (int n = 1; n <= 6; ++n) player.lengths["bottle_note_" + std::to_string(n)] = 0.3f;
  }
  // Without a text nothing is written to the profile, so the same call enters a fresh puzzle or
  // one read back from a save. The kept pointer is replaced on each entry, since the earlier one
  // belongs to the location left behind.
  HcCeL2_1Bottles* EnterBottles(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"bottles_loc.__hc_ce_l2_1_bottles_state", "i\t" + saved});
    return bottles = dynamic_cast<HcCeL2_1Bottles*>(Enter("bottles_loc", "bottles", variables));
  }
  // The notes' clock follows the bench's.
  void Run(double seconds) {
    for (double end = bench->Time() + seconds; bench->Time() < end;) {
      // Set before each step, so that the puzzle sees the note's progress in the same frame;
      // without it a note would never end.
      player.now = static_cast<float>(bench->Time());
      bench->Step();
    }
  }
  // A strike, then the stick's clip ends and the note starts.
  void Strike(int n) {
    bench->Click(BottlePoint(n));
    // Longer than the 0.2 s clip but short of 0.5 s, when the note that follows it ends. The light
    // is on by then and the note still sounds.
    Run(0.35);
  }
  int LightsOn() const {
    // Counts the lit lamps without telling which ones they are; the tests read it as the length of
    // the melody played so far.
    int on = 0;
    for (int n = 1; n <= 6; ++n) on += Object("light_music_" + std::to_string(n))->IsVisible() ? 1 : 0;
    return on;
  }

  musictest::ScriptedMusicPlayer player;
  HcCeL2_1Bottles* bottles = nullptr;
};

TEST_F(BottleMelodyTest, TheMelodyPlayedInOrderFinishesWhenItsLastNoteEnds) {
  ASSERT_NE(EnterBottles(), nullptr);
  EXPECT_EQ(LightsOn(), 0);
  bench->Click(kStickPlace);
  Run(0.1);
  ASSERT_TRUE(bottles->IsStickInHand());
  EXPECT_EQ(SoundStarts("bottles_take"), 1u);
  EXPECT_FALSE(Object("stick")->IsVisible());
  ASSERT_NE(bottles->GetCarriedStick(), nullptr);
  EXPECT_TRUE(bottles->GetCarriedStick()->IsVisible());
  EXPECT_NE(bottles->GetCarriedStick()->GetParent(), room) << "drawn under the game screen";
  EXPECT_EQ(panel->cursor.names.back(), "empty");

  // The first strike is written out to look inside it: at 0.1 s the 0.2 s clip still runs, at 0.35
  // s the note has begun.
  bench->Click(BottlePoint(3));
  Run(0.1);
  EXPECT_EQ(LightsOn(), 0) << "the note waits for the stick's clip";
  Run(0.25);
  EXPECT_EQ(LightsOn(), 1);
  Strike(3);
  // After 3, 3 the goal 312 is matched only by the last 3, so one light stays on rather than two
  // or none.
  EXPECT_EQ(LightsOn(), 1);
  Strike(1);
  EXPECT_EQ(LightsOn(), 2);
  bench->Click(BottlePoint(2));
  // The last note starts at about 0.2 s and ends at about 0.5 s. This look at 0.25 s falls inside
  // it, and the 0.4 s run below passes its end.
  Run(0.25);
  EXPECT_EQ(LightsOn(), 3);
  EXPECT_FALSE(HasEvent("finished")) << "not before the last note ends";
  Run(0.4);
  EXPECT_TRUE(HasEvent("finished"));
  EXPECT_EQ(SoundStarts("bottles_final"), 1u);
  EXPECT_EQ(player.SoundsOf("play"),
            (std::vector<std::string>{"bottle_note_3", "bottle_note_3", "bottle_note_1", "bottle_note_2"}));
  EXPECT_FALSE(bottles->IsStickInHand());
  EXPECT_EQ(SoundStarts("bottles_put"), 0u) << "dropped without a sound";
  EXPECT_EQ(SavedText(), "f");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  // Taken out before the save, so that the check after the reload would catch a second one.
  GetCurrentGameProfile()->RemoveEvent("bottles_loc", "finished");

  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(EnterBottles(), nullptr);
  Run(0.2);
  EXPECT_TRUE(bottles->IsSolved());
  EXPECT_EQ(LightsOn(), 3);
  EXPECT_FALSE(HasEvent("finished"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(BottleMelodyTest, AWrongStrikeFallsBackToTheLongestPrefixPlayed) {
  ASSERT_NE(EnterBottles(), nullptr);
  bench->Click(kStickPlace);
  Run(0.1);
  // The played notes are matched by their tail: 3 gives one light, 3 1 gives two, and 3 1 3 goes
  // back to one because the last 3 can begin the melody again.
  const int expected[] = {1, 2, 1};
  const int strikes[] = {3, 1, 3};
  for (int i = 0; i < 3; ++i) {
    Strike(strikes[i]);
    EXPECT_EQ(LightsOn(), expected[i]) << "strike " << i + 1;
  }
  Run(0.4);
  EXPECT_FALSE(HasEvent("finished"));
  // An unfinished melody is saved as a bare dot, without the notes already matched.
  EXPECT_EQ(SavedText(), ".");
}

TEST_F(BottleMelodyTest, TheStickGoesBackOnAMissARightPressOrTheDiary) {
  ASSERT_NE(EnterBottles(), nullptr);
  bench->Click(kStickPlace);
  Run(0.1);
  bench->Click(BottlePoint(1));
  Run(0.1);
  // This click comes 0.1 s after the first, while the first strike is still under way. It also
  // moves the cursor to bottle 2, which is why that bottle sounds and not bottle 1.
  bench->Click(BottlePoint(2));
  Run(0.4);
  // The second press within 0.3 s does nothing; the one strike sounds the
  // bottle under the cursor when the stick's clip ends.
  EXPECT_EQ(player.SoundsOf("play"), (std::vector<std::string>{"bottle_note_2"}));
  EXPECT_TRUE(bottles->IsStickInHand());

  bench->Click(kBottlesEmptySpace);
  Run(0.1);
  EXPECT_FALSE(bottles->IsStickInHand());
  EXPECT_TRUE(Object("stick")->IsVisible());
  EXPECT_FALSE(bottles->GetCarriedStick()->IsVisible());
  // The put sound is counted from the start of the test, so each of the three ways to return the
  // stick adds exactly one.
  EXPECT_EQ(SoundStarts("bottles_put"), 1u);

  bench->Click(kStickPlace);
  Run(0.1);
  // The press lands on a bottle on purpose: with the right button it returns the stick, even where
  // a left click would strike.
  bench->RightClick(BottlePoint(4));
  Run(0.1);
  EXPECT_FALSE(bottles->IsStickInHand());
  EXPECT_EQ(SoundStarts("bottles_put"), 2u);

  bench->Click(kStickPlace);
  Run(0.1);
  ASSERT_NE(diary, nullptr);
  // Nothing is clicked here; the open diary alone must make the puzzle give up the stick within
  // the next frames.
  diary->open = true;
  Run(0.1);
  EXPECT_FALSE(bottles->IsStickInHand());
  EXPECT_EQ(SoundStarts("bottles_put"), 3u);
  diary->open = false;
  EXPECT_EQ(SavedText(), ".");
}

TEST_F(BottleMelodyTest, TheHintShowsTheStickThenTheNextBottle) {
  ASSERT_NE(EnterBottles(), nullptr);
  // The stick is not in the hand yet, so both steps are shown, the second half a second later.
  // Positions are the left edges of the shapes: bottle 3 is at -450 + 300 = -150.
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty()) << "no pointer";
  ASSERT_EQ(panel->hint.effects.size(), 2u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, -100.0f) << "the stick's place";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 0.0f);
  EXPECT_FLOAT_EQ(panel->hint.effects[1].position.x, -150.0f) << "bottle 3";
  EXPECT_FLOAT_EQ(panel->hint.effects[1].delay, 0.5f);
}

TEST_F(BottleMelodyTest, RestoresAreSilentAndLeavingDropsTheStickQuietly) {
  ASSERT_NE(EnterBottles("."), nullptr);
  EXPECT_FALSE(bottles->IsSolved());
  EXPECT_EQ(LightsOn(), 0);
  bench->Click(kStickPlace);
  Run(0.1);
  ASSERT_TRUE(bottles->IsStickInHand());
  ASSERT_NE(GoTo("glasses_loc"), nullptr);
  EXPECT_EQ(SoundStarts("bottles_put"), 0u);
  ASSERT_NE(GoTo("bottles_loc"), nullptr);
  // Fetched again by name, because the pointer from the first visit must not be used after the
  // location was left.
  bottles = dynamic_cast<HcCeL2_1Bottles*>(Find("bottles"));
  ASSERT_NE(bottles, nullptr);
  EXPECT_FALSE(bottles->IsStickInHand());
  EXPECT_TRUE(Object("stick")->IsVisible());
  // Torn down with the stick in the hand: the game screen and the puzzle go
  // in either order.
  bench->Click(kStickPlace);
  Run(0.1);
  // The test ends here with the stick still carried, so the fixture's teardown runs in that state.
  EXPECT_TRUE(bottles->IsStickInHand());
}

}  // namespace
