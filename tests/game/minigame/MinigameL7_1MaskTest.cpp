// The masks minigame on tests/fixtures/minigames ("l7_1_minigames_mask": 25
// places 100 apart from (-200, 200), the templates under the hidden
// "templates") and on tests/fixtures/minigames_broken (24 places): the
// starting board, selecting, swaps and their eyes, the win and the skip.

#include "minigame/MinigameL7_1Mask.h"

#include "MinigameArrangeTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;

// Tests name places 1 to 25, while State() prints the selection from zero: place 8 shows as sel=7.
class MasksTest : public minigametest::cArrangeMinigameTest<MinigameL7_1Mask> {
 protected:
  using cArrangeMinigameTest::cArrangeMinigameTest;
  // Places by their number (1 to 25).
  const MaskPlace& Place(int number) const { return game->GetPlaces()[size_t(number - 1)]; }
  void ClickPlace(int number) { ClickObject("place_" + std::to_string(number)); }
  // Returns right after the second click with the masks still flying, so the caller must run the
  // clock before it clicks again.
  void Swap(int a, int b) {
    ClickPlace(a);
    ClickPlace(b);
  }
  int Eyes() const {
    int eyes = 0;
    for (const MaskPlace& place : game->GetPlaces()) eyes += place.m_eyes ? 1 : 0;
    return eyes;
  }
};

class BrokenMasksTest : public MasksTest {
 protected:
  BrokenMasksTest() : MasksTest("minigames_broken") {}
};

TEST_F(MasksTest, TheBoardStartsScrambledWithRowZeroOpenAndAClickTwiceDropsTheSelection) {
  // Each group of kinds is one row of five. Row zero holds 2, 3, 4, 5 and 1, all different, so its
  // eyes are open; column zero (2, 1, 3, 4, 5) is all different too but opens nothing.
  EXPECT_EQ(State(), "state=0 sel=-1 kinds=23451/12222/31333/44144/55515 eyes=5");
  EXPECT_TRUE(bench.Sounds().empty()) << "no sound while the board is built";
  for (int number = 1; number <= 25; ++number) {
    const MaskPlace& place = Place(number);
    ASSERT_NE(place.m_mask, nullptr);
    EXPECT_EQ(place.m_mask->GetParent(), game);
    EXPECT_EQ(place.m_light->GetParent(), place.m_place);
    EXPECT_EQ(place.m_eyes, number <= 5) << number;
    EXPECT_TRUE(place.m_mask->IsVisible());
    const cVector3 at = Position(place.m_mask), own = Position(place.m_place);
    // Each mask has a depth of its own, one unit further forward per place: place 1 at -10, place
    // 25 at -34.
    EXPECT_EQ(at, cVector3(own.x, own.y, -10.0f - float(number - 1))) << number;
  }

  ClickPlace(8);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_TRUE(IsAnimationPlaying(Place(8).m_light, "light_show"));
  EXPECT_EQ(State(), "state=0 sel=7 kinds=23451/12222/31333/44144/55515 eyes=5");
  ClickPlace(8);
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_TRUE(IsAnimationPlaying(Place(8).m_light, "light_hide"));
  EXPECT_EQ(State(), "state=0 sel=-1 kinds=23451/12222/31333/44144/55515 eyes=5");
}

TEST_F(MasksTest, SwapsFlyInFrontOpenTheEyesOfFullLinesAndTheLastOneWins) {
  // The objects are kept before the swap because the place records exchange their masks at the
  // second click, while both are still in flight.
  cGameObject* mask8 = Place(8).m_mask;
  cGameObject* mask13 = Place(13).m_mask;
  Swap(8, 13);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_move"}));
  EXPECT_TRUE(game->IsMoving());
  EXPECT_EQ(Place(8).m_mask, mask13);
  EXPECT_EQ(Position(mask8).z, -1200.0f);
  EXPECT_EQ(Position(mask13).z, -1201.0f);
  // Clicks wait while the masks fly.
  ClickPlace(1);
  EXPECT_TRUE(NewSounds().empty());
  bench.Run(0.3);
  EXPECT_FALSE(game->IsMoving());
  // Mask 8 takes the position and depth of place 13: x is -200 + 200, y is 200 - 200 and z is -10
  // - 12.
  EXPECT_EQ(Position(mask8), cVector3(0.0f, 0.0f, -22.0f));
  EXPECT_EQ(Position(mask13), cVector3(0.0f, 100.0f, -17.0f));
  EXPECT_EQ(Eyes(), 5);

  // 7 with 22 makes row one 1, 5, 3, 2, 4 and opens it; 15 with 25 completes row two; 16 with 21
  // completes rows three and four together, taking the count from 15 to 25. The other two swaps
  // finish no row.
  const int swaps[][2] = {{10, 20}, {7, 22}, {14, 19}, {15, 25}, {16, 21}};
  const int eyes[] = {5, 10, 10, 15, 25};
  int before = Eyes();
  for (int i = 0; i < 5; ++i) {
    Swap(swaps[i][0], swaps[i][1]);
    EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_move"})) << i;
    bench.Run(0.3);
    EXPECT_EQ(Eyes(), eyes[i]) << i;
    // One "line" however many eyes open at once.
    EXPECT_EQ(NewSounds(), eyes[i] > before ? Sounds{"snd_line"} : Sounds{}) << i;
    before = eyes[i];
  }
  EXPECT_EQ(State(), "state=2 sel=-1 kinds=23451/15324/31245/54132/42513 eyes=25");
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.4);
  EXPECT_EQ(State(), "state=3 sel=-1 kinds=23451/15324/31245/54132/42513 eyes=25");
  EXPECT_EQ(game->GetResult(), "win");
  bench.Run(0.1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_final"});
}

TEST_F(MasksTest, ASkipDuringASwapStopsItPutsEveryMaskHomeAndWinsAfterTheFade) {
  Swap(1, 25);
  ASSERT_TRUE(game->IsMoving());
  SkipSounds();
  game->Skip();
  EXPECT_FALSE(game->IsMoving());
  EXPECT_EQ(NewSounds(), Sounds{"snd_line"});
  EXPECT_EQ(game->GetResult(), "");
  // 2.4 s stops just short of the 2.5 s total, so the result must still be empty; the further 0.2
  // s below crosses it.
  bench.Run(2.4);
  EXPECT_EQ(game->GetResult(), "") << "the masks fade in 0.5 s and hold 2 s";
  for (int number = 1; number <= 25; ++number) {
    const MaskPlace& place = Place(number);
    EXPECT_EQ(place.m_mask->GetTransform().m_local, place.m_home) << number;
  }
  bench.Run(0.2);
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(State().substr(0, 7), "state=3");
}

TEST_F(BrokenMasksTest, TooFewPlacesGiveNoBoardAndTheSkipStillWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"l7_1_minigames_mask\": missing object \"place_25\""), 1);
  // One missing place drops the other 24 too, so a click on place_1 selects nothing.
  EXPECT_TRUE(game->GetPlaces().empty());
  EXPECT_EQ(State(), "state=0 sel=-1 kinds= eyes=0");
  ClickObject("place_1");
  EXPECT_TRUE(NewSounds().empty());
  game->Skip();
  EXPECT_EQ(NewSounds(), Sounds{"snd_line"});
  // With no masks to fade there is no 2.5 s wait: a single step brings the win.
  bench.Step();
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
