// The door minigame's picture puzzle, house pieces and lamp on
// tests/fixtures/minigames ("l2_4_minigames_door", "l2_4_door_two"; see the
// fixture's README), without a game screen, and the whole door solved by
// play.

#include <cmath>
#include <map>

#include "MinigameL2_4DoorTestSupport.h"
#include "foundation/MathUtils.h"
#include "minigame/MinigameL2_4Door.h"

namespace {

using doortest::DoorTest;
using doortest::Sounds;
using minigametest::WonMinigames;

cColorRGBA Colour(cGameObject* object) { return object->GetTransform().m_color; }

// ---- house pieces

TEST_F(DoorTest, TheHouseIsScrambledAlikeEveryTimeWithItsFirstPieceOff) {
  // The generator gets a different seed on each pass, 77 and then 78, yet the same layout is
  // expected, so the scramble must not depend on the random state at the time the door is built.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SeedRandom(77 + uint32_t(run));
    MinigameL2_4Door made("l2_4_minigames_door", GetSceneManager()->GetDefaultCamera());
    // Entry n of "places" is the place that piece n stands on, with "-" for a piece that is off.
    // Here piece 2 is on 5, piece 3 on 2, piece 4 on 3 and piece 5 on 4, which leaves place 1 free
    // for the first piece.
    EXPECT_NE(made.DescribeState().find(" places=-,5,2,3,4 held=-"), std::string::npos) << made.DescribeState();
    EXPECT_FALSE(made.FindChildRecursive("house_1")->IsVisible());
    EXPECT_TRUE(made.FindChildRecursive("house")->IsVisible());
    // Piece 2 stands on place 5.
    EXPECT_EQ(Position(made.FindChildRecursive("house_2")).x, Position(made.FindChildRecursive("place_house_5")).x);
  }
}

TEST_F(DoorTest, TwoPiecesOnThreePlacesBuildAtOnceWithTheFirstOff) {
  // No scramble (it could not draw two different pieces), the first piece
  // off; the third place, which no piece has, is left out with a warning.
  ASSERT_NE(StartDoor("l2_4_door_two"), nullptr);
  EXPECT_NE(door->DescribeState().find(" places=-,2 held=-"), std::string::npos) << door->DescribeState();
  EXPECT_FALSE(Object("house_1")->IsVisible());
  EXPECT_EQ(bench.LogCount("Door house: 2 pieces on 3 places; the first 2 of each are used"), 1);
  // Without "house" the first piece stays off; the second is carried about.
  ClickAt(At("house_2"));
  // Piece 2 goes from its own place to the free place 1. Putting a piece on a free place adds no
  // sound, so only the take is heard.
  ClickAt(At("place_house_1"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_take"});
  EXPECT_NE(door->DescribeState().find(" places=-,1 held=-"), std::string::npos) << door->DescribeState();
  // Nothing is held and place 3 was left out when the door was built, so this click has nothing to
  // take or put down.
  ClickAt(At("place_house_3"));
  EXPECT_EQ(NewSounds(), Sounds{});
  door->Skip();
  EXPECT_EQ(door->GetResult(), "win");
}

TEST_F(DoorTest, TheFirstPieceComesFromTheHouseAndSwapsPutEveryPieceHome) {
  ASSERT_NE(StartDoor(), nullptr);
  cGameObject* house = Object("house");
  // Still transparent: not there to be taken.
  ClickAt(At("house"));
  EXPECT_EQ(Part("places"), "places=-,5,2,3,4");
  EXPECT_NE(door->DescribeState().find("places=-,5,2,3,4 held=-"), std::string::npos);
  // Solving the picture is what normally makes the house opaque. Setting the colour by hand lets
  // this test reach the house pieces without playing the picture first.
  house->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 1.0f);

  ClickAt(At("house"));
  // While piece 1 is in hand, "house" is hidden and "house_1" shows instead. The right click below
  // undoes exactly that, and "places" keeps its "-" for piece 1 until the piece is really put
  // down.
  EXPECT_FALSE(house->IsVisible());
  EXPECT_TRUE(Object("house_1")->IsVisible());
  RightClickAt(At(0.0f, -300.0f));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_house", "snd_drop"}));
  EXPECT_NE(door->DescribeState().find("places=-,5,2,3,4 held=-"), std::string::npos);
  EXPECT_TRUE(house->IsVisible());
  EXPECT_FALSE(Object("house_1")->IsVisible());

  // Onto the free first place.
  ClickAt(At("house"));
  ClickAt(At("place_house_1"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_take_house"});
  EXPECT_NE(door->DescribeState().find("places=1,5,2,3,4 held=-"), std::string::npos);
  EXPECT_EQ(Position(Object("house_1")).x, Position(Object("place_house_1")).x);

  ClickAt(At("house_3"));
  // A held piece put on an occupied place goes home and the piece that stood there comes into the
  // hand, so one take starts a chain. Piece 3 leaves place 2 and goes to 3, which frees piece 4
  // for 4, then piece 5 for 5, then piece 2 for place 2, empty since the first click. Another
  // order of places would break the chain.
  for (const char* place : {"place_house_3", "place_house_4", "place_house_5", "place_house_2"})
    ClickAt(At(place));
  bench.Step();
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_take", "snd_take", "snd_take", "snd_take", "snd_final"}));
  EXPECT_EQ(Part("places"), "places=1,2,3,4,5");
  EXPECT_TRUE(IsAnimationPlaying(door, "rise"));
  // Done: pieces stay.
  ClickAt(At("house_2"));
  EXPECT_TRUE(NewSounds().empty());
}

// ---- lamp

class DoorLampTest : public DoorTest {
 protected:
  // Performs one lamp action, named by the letter it shows in the "lamp=PCBL" state. The bubble
  // takes two clicks, one to pick it up and one to put it on the lamp.
  void Do(char action) {
    switch (action) {
      case 'P':
        ClickAt(At("element_25"));
        break;
      case 'C':
        ClickAt(At("cowl"));
        break;
      case 'B':
        ClickAt(At("lamp_sun"));
        ClickAt(At("lamp_off"));
        break;
      case 'L':
        ClickAt(At("level"));
        break;
    }
    // Clicks are refused while the door is busy, so the wait lets the action finish before the
    // next one is tried.
    bench.Run(0.55);
  }
};

TEST_F(DoorLampTest, TheFourActionsInAnyOrderCrackTheEggOnce) {
  const std::map<char, Sounds> sounds = {{'P', {"snd_plug_in"}},
                                         {'C', {"snd_remove_cowl"}},
                                         {'B', {"snd_take_bubble", "snd_put_bubble"}},
                                         {'L', {"snd_turn_on"}}};
  // The three orders end with the lever, the plug and the cowl in turn, so the egg must crack on
  // whichever action completes the set and not on the lever alone.
  for (const std::string order : {"PCBL", "LBCP", "BLPC"}) {
    SCOPED_TRACE(order);
    ASSERT_NE(StartDoor("l2_4_minigames_door"), nullptr);
    EXPECT_EQ(Part("lamp"), "lamp=----");
    Sounds expected;
    for (size_t i = 0; i < order.size(); ++i) {
      Do(order[i]);
      expected.insert(expected.end(), sounds.at(order[i]).begin(), sounds.at(order[i]).end());
      // Up to the last action the egg must stay whole; with three of the four done, "born" is
      // still 0.
      if (i + 1 < order.size()) EXPECT_EQ(Part("born"), "born=0");
    }
    expected.push_back("snd_bird_birth");
    EXPECT_EQ(NewSounds(), expected);
    EXPECT_EQ(Part("lamp"), "lamp=PCBL");
    EXPECT_EQ(Part("born"), "born=1");
    EXPECT_EQ(GetStringProperty(door, "egg_cracked"), "true");
    bench.Run(1.0);
    EXPECT_TRUE(NewSounds().empty()) << "once";
    door->Skip();
    // The skipped door closes and deletes itself some frames later. The handle is taken before
    // each step because the pointer may dangle after it, and clearing "door" ends the loop before
    // the next order starts a fresh one.
    for (int i = 0; i < 60 && door; ++i) {
      const cGameObjectHandle handle = door->GetHandle();
      bench.Step();
      if (!handle.Get()) door = nullptr;
    }
  }
}

TEST_F(DoorLampTest, BusyRefusesClicksAndTheCrackHoldsTheLever) {
  ASSERT_NE(StartDoor(), nullptr);
  ClickAt(At("element_25"));
  // Clicked with no wait after the plug, so the cowl is refused and its letter stays "-".
  ClickAt(At("cowl"));
  EXPECT_EQ(Part("lamp"), "lamp=P---");
  EXPECT_EQ(Part("busy"), "busy=1");
  bench.Run(0.55);

  // The bubble dropped anywhere but on the lamp goes back to its stand.
  ClickAt(At("lamp_sun"));
  EXPECT_FALSE(Object("lamp_sun")->IsVisible());
  EXPECT_TRUE(Object("lamp")->IsVisible());
  EXPECT_EQ(Cursor(), "empty");
  RightClickAt(At(0.0f, -100.0f));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_plug_in", "snd_take_bubble", "snd_drop"}));
  EXPECT_TRUE(Object("lamp_sun")->IsVisible());
  EXPECT_FALSE(Object("lamp")->IsVisible());

  Do('C');
  Do('B');
  // Clicked directly and not through Do('L'), whose 0.55 s wait would run past the crack that the
  // next checks need to catch.
  ClickAt(At("level"));
  ASSERT_EQ(Part("born"), "born=1");
  ASSERT_TRUE(IsAnimationPlaying(Object("parent_crack_02"), "crack"));
  bench.Run(0.1);
  ClickAt(At("level_move"));
  EXPECT_EQ(Part("lamp"), "lamp=PCBL");
  // Once the egg has cracked the lever switches off again.
  bench.Run(0.5);
  ClickAt(At("level_move"));
  EXPECT_EQ(Part("lamp"), "lamp=PCB-");
}

// ---- picture puzzle

class DoorPictureTest : public DoorTest {
 protected:
  // Carrying is two clicks with a move between them, not a drag: the first click takes the piece,
  // the second drops it at the given point.
  void Carry(const std::string& piece, float x, float y) {
    ClickAt(At(piece));
    MoveTo(At(x, y));
    ClickAt(At(x, y));
  }
};

TEST_F(DoorPictureTest, PiecesStartAtTheEndOfTheirMoveStackedUpwards) {
  ASSERT_NE(StartDoor(), nullptr);
  // Both flag strings have one digit per piece. Pieces 4 and 5 are not out yet, so the first click
  // on one plays its move and sets its "out" digit instead of taking it.
  EXPECT_NE(door->DescribeState().find(" placed=000000 out=111001 held=-"), std::string::npos);
  for (int i = 0; i < 6; ++i) {
    cGameObject* piece = Object("piece_house_" + std::to_string(i + 1));
    // Piece 1 lies at z 0 and piece 6 at -0.5.
    EXPECT_NEAR(Position(piece).z, -0.1f * float(i), 1e-5f);
    EXPECT_NEAR(GetAnimationProgress(piece, "move_place"), 0.0f, 1e-5f);
  }
  ClickAt(At("piece_house_4"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_click"});
  EXPECT_TRUE(IsAnimationPlaying(Object("piece_house_4"), "move_place"));
  EXPECT_EQ(Part("out"), "out=111101");
  EXPECT_EQ(Part("placed"), "placed=000000");
}

TEST_F(DoorPictureTest, DropsSnapStayInThePictureOrFlyBack) {
  ASSERT_NE(StartDoor(), nullptr);
  cGameObject* piece1 = Object("piece_house_1");
  const cVector3 place1 = Position(Object("place_1"));
  // Nine units off still snaps exactly onto the place, while the eleven units used for piece 2
  // below do not, so the two drops bracket the snap distance.
  Carry("piece_house_1", place1.x + 9.0f, place1.y);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_put"}));
  EXPECT_EQ(Part("placed"), "placed=100000");
  EXPECT_EQ(Position(piece1), place1);

  cGameObject* piece2 = Object("piece_house_2");
  const cVector3 start2 = Position(piece2);
  const cVector3 place2 = Position(Object("place_2"));
  Carry("piece_house_2", place2.x + 11.0f, place2.y);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_drop"}));
  EXPECT_EQ(Part("placed"), "placed=100000");
  EXPECT_NEAR(Position(piece2).x, place2.x + 11.0f, 0.5f);
  // An unplaced piece left in the picture keeps its dropped x but returns to its own depth in the
  // stack.
  EXPECT_EQ(Position(piece2).z, start2.z);

  // Outside the picture: 300 units from its start, back in 0.5 s. The
  // drop's frame shows time 0; each later frame 1/60 s more.
  cGameObject* piece3 = Object("piece_house_3");
  const cVector3 start3 = Position(piece3);
  ClickAt(At("piece_house_3"));
  MoveTo(At(start3.x + 300.0f, start3.y));
  bench.Click(At(start3.x + 300.0f, start3.y));  // the press frame drops it
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_drop"}));
  EXPECT_EQ(Part("held"), "held=-");
  // Click's release frame already counts as one frame of flight, so one frame less is run here:
  // 0.25 s of the 0.5 s flight, or 150 of the 300 units.
  bench.Run(0.25 - testsupport::cGameBench::kFrame);
  EXPECT_NEAR(Position(piece3).x, start3.x + 150.0f, 0.5f) << "halfway";
  EXPECT_EQ(Position(piece3).z, -500.0f + 1.0f) << "lifted";
  // Not takeable while it flies.
  ClickAt(At(Position(piece3).x, Position(piece3).y));
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(Part("held"), "held=-");
  bench.Run(0.3);
  EXPECT_EQ(Position(piece3), start3);
}

TEST_F(DoorPictureTest, TakingAnotherPieceDropsTheHeldOne) {
  ASSERT_NE(StartDoor(), nullptr);
  cGameObject* piece2 = Object("piece_house_2");
  const cVector3 start2 = Position(piece2);
  ClickAt(At("piece_house_2"));
  ClickAt(At("piece_house_3"));
  // The new piece is taken before the old one is dropped, as the order of the sounds shows. The
  // old one was released away from its place and flies home.
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take", "snd_take", "snd_drop"}));
  EXPECT_EQ(Part("held"), "held=3");
  bench.Run(0.5);
  EXPECT_EQ(Position(piece2), start2);
}

TEST_F(DoorPictureTest, EveryPiecePlacedFinishesThePictureAndShowsTheHouse) {
  ASSERT_NE(StartDoor(), nullptr);
  // Pieces 4 and 5 must be moved out by a click of their own, and the wait lets that move end,
  // before the loop can carry them like the others.
  ClickAt(At("piece_house_4"));
  ClickAt(At("piece_house_5"));
  bench.Run(0.35);
  for (int i = 1; i <= 6; ++i) {
    const cVector3 place = Position(Object("place_" + std::to_string(i)));
    Carry("piece_house_" + std::to_string(i), place.x, place.y);
  }
  bench.Step();
  EXPECT_EQ(Part("placed"), "placed=111111");
  EXPECT_TRUE(IsAnimationPlaying(door, "house_hide"));
  EXPECT_TRUE(IsAnimationPlaying(door, "house_finish"));
  const Sounds heard = NewSounds();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.back(), "snd_ready");
  const cColorRGBA opaque = Colour(Object("house"));
  EXPECT_EQ(opaque.a, 1.0f);
  EXPECT_EQ(opaque.r, 1.0f);
  // The fourth and fifth follow the first one's effective colour.
  Object("piece_house_1")->GetTransform().SetColor(1.0f, 1.0f, 1.0f, 0.25f);
  bench.Step();
  bench.Step();
  EXPECT_NEAR(Colour(Object("piece_house_4")).a, 0.25f, 1e-5f);
  EXPECT_NEAR(Colour(Object("piece_house_5")).a, 0.25f, 1e-5f);
  EXPECT_EQ(Colour(Object("piece_house_6")).a, 1.0f);
}

// ---- the whole door

TEST_F(DoorTest, OneScriptSolvesEveryMechanismAndTheBirdOpensTheDoor) {
  CreatePlayer();
  const int won = WonMinigames();
  ASSERT_NE(StartDoor(), nullptr);

  Shoot(1, 100.0f);
  Shoot(2, 70.0f);
  Shoot(3, 30.0f);
  Shoot(4, 10.0f);
  EXPECT_EQ(Part("balls"), "balls=6666");

  ClickAt(At("piece_house_4"));
  ClickAt(At("piece_house_5"));
  bench.Run(0.35);
  for (int i = 1; i <= 6; ++i) {
    const cVector3 place = Position(Object("place_" + std::to_string(i)));
    ClickAt(At("piece_house_" + std::to_string(i)));
    MoveTo(At(place.x, place.y));
    ClickAt(At(place.x, place.y));
  }
  bench.Run(0.6);
  EXPECT_EQ(Part("placed"), "placed=111111");

  // The house can be taken only once it is opaque, which the finished picture brings about, so
  // this part has to follow the picture.
  ClickAt(At("house"));
  ClickAt(At("place_house_1"));
  ClickAt(At("house_3"));
  for (const char* place : {"place_house_3", "place_house_4", "place_house_5", "place_house_2"}) ClickAt(At(place));
  bench.Run(0.6);
  EXPECT_EQ(Part("places"), "places=1,2,3,4,5");

  for (const char* part : {"element_25", "cowl"}) {
    ClickAt(At(part));
    bench.Run(0.55);
  }
  ClickAt(At("lamp_sun"));
  ClickAt(At("lamp_off"));
  ClickAt(At("level"));
  bench.Run(0.6);
  EXPECT_EQ(Part("born"), "born=1");
  bench.Run(0.5);

  Drag(At("hour"), {AtClock(7.0f)});
  Drag(At("minute"), {AtClock(9.0f)});
  Drag(At("second"), {AtClock(5.0f)});
  EXPECT_EQ(Part("open"), "open=1");
  ClickAt(At("parent_bird"));
  ClickAt(At("bird_place"));
  EXPECT_EQ(Part("bird"), "bird=placed");
  EXPECT_TRUE(IsAnimationPlaying(door, "bird_in_clock"));

  // The door deletes itself after the win, so its end is watched through the handle. The pointer
  // is used only up to the checks right after the first frame that has a result.
  const cGameObjectHandle handle = door->GetHandle();
  bool opened = false;
  for (int i = 0; i < 120 && door->GetResult().empty(); ++i) {
    bench.Step();
    // Latched frame by frame, because "opened" need not still be playing when the result arrives.
    opened = opened || IsAnimationPlaying(door, "opened");
  }
  EXPECT_TRUE(opened);
  EXPECT_EQ(door->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won + 1);
  for (int i = 0; i < 60 && handle.Get(); ++i) bench.Step();
  EXPECT_EQ(handle.Get(), nullptr) << "closed and deleted";
  // Compared with the count taken at the start, so closing and deleting the door must not count
  // the win a second time.
  EXPECT_EQ(WonMinigames(), won + 1) << "once";
}

}  // namespace
