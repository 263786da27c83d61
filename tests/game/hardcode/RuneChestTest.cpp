// The rune chest "chest_loc" on tests/fixtures/hardcode/data: slot N's
// overlay and click shape "closed_runeN" at x -350 + 150 (N - 1) .. +100,
// y 0..50; slots 1 to 4 hold five pictures each, slot 5 none. The chest
// opens at pictures 2, 0, 1 of the first three slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcL8_6Chest.h"

namespace {

using puzzletest::ScenePixel;

// Plays the rune chest through clicks at its slots and reads the result from the visible scene
// objects, the rune indices, the saved text and the profile's event. A click moves a slot on by
// one picture at once, while the check for the opening pattern waits for the turn to end. The
// tests therefore choose between a bare click, to look in mid-turn, and a full turn.
testsupport::sScreenPoint SlotPoint(int n) { return ScenePixel(-300 + 150 * (n - 1), 25); }

class RuneChestTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcL8_6Chest* EnterChest(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    // Without a saved text the variable is left out altogether, so the chest begins from its own
    // start.
    if (!saved.empty()) variables.push_back({"chest_loc.__hc_l8_6_chest_state", "i\t" + saved});
    return dynamic_cast<HcL8_6Chest*>(Enter("chest_loc", "chest", variables));
  }
  // A press and a release, then the slot's 0.3 s turn ends.
  void Turn(int slot) {
    bench->Click(SlotPoint(slot));
    bench->Run(0.35);
  }
  static std::vector<int> Indices(const HcL8_6Chest* chest) {
    std::vector<int> indices;
    for (const RuneRecord& rune : chest->GetRunes()) indices.push_back(rune.m_index);
    return indices;
  }
  // The names of slot N's shown pictures and whether its overlay shows.
  std::string Shown(int slot) {
    std::string shown;
    // eoh is picture 0, feon 1 and hagel 2. Slot 5 has no such objects, hence the null test; the
    // overlay is dereferenced untested, so a slot passed here must have one.
    for (const char* prefix : {"eoh", "feon", "hagel", "man", "peorth"})
      if (cGameObject* picture = Object(prefix + std::to_string(slot)); picture && picture->IsVisible())
        shown += prefix;
    return shown + (Object("closed_rune" + std::to_string(slot))->IsVisible() ? "+closed" : "");
  }
};

TEST_F(RuneChestTest, ThePatternOpensTheChestOnceTheLastTurnHasEnded) {
  HcL8_6Chest* chest = EnterChest();
  ASSERT_NE(chest, nullptr);
  ASSERT_EQ(chest->GetRunes().size(), 5u);
  EXPECT_EQ(chest->GetRunes()[4].m_pictures.size(), 0u);
  EXPECT_EQ(Shown(1), "eoh");
  Hover(SlotPoint(1));
  EXPECT_TRUE(FingerRequested());
  Turn(1);
  Turn(1);
  EXPECT_EQ(Shown(1), "hagel");
  // Slots 1 to 3 now read 2, 0, 0, and this click brings the third to 1. Turn would run past the
  // end of the turn and miss the state in between.
  bench->Click(SlotPoint(3));
  bench->Step();
  EXPECT_EQ(Shown(3), "feon+closed");
  bench->Run(0.2);
  EXPECT_FALSE(HasEvent("complete")) << "not before the turn's 0.3 s";
  bench->Run(0.15);
  EXPECT_TRUE(chest->IsSolved());
  EXPECT_TRUE(HasEvent("complete"));
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(Shown(slot), "+closed") << slot;
  EXPECT_EQ(SavedText(), "v");

  GetCurrentGameProfile()->RemoveEvent("chest_loc", "complete");
  Turn(2);
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_EQ(Indices(chest), (std::vector<int>{-1, -1, -1, -1, -1}));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(RuneChestTest, ATurningSlotIsDeafAndASlotWithoutPicturesIgnoresClicks) {
  HcL8_6Chest* chest = EnterChest();
  ASSERT_NE(chest, nullptr);
  bench->Click(SlotPoint(1));
  bench->Run(0.1);
  bench->Click(SlotPoint(1));
  bench->Step();
  EXPECT_EQ(Indices(chest)[0], 1) << "the second press came within 0.3 s";
  bench->Click(SlotPoint(2));
  bench->Step();
  EXPECT_EQ(Indices(chest)[1], 1) << "another slot turns meanwhile";
  EXPECT_EQ(Shown(2), "feon+closed");
  bench->Run(0.4);
  Turn(5);
  EXPECT_EQ(Shown(5), "");
  // Slot 5 keeps 0 after its click, as there is no picture to turn to.
  EXPECT_EQ(SavedText(), "1 1 0 0 0");
}

TEST_F(RuneChestTest, TheHintPointsAtTheFirstWrongSlot) {
  // Slots 1 and 2 match the pattern, slot 3 holds 3 instead of 1. The hint's x is the overlay's
  // left edge: -350 + 150 * 2 = -50.
  ASSERT_NE(EnterChest("2 0 3 4"), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -50.0f) << "closed_rune3";
  EXPECT_EQ(panel->hint.hints[0].item, "");
}

// Profile texts restore without an event: "v" shows neither pictures nor
// overlays; an index off the pictures shows none and turns on to picture 0.
TEST_F(RuneChestTest, SavedTextsRestoreSilently) {
  HcL8_6Chest* chest = EnterChest("v");
  ASSERT_NE(chest, nullptr);
  bench->Run(0.5);
  EXPECT_TRUE(chest->IsSolved());
  EXPECT_FALSE(HasEvent("complete"));
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(Shown(slot), "") << slot;
  Hover(SlotPoint(1));
  EXPECT_FALSE(FingerRequested());
  Restart();

  // Slot 1 holds 9 with only pictures 0 to 4, so nothing shows; one turn makes it 10, which wraps
  // to 0.
  chest = EnterChest("9 0 1 0 0");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(Shown(1), "");
  EXPECT_EQ(Shown(3), "feon");
  Turn(1);
  EXPECT_EQ(Shown(1), "eoh");
  EXPECT_EQ(Indices(chest)[0], 0);
  Restart();

  // -7 steps to -6, and wrapping by five gives 4. The x counts as 0, so slot 2 turns to 1; the
  // slots the text does not reach stay 0.
  chest = EnterChest("-7 x");
  ASSERT_NE(chest, nullptr);
  Turn(1);
  Turn(2);
  EXPECT_EQ(Indices(chest), (std::vector<int>{4, 1, 0, 0, 0})) << "-6 turns round to picture 4";
}

TEST_F(RuneChestTest, ASolvedChestStaysSolvedThroughTheSavedProfile) {
  // Slot 3 is one turn short; the 3 in slot 4 does not matter, since only the first three slots
  // belong to the pattern.
  ASSERT_NE(EnterChest("2 0 0 3"), nullptr);
  Turn(3);
  ASSERT_TRUE(HasEvent("complete"));
  GetCurrentGameProfile()->RemoveEvent("chest_loc", "complete");
  ASSERT_EQ(SavedText(), "v");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  auto* chest = dynamic_cast<HcL8_6Chest*>(Enter("chest_loc", "chest"));
  ASSERT_NE(chest, nullptr);
  bench->Run(0.5);
  EXPECT_TRUE(chest->IsSolved());
  EXPECT_EQ(SavedText(), "v");
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

}  // namespace
