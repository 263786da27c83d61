// The stone rings "stone_loc" on tests/fixtures/hardcode/data: place k
// ("ring_place_K", K = k + 1, with its ring "ring_K") at
// x -300 + 200 (k mod 3), y 200 - 150 (k div 3); a symbol on place k is
// clicked at x .. +100, y .. +50 of it; places and rings turn by their
// parts' 0.2 s "move"; a "skip_button" with a 1 s "progress".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/Hc9_3Stone.h"

namespace {

using puzzletest::ScenePixel;

// The saved text: a leading number, 0 in the unsolved texts here and 1 in the solved one, then for
// symbols 1 to 9 the zero-based place each sits on. Symbol N is home on place N - 1, so a solved
// text counts 0 to 8.
constexpr const char* kSolvedStone = "1 0 1 2 3 4 5 6 7 8";
// Symbols 1 and 2 on each other's places, the rest home.
constexpr const char* kTwoAway = "0 1 0 2 3 4 5 6 7 8";

// k counts from 0. Place 5 is column 2 of row 1: x -300 + 400 = 100, y 200 - 150 = 50.
float PlaceX(int k) { return -300.0f + 200.0f * static_cast<float>(k % 3); }
// The division must stay an integer one: k / 3 gives the row, and casting k first would spread the
// places of one row over different heights.
float PlaceY(int k) { return 200.0f - 150.0f * static_cast<float>(k / 3); }

class StoneRingsTest : public puzzletest::PuzzleBenchTest {
 protected:
  // Without a text no variable is passed, so the stone starts from whatever the profile holds:
  // nothing on a first visit, the saved state after a restart. The result is null when the object
  // is missing or of another type, so tests assert on it before using the stone.
  Hc9_3Stone* EnterStone(const std::string& saved = std::string()) {
    std::vector<std::pair<std::string, std::string>> variables;
    if (!saved.empty()) variables.push_back({"stone_loc.__hc_9_3_stone_state", "i\t" + saved});
    return stone = dynamic_cast<Hc9_3Stone*>(Enter("stone_loc", "stone", variables));
  }
  // Symbol N where it sits now.
  testsupport::sScreenPoint SymbolPoint(int n) {
    // Needs a ring from 0 to 8. A ring of 99 would give a point at y -4750, so the test with
    // damaged rings clicks such symbols by fixed points instead.
    const int k = stone->GetSymbols()[n - 1].m_ring;
    return ScenePixel(static_cast<int>(PlaceX(k)) + 50, static_cast<int>(PlaceY(k)) + 25);
  }
  // The point is worked out from the symbol's ring at the time of the call, so after a swap the
  // same number clicks the new place.
  void ClickSymbol(int n) {
    bench->Click(SymbolPoint(n));
    bench->Step();
  }
  // Reads the transform, which lags behind the ring number while a symbol glides.
  cVector3 SymbolAt(int n) { return Object("symbol_" + std::to_string(n))->GetTransform().m_local.GetTranslation(); }
  std::vector<int> Rings() const {
    std::vector<int> rings;
    for (const cAnimatedPiece& piece : stone->GetSymbols()) rings.push_back(piece.m_ring);
    return rings;
  }

  Hc9_3Stone* stone = nullptr;
};

TEST_F(StoneRingsTest, AFirstVisitPulsesEveryLightOnceBeforeTheStoneTakesClicks) {
  ASSERT_NE(EnterStone(), nullptr);
  ASSERT_EQ(stone->GetSymbols().size(), 9u);
  ASSERT_EQ(stone->GetPlaces().size(), 9u);
  // Symbol 1 on place 1, symbol 2 on place 7, symbol 3 on place 0: none of the first three is
  // home.
  EXPECT_EQ(Rings(), (std::vector<int>{1, 7, 0, 2, 8, 6, 4, 3, 5}));
  EXPECT_FLOAT_EQ(SymbolAt(1).x, PlaceX(1));
  EXPECT_FLOAT_EQ(SymbolAt(1).y, PlaceY(1));
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kIntroPlaying);
  cGameObject* light = Object("light_5");
  EXPECT_TRUE(light->IsVisible());
  bench->Run(0.375);
  EXPECT_NEAR(light->GetTransform().GetAlpha(), 0.5f, 0.03f);
  ClickSymbol(1);
  EXPECT_EQ(SoundStarts("stone_select"), 0u) << "deaf while the lights pulse";
  bench->Run(1.2);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kPlaying);
  EXPECT_FALSE(light->IsVisible());
  // The pulse leaves the light hidden but at full alpha, not at the faded value; selecting a
  // symbol later shows these lights again.
  EXPECT_FLOAT_EQ(light->GetTransform().GetAlpha(), 1.0f);
  EXPECT_EQ(SavedText(), "0 1 7 0 2 8 6 4 3 5");
  ClickSymbol(1);
  EXPECT_EQ(SoundStarts("stone_select"), 1u);
}

// Each symbol glides at 600 units a second in front of the stone at a depth
// of its own; both lock home, both rings turn, and "complete" follows once
// they stop.
TEST_F(StoneRingsTest, TwoSymbolsSwappedHomeLockTurnTheirRingsAndCompleteTheStone) {
  ASSERT_NE(EnterStone(kTwoAway), nullptr);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kPlaying);
  Hover(SymbolPoint(1));
  EXPECT_TRUE(FingerRequested());
  ClickSymbol(1);
  EXPECT_EQ(SoundStarts("stone_select"), 1u);
  // The selection is a zero-based symbol index, so symbol 1 reads 0 and -1 means none.
  EXPECT_EQ(stone->GetSelected(), 0);
  EXPECT_TRUE(Object("light_1")->IsVisible());
  ClickSymbol(2);
  EXPECT_EQ(SoundStarts("stone_move"), 1u);
  EXPECT_EQ(stone->GetSelected(), -1);
  EXPECT_TRUE(Object("light_2")->IsVisible());
  EXPECT_FLOAT_EQ(SymbolAt(1).z, -20.0f);
  EXPECT_FLOAT_EQ(SymbolAt(2).z, -21.0f);
  bench->Run(0.25);  // 200 units: a third of a second
  EXPECT_TRUE(stone->GetSymbols()[0].m_moving);
  EXPECT_EQ(SoundStarts("stone_rotate"), 0u);
  // About 0.4 s since the swap: past the 0.33 s glide, but short of the further 0.2 s the rings
  // need to turn.
  bench->Run(0.15);
  EXPECT_EQ(SoundStarts("stone_rotate"), 2u);
  EXPECT_TRUE(Plays("band_1", "move"));
  EXPECT_TRUE(Plays("disc_2", "move"));
  EXPECT_FALSE(Object("light_1")->IsVisible());
  EXPECT_FLOAT_EQ(SymbolAt(1).x, PlaceX(0));
  EXPECT_FLOAT_EQ(SymbolAt(1).z, 0.0f);
  EXPECT_FALSE(HasEvent("complete")) << "not while the rings turn";
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_EQ(SoundStarts("stone_final"), 1u);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kSolved);
  EXPECT_EQ(SavedText(), kSolvedStone);
  // More frames after the end must not play the final sound again.
  bench->Run(0.5);
  EXPECT_EQ(SoundStarts("stone_final"), 1u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(StoneRingsTest, HomeSymbolsTakeNoClicksAndTheSelectedOneDeselects) {
  ASSERT_NE(EnterStone(kTwoAway), nullptr);
  Hover(SymbolPoint(3));
  EXPECT_FALSE(FingerRequested());
  ClickSymbol(3);
  EXPECT_EQ(SoundStarts("stone_select"), 0u);
  ClickSymbol(1);
  ClickSymbol(3);
  // Symbol 3 is home, so its click neither swaps nor drops the selection.
  EXPECT_EQ(stone->GetSelected(), 0) << "a click on no free symbol keeps the selection";
  ClickSymbol(1);
  // Selecting and deselecting play the same sound, hence two.
  EXPECT_EQ(SoundStarts("stone_select"), 2u);
  EXPECT_EQ(stone->GetSelected(), -1);
  EXPECT_FALSE(Object("light_1")->IsVisible());
  EXPECT_EQ(SoundStarts("stone_move"), 0u);
}

TEST_F(StoneRingsTest, TheHintPointsWhereTheFirstStraySymbolBelongsAndFlashesWhereItSits) {
  ASSERT_NE(EnterStone(), nullptr);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint()) << "the intro does not stop the hint";
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, PlaceX(0));
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.y, PlaceY(0));
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  // Symbol 1 is the first stray: the hint marks its home, place 0, and the delayed effect marks
  // place 1, where it sits.
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, PlaceX(1));
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 0.5f);
}

// The skip puts every symbol home, so the stone comes back solved.
TEST_F(StoneRingsTest, TheSkipButtonSolvesTheStoneForGood) {
  ASSERT_NE(EnterStone(), nullptr);
  // Long enough for both the intro and the button's one-second progress.
  bench->Run(1.6);
  ASSERT_EQ(stone->GetSkipStage(), cHardcodeLogic::kSkipCharged);
  Object("skip_button")->FireEvent("on_click");
  bench->Step();
  EXPECT_TRUE(HasEvent("complete"));
  EXPECT_EQ(SoundStarts("stone_final"), 1u);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kSkipped);
  EXPECT_FLOAT_EQ(SymbolAt(2).x, PlaceX(1));
  // The height is the telling check: symbol 2 came from place 7, which has the same x as its home,
  // place 1, but lies 300 units lower.
  EXPECT_FLOAT_EQ(SymbolAt(2).y, PlaceY(1));
  EXPECT_TRUE(PosedAtEnd("band_5", "move"));
  EXPECT_EQ(SavedText(), kSolvedStone);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  // With the event gone from the profile, the solved state can come back only from the saved text,
  // and a second "complete" would show up below.
  GetCurrentGameProfile()->RemoveEvent("stone_loc", "complete");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(EnterStone(), nullptr);
  bench->Run(0.5);
  // The skip saves the same text as a played solution, so the phase after the restart is kSolved,
  // not kSkipped.
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kSolved);
  EXPECT_FALSE(HasEvent("complete"));
  Hover(SymbolPoint(1));
  EXPECT_FALSE(FingerRequested());
}

TEST_F(StoneRingsTest, SavedStoneTextsRestoreSilently) {
  ASSERT_NE(EnterStone(kSolvedStone), nullptr);
  bench->Run(0.5);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kSolved);
  EXPECT_TRUE(PosedAtEnd("disc_1", "move"));
  EXPECT_TRUE(PosedAtEnd("band_9", "move"));
  EXPECT_FLOAT_EQ(SymbolAt(9).x, PlaceX(8));
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_EQ(SoundStarts("stone_rotate") + SoundStarts("stone_final"), 0u);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  Restart();

  // Rings off the places position nothing and find no place; the stone
  // stays playable.
  ASSERT_NE(EnterStone("0 99 -4"), nullptr);
  // The text names only two rings; symbols 3 to 9 keep their first-visit places.
  EXPECT_EQ(Rings(), (std::vector<int>{99, -4, 0, 2, 8, 6, 4, 3, 5}));
  EXPECT_FLOAT_EQ(SymbolAt(1).x, 0.0f);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  // Symbol 1 sits on no place, so there is nowhere to flash; the hint itself is still given.
  EXPECT_TRUE(panel->hint.effects.empty());
  ClickSymbol(3);
  bench->Click(ScenePixel(50, 25));  // symbols 1 and 2 where the scene has them
  bench->Step();
  bench->Run(1.0);
  // The swap exchanges ring numbers: symbol 1 takes place 0, its home, from symbol 3, which gets
  // the 99.
  EXPECT_EQ(Rings()[0], 0);
  EXPECT_EQ(Rings()[2], 99) << "symbol 3 stays where it was";
  EXPECT_FLOAT_EQ(SymbolAt(1).x, PlaceX(0));
  // Only symbol 1 came home, so only one ring turns.
  EXPECT_EQ(SoundStarts("stone_rotate"), 1u);
  ClickSymbol(4);
  // Symbol 3 still stands on place 0 although its ring says 99, so the click goes to the place and
  // not through ClickSymbol.
  bench->Click(ScenePixel(static_cast<int>(PlaceX(0)) + 50, static_cast<int>(PlaceY(0)) + 25));
  bench->Step();
  bench->Run(1.0);
  EXPECT_EQ(SoundStarts("stone_move"), 2u) << "symbol 1 is home: the click takes symbol 3";
  EXPECT_EQ(Rings()[2], 2);
  EXPECT_EQ(Rings()[3], 99);
}

TEST_F(StoneRingsTest, ASolvedStoneStaysSolvedThroughTheSavedProfile) {
  ASSERT_NE(EnterStone(kTwoAway), nullptr);
  // Clicked in the opposite order to the swap test above; either symbol may be picked first.
  ClickSymbol(2);
  ClickSymbol(1);
  // Covers the glide of a third of a second and the 0.2 s turn of the rings.
  bench->Run(1.0);
  ASSERT_TRUE(HasEvent("complete"));
  GetCurrentGameProfile()->RemoveEvent("stone_loc", "complete");
  ASSERT_EQ(SavedText(), kSolvedStone);
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(EnterStone(), nullptr);
  bench->Run(0.5);
  EXPECT_EQ(stone->GetPhase(), Hc9_3Stone::kSolved);
  EXPECT_EQ(SavedText(), kSolvedStone);
  EXPECT_FALSE(HasEvent("complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
  EXPECT_TRUE(panel->hint.effects.empty());
}

}  // namespace
