// The doll and clown plates on tests/fixtures/minigames
// ("ce_l1_3_minigame_wire": plates 00..12 with click and light objects,
// clowns cat00..02 on plates 4, 6, 11, dolls bird00..02 on 0, 5, 7, 0.4 s
// "attack") and on tests/fixtures/minigames_broken (no bird01): selecting,
// moves, attacks, the solve by play and the skip.

#include "minigame/MinigameCeL1_3Wire.h"

#include "MinigameBoardTestSupport.h"
#include "scene/AnimationUtils.h"

namespace {

using Sounds = std::vector<std::string>;
using minigametest::WonMinigames;

// Plays the plates board through clicks and checks it through its state text, sounds, animations
// and piece positions. A click on a piece selects it, and a click on a free neighbouring plate
// slides it there; the board then waits again, or an attack sends the piece back. In the state
// text "occ" has one letter per plate from 0 to 12, with b for a doll, c for a clown and a dot for
// a free plate. The states run 0 waiting, 1 moving, 2 attacking, 3 returning, 4 finishing after a
// skip and 5 solved. NewSounds hands out the sounds since it was last read, so the order of the
// reads matters.
class WirePlatesTest : public minigametest::cBoardMinigameTest<MinigameCeL1_3Wire> {
 protected:
  using cBoardMinigameTest::cBoardMinigameTest;
  void ClickPlate(int n) { ClickObject(game->GetPlates()[size_t(n)].m_click); }
  cGameObject* Piece(const char* name) { return Object(name); }
  cGameObject* Light(int n) { return game->GetPlates()[size_t(n)].m_light; }
  // A piece from one plate to another, run until the board waits again.
  void Move(int from, int to) {
    // The first click has to select, so nothing may be selected on entry. An attacked piece is
    // back on its old plate when this returns, so callers must check the sounds or "occ" to know
    // whether the move held.
    ClickPlate(from);
    ClickPlate(to);
    RunWhile({MinigameCeL1_3Wire::kMoving, MinigameCeL1_3Wire::kAttacking, MinigameCeL1_3Wire::kReturning});
  }
};

class BrokenWirePlatesTest : public WirePlatesTest {
 protected:
  // Only the fixture folder differs; the base SetUp still steps the minigame until it works, even
  // with a piece missing.
  BrokenWirePlatesTest() : WirePlatesTest("minigames_broken") {}
};

TEST_F(WirePlatesTest, ClicksSelectSwitchAndDeselectWithTheLightsOfFreeNeighbours) {
  EXPECT_EQ(State(), "state=0 sel=- occ=b...cbcb...c.");
  ClickPlate(4);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select_clown"});
  EXPECT_TRUE(IsAnimationPlaying(Piece("cat00"), "light_on"));
  EXPECT_TRUE(IsAnimationPlaying(Light(3), "light_on"));
  // Only free neighbours light: plate 4 has one, plate 3.
  for (int n : {0, 1, 2, 5, 12}) EXPECT_FALSE(IsAnimationPlaying(Light(n), "light_on")) << n;
  EXPECT_EQ(State(), "state=0 sel=04 occ=b...cbcb...c.");

  // The selected piece again: its lights go off, its sound still plays.
  bench.Run(0.3);
  ClickPlate(4);
  EXPECT_EQ(NewSounds(), Sounds{"snd_select_clown"});
  EXPECT_TRUE(IsAnimationPlaying(Piece("cat00"), "light_off"));
  EXPECT_TRUE(IsAnimationPlaying(Light(3), "light_off"));
  EXPECT_EQ(Part("sel"), "sel=-");

  // An empty plate that is no neighbour of a selection does nothing.
  ClickPlate(9);
  EXPECT_TRUE(NewSounds().empty());
  bench.Run(0.3);
  ClickPlate(4);
  bench.Run(0.3);
  // Clicking the other kind switches the selection in one click: the clown's light goes off as the
  // doll's comes on, and the free neighbour is now plate 1.
  ClickPlate(0);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_select_clown", "snd_select_doll"}));
  EXPECT_TRUE(IsAnimationPlaying(Piece("cat00"), "light_off"));
  EXPECT_TRUE(IsAnimationPlaying(Piece("bird00"), "light_on"));
  EXPECT_TRUE(IsAnimationPlaying(Light(1), "light_on"));
  EXPECT_EQ(Part("sel"), "sel=00");

  // A doll moves with the clown's sound, in 0.5 s, taking no clicks.
  ClickPlate(1);
  EXPECT_EQ(NewSounds(), Sounds{"snd_clown_move"});
  EXPECT_EQ(Part("state"), "state=1");
  ClickPlate(5);
  EXPECT_TRUE(NewSounds().empty());
  // 0.4 s is still inside the 0.5 s slide, and the further 0.15 s passes its end, which brackets
  // the duration without relying on an exact frame.
  bench.Run(0.4);
  EXPECT_EQ(Part("state"), "state=1");
  bench.Run(0.15);
  EXPECT_EQ(State(), "state=0 sel=- occ=.b..cbcb...c.");
  const cVector3 plate = game->GetPlates()[1].m_plate->GetTransform().m_world.GetTranslation();
  const cVector3 piece = Piece("bird00")->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(piece.x, plate.x);
  EXPECT_FLOAT_EQ(piece.y, plate.y);
}

TEST_F(WirePlatesTest, AMoveEndingBesideTheOtherKindIsAttackedAndSlidesBack) {
  Move(0, 1);
  // Plate 3 is not beside the doll on plate 1, so this move holds and sets up the attack from the
  // hub, plate 12.
  Move(4, 3);
  EXPECT_EQ(Part("occ"), "occ=.b.c.bcb...c.");
  SkipSounds();
  const cVector3 before = Piece("cat00")->GetTransform().m_world.GetTranslation();
  // The hub is beside the doll on plate 1.
  ClickPlate(3);
  ClickPlate(12);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_select_clown", "snd_doll_move"}));
  RunWhile({MinigameCeL1_3Wire::kMoving});
  EXPECT_EQ(Part("state"), "state=2");
  // The clown already counts as standing on the hub while the attack plays; "occ" shows it on
  // plate 3 again once it has slid back.
  EXPECT_EQ(Part("occ"), "occ=.b...bcb...cc");
  EXPECT_EQ(NewSounds(), Sounds{"snd_attack_doll"});
  EXPECT_TRUE(IsAnimationPlaying(Piece("cat00"), "attack"));
  EXPECT_TRUE(IsAnimationPlaying(Piece("bird00"), "attack"));
  // Only the doll beside the hub joins in; bird01 on plate 5 is no neighbour of it.
  EXPECT_FALSE(IsAnimationPlaying(Piece("bird01"), "attack"));
  ClickPlate(1);
  EXPECT_TRUE(NewSounds().empty());
  RunWhile({MinigameCeL1_3Wire::kAttacking});
  EXPECT_EQ(Part("state"), "state=3");
  RunWhile({MinigameCeL1_3Wire::kReturning});
  EXPECT_EQ(State(), "state=0 sel=- occ=.b.c.bcb...c.");
  const cVector3 after = Piece("cat00")->GetTransform().m_world.GetTranslation();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.y, before.y);
  EXPECT_EQ(game->GetResult(), "");
}

TEST_F(WirePlatesTest, TheSwapByPlayWinsAfterItsLastUnattackedMove) {
  // The order matters, since no step may end beside the other kind. After the first 16 moves the
  // clowns stand on 1, 2 and 3 and the dolls on 8, 9 and 10; the other 16 bring the clowns to 0, 5
  // and 7 and the dolls to 4, 6 and 11.
  const int moves[][2] = {{0, 1},  {4, 3},  {5, 8},  {11, 10}, {1, 5},  {3, 2},   {6, 3},  {10, 6},
                          {8, 9},  {5, 8},  {2, 1},  {3, 2},   {6, 3},  {9, 10},  {8, 9},  {7, 8},
                          {1, 0},  {2, 1},  {3, 2},  {10, 11}, {9, 10}, {8, 9},   {1, 5},  {2, 1},
                          {10, 6}, {9, 10}, {5, 8},  {1, 5},   {6, 3},  {10, 6},  {8, 7},  {3, 4}};
  Sounds sounds;
  for (const auto& move : moves) {
    Move(move[0], move[1]);
    // Overwritten on each move, so after the loop it holds the last move's sounds only; those of
    // the next 0.6 s are added before looking for the final one.
    sounds = NewSounds();
    ASSERT_FALSE(Has(sounds, "snd_attack_doll") || Has(sounds, "snd_attack_clown")) << move[0] << "-" << move[1];
  }
  EXPECT_EQ(State(), "state=5 sel=- occ=c...bcbc...b.");
  EXPECT_EQ(game->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won + 1);
  EXPECT_TRUE(IsAnimationPlaying(game, "finish"));
  bench.Run(0.6);
  for (const std::string& sound : NewSounds()) sounds.push_back(sound);
  EXPECT_TRUE(Has(sounds, "snd_final"));
}

TEST_F(WirePlatesTest, TheSkipMidSlidePlacesEveryPieceWithItsFadeAndWinsUncounted) {
  ClickPlate(4);
  ClickPlate(3);
  // 0.2 s into a 0.5 s slide, so the skip has to stop a running move as well as place the pieces.
  bench.Run(0.2);
  game->Skip();
  EXPECT_EQ(Part("state"), "state=4");
  EXPECT_FALSE(game->GetMoveAnimator().m_playing);
  EXPECT_TRUE(IsAnimationPlaying(game, "light_off"));
  const char* pieces[] = {"cat00", "cat01", "cat02", "bird00", "bird01", "bird02"};
  // Plates in the order of the names above: the clowns take the dolls' starting plates 0, 5 and 7,
  // and the dolls take 4, 6 and 11.
  const int solved[] = {0, 5, 7, 4, 6, 11};
  for (int i = 0; i < 6; ++i) {
    const cVector3 click = game->GetPlates()[size_t(solved[i])].m_click->GetTransform().m_world.GetTranslation();
    const cVector3 at = Piece(pieces[i])->GetTransform().m_world.GetTranslation();
    EXPECT_NEAR(at.x, click.x, 0.01f) << pieces[i];
    EXPECT_NEAR(at.y, click.y, 0.01f) << pieces[i];
    EXPECT_TRUE(game->GetPieces()[size_t(i)].m_fade.m_playing) << pieces[i];
  }
  // The win waits for the fades: still finishing after 0.9 s, solved by 1.1 s.
  bench.Run(0.9);
  EXPECT_EQ(Part("state"), "state=4");
  EXPECT_EQ(game->GetResult(), "");
  bench.Run(0.2);
  EXPECT_EQ(Part("state"), "state=5");
  EXPECT_EQ(game->GetResult(), "win");
  // The result is "win", but the player's count stays at the value taken before the minigame was
  // shown.
  EXPECT_EQ(WonMinigames(), won);
  // Solved: a second skip does nothing.
  game->Skip();
  EXPECT_EQ(Part("state"), "state=5");
}

TEST_F(BrokenWirePlatesTest, AMissingPieceLeavesABoardWithoutClicksThatTheSkipStillWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"ce_l1_3_minigame_wire\": missing object \"bird01\""), 1);
  ClickPlate(4);
  EXPECT_EQ(Part("sel"), "sel=-");
  EXPECT_TRUE(NewSounds().empty());
  game->Skip();
  // Even with a piece missing the skip goes through the finishing state, so the result is read
  // only after that has run out.
  RunWhile({MinigameCeL1_3Wire::kFinishing});
  EXPECT_EQ(game->GetResult(), "win");
}

}  // namespace
