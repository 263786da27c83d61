// The watch on tests/fixtures/hardcode/data "watch_loc": eight cards (ids
// 1, 2, 3, 4, 1, 2, 3, 4), card N's "button" at x -300 + 200 ((N - 1) mod
// 4) .. +100, y 100..150 for N 1..4 and y -100..-50 for N 5..8; 0.1 s
// clips. "watch4_loc" holds four cards (ids 1, 2, 1, 2) in the top row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcCeL3_3Watch.h"

namespace {

using puzzletest::ScenePixel;

// Turns the watch's cards over with bench clicks and checks which are up or lit, the pairs found,
// the sounds, hints, skip, event and saved text. A second card decides its pair: equal ids light
// both, different ids turn back once the clips have ended. Entering sets the watch pointer that
// the card helpers read, and its clock argument decides whether the puzzle plays at all. Most
// checks look at a compact string with one letter per card, in card order.
testsupport::sScreenPoint CardPoint(int n) { return ScenePixel(-250 + 200 * ((n - 1) % 4), n <= 4 ? 125 : -75); }

class WatchPairsTest : public puzzletest::PuzzleBenchTest {
 protected:
  HcCeL3_3Watch* EnterWatch(const std::string& clock, const std::string& saved = std::string(),
                            const std::string& location = "watch_loc") {
    // The clock variable is written even when empty, and "2" is the value that starts play. The
    // state is added only when a text is given, so a plain entry deals with the start pair instead
    // of restored cards.
    std::vector<std::pair<std::string, std::string>> variables = {{location + ".clock", clock}};
    if (!saved.empty()) variables.push_back({location + ".__hc_ce_l3_3_watch_state", "i\t" + saved});
    return watch = dynamic_cast<HcCeL3_3Watch*>(Enter(location, "watch", variables));
  }
  void TapCard(int n) {
    bench->Click(CardPoint(n));
    // Placeholder
    bench->Run(0.2);
  }
  // Turned up ("u"), lit ("L") or down ("d") per card.
  std::string Faces() const {
    // Lit is tested before turned, so "L" says nothing about the turned flag, and "u" means a card
    // that is up but not yet matched.
    std::string faces;
    for (const CardRecord& card : watch->GetCards()) faces += card.m_lit ? 'L' : card.m_turned ? 'u' : 'd';
    return faces;
  }
  // True for the clip the face last took, running or finished, so it can be asked after the clip's
  // time has passed.
  bool Played(int card, const std::string& clip) const {
    return Object("face_" + std::to_string(card))->GetAnimation().IsCurrent(clip);
  }

  HcCeL3_3Watch* watch = nullptr;
};

TEST_F(WatchPairsTest, UntilTheClockSaysTwoTheCardsIgnoreTheCursor) {
  ASSERT_NE(EnterWatch(""), nullptr);
  Hover(CardPoint(2));
  TapCard(2);
  EXPECT_FALSE(FingerRequested());
  EXPECT_EQ(Faces(), "dddddddd");
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(SavedText(), "");
}

TEST_F(WatchPairsTest, TheFoundPairsCompleteTheWatchOnce) {
  ASSERT_NE(EnterWatch("2"), nullptr);
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kPlaying);
  EXPECT_EQ(Faces(), "LdddLddd") << "card_1 and card_5 start as a pair";
  // The text holds the number of pairs found, then one flag per card telling whether it is lit.
  // Here that is one pair, cards 1 and 5.
  EXPECT_EQ(SavedText(), "1,true,false,false,false,true,false,false,false,");
  bench->Run(0.2);
  Hover(CardPoint(2));
  EXPECT_TRUE(FingerRequested());
  for (int first = 2; first <= 4; ++first) {
    SCOPED_TRACE(first);
    TapCard(first);
    // Ids repeat after four cards, so card 2 pairs with 6, 3 with 7 and 4 with 8.
    TapCard(first + 4);
    EXPECT_TRUE(Played(first, "light"));
    EXPECT_TRUE(Played(first + 4, "light"));
  }
  bench->Run(0.2);
  EXPECT_EQ(SoundStarts("watch_click"), 6u);
  // Three and not four: the pair lit at the start makes no match sound.
  EXPECT_EQ(SoundStarts("watch_match"), 3u);
  EXPECT_EQ(SoundStarts("watch_wrong_click"), 0u);
  EXPECT_EQ(SoundStarts("watch_final"), 1u);
  EXPECT_TRUE(HasEvent("watch_complete"));
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kSolved);
  EXPECT_EQ(watch->GetSkipStage(), cHardcodeLogic::kSkipUsed);
  EXPECT_EQ(SavedText(), "4,true,true,true,true,true,true,true,true,");
  GetCurrentGameProfile()->RemoveEvent("watch_loc", "watch_complete");
  // Time for a repeated completion to show itself after the first event was removed.
  bench->Run(0.5);
  EXPECT_FALSE(HasEvent("watch_complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
}

TEST_F(WatchPairsTest, TwoDifferentCardsTurnBackOnceTheirClipsEnd) {
  ASSERT_NE(EnterWatch("2"), nullptr);
  bench->Run(0.2);
  TapCard(2);
  bench->Click(CardPoint(3));
  // The second card of a wrong pair plays this sound in place of the ordinary click, so each of
  // the two sounds is counted once.
  EXPECT_EQ(SoundStarts("watch_wrong_click"), 1u);
  EXPECT_EQ(SoundStarts("watch_click"), 1u);
  // Both cards stay up until their clips end, which leaves the player time to see them.
  EXPECT_EQ(Faces(), "LuudLddd");
  bench->Run(0.2);
  EXPECT_TRUE(Played(2, "inverse"));
  EXPECT_TRUE(Played(3, "inverse"));
  EXPECT_EQ(Faces(), "LdddLddd");
  EXPECT_EQ(watch->GetMatchedPairs(), 1);
  EXPECT_EQ(SavedText(), "1,true,false,false,false,true,false,false,false,");
}

// A third card clicked while the first pair still turns opens the next
// pair, resolved after the first. (The bench's presses need a frame between
// a release and the next press.)
TEST_F(WatchPairsTest, AThirdQuickCardStartsTheNextPair) {
  ASSERT_NE(EnterWatch("2"), nullptr);
  bench->Run(0.2);
  bench->Click(CardPoint(2));
  bench->Step();
  bench->Click(CardPoint(3));
  bench->Step();
  bench->Click(CardPoint(4));
  EXPECT_EQ(Faces(), "LuuuLddd");
  // Enough for the first pair to be judged and turned back. Card 4 belongs to the next pair and
  // stays up, waiting for its partner, card 8.
  bench->Run(0.3);
  EXPECT_EQ(Faces(), "LdduLddd");
  TapCard(8);
  EXPECT_EQ(Faces(), "LddLLddL");
  EXPECT_EQ(watch->GetMatchedPairs(), 2);
}

TEST_F(WatchPairsTest, TheHintPointsAtThePartnerOfTheOpenCardElseOfTheFirstDarkOne) {
  ASSERT_NE(EnterWatch("2"), nullptr);
  bench->Run(0.2);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 1u);
  EXPECT_EQ(panel->hint.hints[0].type, 2);
  // No card is open, so the hint starts from the first unlit one, card 2. Its partner 6 is the
  // second card of the lower row: x -300 + 200 = -100, y -100.
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.x, -100.0f) << "card 6, card 2's partner";
  EXPECT_FLOAT_EQ(panel->hint.hints[0].position.y, -100.0f);
  ASSERT_EQ(panel->hint.effects.size(), 1u);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.x, -100.0f) << "card 2 itself";
  EXPECT_FLOAT_EQ(panel->hint.effects[0].position.y, 100.0f);
  EXPECT_FLOAT_EQ(panel->hint.effects[0].delay, 0.5f);

  TapCard(7);
  ASSERT_TRUE(room->GetLogic().TryPuzzleHint());
  ASSERT_EQ(panel->hint.hints.size(), 2u);
  // Hints add up in the list, so the second request is entry 1. Cards 7 and 3 share id 3, and card
  // 3 lies at x -300 + 400 = 100 in the upper row.
  EXPECT_FLOAT_EQ(panel->hint.hints[1].position.x, 100.0f) << "card 3, the open card 7's partner";
  EXPECT_FLOAT_EQ(panel->hint.hints[1].position.y, 100.0f);
  // Still the one effect from the first hint: the open card already shows itself and gets none.
  EXPECT_EQ(panel->hint.effects.size(), 1u);
}

// A skipped watch saves as solved (lit cards alone would come back playing).
TEST_F(WatchPairsTest, ASkipLightsTheRestAndCompletesWhenTheClipsEndAndStaysSolved) {
  ASSERT_NE(EnterWatch("2"), nullptr);
  bench->Run(0.2);
  watch->Skip();
  // The skip does not solve at once. It waits in this state for the clips of the cards it lights,
  // and the event comes after them.
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kFinishing);
  EXPECT_EQ(SoundStarts("watch_match"), 1u);
  EXPECT_FALSE(HasEvent("watch_complete"));
  bench->Run(0.3);
  EXPECT_EQ(Faces(), "LLLLLLLL");
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kSolved);
  EXPECT_TRUE(HasEvent("watch_complete"));
  EXPECT_EQ(SoundStarts("watch_final"), 1u);
  EXPECT_EQ(watch->GetMatchedPairs(), 4) << "every pair counts as found";

  // Saved and reloaded, the skipped watch is solved, not playing and inert.
  GetCurrentGameProfile()->RemoveEvent("watch_loc", "watch_complete");
  EXPECT_EQ(SavedText(), "4,true,true,true,true,true,true,true,true,");
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(Enter("watch_loc", "watch"), nullptr);
  // Enter was called without the helper, so watch must be taken from the newly entered logic
  // before it is used again.
  watch = dynamic_cast<HcCeL3_3Watch*>(logic);
  bench->Run(0.3);
  EXPECT_EQ(Faces(), "LLLLLLLL");
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kSolved);
  EXPECT_FALSE(HasEvent("watch_complete"));
}

// Lit cards come back face up at once, the rest face down; a solved watch
// stays solved through the saved profile with no second event.
TEST_F(WatchPairsTest, SavedTextsRestoreTheCardsSilently) {
  // Two pairs are restored, cards 1 and 5 and cards 2 and 6, which leaves 3, 4, 7 and 8 to be
  // found.
  ASSERT_NE(EnterWatch("2", "2,true,true,false,false,true,true,false,false,"), nullptr);
  EXPECT_EQ(Faces(), "LLddLLdd");
  EXPECT_EQ(watch->GetMatchedPairs(), 2);
  EXPECT_TRUE(PosedAtEnd("face_2", "inverted")) << "lit, then turned up at once";
  EXPECT_FALSE(Plays("face_6", "inverted")) << "at once, no clip running";
  EXPECT_EQ(SoundStarts("watch_match"), 0u);
  TapCard(4);
  TapCard(8);
  TapCard(3);
  TapCard(7);
  bench->Run(0.3);
  ASSERT_TRUE(HasEvent("watch_complete"));
  GetCurrentGameProfile()->RemoveEvent("watch_loc", "watch_complete");
  // Kept to prove that reloading the profile leaves the text exactly as it was.
  const std::string solved = SavedText();
  ASSERT_TRUE(bench->SaveProfiles());
  ASSERT_NE(bench->RestartManager(), nullptr);
  ASSERT_NE(Enter("watch_loc", "watch"), nullptr);
  watch = dynamic_cast<HcCeL3_3Watch*>(logic);
  bench->Run(0.6);
  EXPECT_EQ(SavedText(), solved);
  EXPECT_EQ(Faces(), "LLLLLLLL");
  EXPECT_EQ(watch->GetWatchState(), HcCeL3_3Watch::kSolved);
  EXPECT_FALSE(HasEvent("watch_complete"));
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_TRUE(panel->hint.hints.empty());
}

// Without a fifth card there is no start pair: play begins with none found.
TEST_F(WatchPairsTest, AFourCardWatchStartsWithNoPairFound) {
  ASSERT_NE(EnterWatch("2", "", "watch4_loc"), nullptr);
  EXPECT_EQ(Faces(), "dddd");
  EXPECT_EQ(watch->GetMatchedPairs(), 0);
  // With ids 1, 2, 1, 2 the partners are two cards apart: 1 with 3 and 2 with 4.
  TapCard(1);
  TapCard(3);
  TapCard(2);
  TapCard(4);
  bench->Run(0.3);
  EXPECT_TRUE(HasEvent("watch_complete"));
  EXPECT_EQ(SavedText(), "2,true,true,true,true,");
}

}  // namespace
