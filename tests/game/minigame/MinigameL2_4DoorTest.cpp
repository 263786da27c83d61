// The door minigame on tests/fixtures/minigames ("l2_4_minigames_door": 40 x
// 40 click quads in door units = pixels, y up; see the fixture's README),
// without a game screen: the spring shooter, the clock and the bird, the
// door's input routing, its opening and win, and the bare variant.

#include "minigame/MinigameL2_4Door.h"

#include "MinigameL2_4DoorTestSupport.h"
#include "minigame/MinigameL2_4DoorClock.h"
#include "minigame/cMinigameFactory.h"

namespace {

using doortest::DoorTest;
using doortest::Sounds;
using minigametest::WonMinigames;

// The keyboard's "1" (DirectInput code).
constexpr int kDoorKeyOne = 2;

TEST_F(DoorTest, TheFactoryMakesTheDoorWithItsStagesAtRest) {
  cMinigameBase* made =
      GetMinigameFactory()->CreateByIndex(4, "l2_4_minigames_door", GetSceneManager()->GetDefaultCamera());
  auto* created = dynamic_cast<MinigameL2_4Door*>(made);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->GetName(), "l2_4_minigames_door");
  EXPECT_STREQ(created->GetTypeName(), "l2_4_minigames_door");
  EXPECT_EQ(created->DescribeState(),
            "result= balls=0000 seat=- pending=0 placed=000000 out=111001 held=- places=-,5,2,3,4 held=- "
            "lamp=---- busy=0 born=0 hands=2.00,0.00,7.20 sel=- open=0 bird=home");
  delete created;
}

TEST_F(DoorTest, ABallComesOutIsSeatedShotAlongTheSixthPathAndLands) {
  ASSERT_NE(StartDoor(), nullptr);
  cGameObject* ball = Object("ball_1");

  MoveTo(At("ball_1"));
  EXPECT_EQ(Cursor(), "finger");
  ClickAt(At("ball_1"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_click_ball"});
  EXPECT_TRUE(IsAnimationPlaying(ball, "move_place"));
  EXPECT_EQ(Part("balls"), "balls=3000");
  bench.Run(0.35);
  EXPECT_EQ(Part("balls"), "balls=1000");

  ClickAt(At("ball_1"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_take_ball"});
  EXPECT_EQ(Part("balls"), "balls=2000");
  EXPECT_EQ(Cursor(), "empty");
  MoveTo(At(-100.0f, 0.0f));
  EXPECT_NEAR(Position(ball).x, -100.0f, 0.5f);
  EXPECT_NEAR(Position(ball).y, 0.0f, 0.5f);
  EXPECT_EQ(Position(ball).z, -500.0f);

  ClickAt(At("click"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_put_ball"});
  EXPECT_EQ(Part("balls"), "balls=1000");
  EXPECT_EQ(Part("seat"), "seat=1");
  EXPECT_NEAR(Position(ball).y, 190.0f, 1e-3f) << "on the seat, (0, 80) in the scaled spring";
  // A seated ball does not react.
  MoveTo(At("ball_1"));
  EXPECT_EQ(Cursor(), "cursor");

  // Pulled 100 down: full tension.
  const testsupport::sScreenPoint spring = At("spring_1");
  PressAt(spring);
  EXPECT_EQ(NewSounds(), Sounds{"snd_press_spring"});
  MoveTo(At(-450.0f, 50.0f));
  EXPECT_NEAR(GetAnimationProgress(Object("spring_2"), "spring_move"), 1.0f, 1e-3f);
  ReleaseAt(At(-450.0f, 50.0f));
  EXPECT_EQ(NewSounds(), Sounds{"snd_ball_shoot"});
  EXPECT_TRUE(IsAnimationPlaying(Object("spring_2"), "spring"));
  EXPECT_EQ(Part("pending"), "pending=1");
  // Clicks wait while the shot is pending.
  ClickAt(At("ball_2"));
  EXPECT_TRUE(NewSounds().empty());
  EXPECT_EQ(Part("balls"), "balls=1000");

  bench.Run(0.4);
  EXPECT_TRUE(IsAnimationPlaying(Object("flight_6"), "flight"));
  EXPECT_EQ(Part("balls"), "balls=4000");
  EXPECT_EQ(Part("seat"), "seat=-");
  EXPECT_EQ(Position(ball).x, Position(Object("flight_6")).x) << "follows its path";

  bench.Run(0.6);
  EXPECT_EQ(NewSounds(), Sounds{"snd_ball_hit"});
  EXPECT_EQ(Part("balls"), "balls=6000");
  EXPECT_EQ(Part("pending"), "pending=0");
}

TEST_F(DoorTest, AHalfPullMissesAndTheBallComesBackAlongItsLanding) {
  ASSERT_NE(StartDoor(), nullptr);
  BringOut(1);
  Seat(1);
  Pull(50.0f);
  NewSounds();
  bench.Run(0.4);
  EXPECT_TRUE(IsAnimationPlaying(Object("flight_3"), "down"));
  bench.Run(0.6);
  EXPECT_EQ(NewSounds(), Sounds{"snd_ball_miss"});
  EXPECT_TRUE(IsAnimationPlaying(Object("land_1"), "flight"));
  EXPECT_EQ(Part("balls"), "balls=5000");
  EXPECT_EQ(Part("pending"), "pending=1");
  bench.Run(0.6);
  EXPECT_EQ(Part("balls"), "balls=1000");
  EXPECT_EQ(Part("pending"), "pending=0");
}

TEST_F(DoorTest, HeldBallsGoBackToTheirPlaces) {
  ASSERT_NE(StartDoor(), nullptr);
  BringOut(2);
  BringOut(3);
  Seat(2);
  NewSounds();
  // A second ball onto the occupied seat: the first is back in place at once.
  Seat(3);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_ball", "snd_put_ball"}));
  EXPECT_EQ(Part("seat"), "seat=3");
  EXPECT_NEAR(GetAnimationProgress(Object("ball_2"), "move_place"), 1.0f, 1e-4f);
  EXPECT_EQ(Part("balls"), "balls=0110");

  // A held one is dropped by a right click or a click beside "click" (ball
  // 2 stayed where the seat had it: its place is the end of its clip).
  ClickAt(At("ball_2"));
  EXPECT_EQ(Part("balls"), "balls=0210");
  RightClickAt(At(0.0f, 0.0f));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_ball", "snd_drop"}));
  EXPECT_EQ(Part("balls"), "balls=0110");
  ClickAt(At("ball_2"));
  ClickAt(At(0.0f, 0.0f));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_ball", "snd_drop"}));
  EXPECT_EQ(Part("balls"), "balls=0110");
  EXPECT_EQ(Part("seat"), "seat=3");
}

TEST_F(DoorTest, TheSpringLetGoWithoutABallShootsNothing) {
  ASSERT_NE(StartDoor(), nullptr);
  Pull(100.0f);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_press_spring", "snd_ball_shoot"}));
  EXPECT_TRUE(IsAnimationPlaying(Object("spring_1"), "spring"));
  EXPECT_EQ(Part("pending"), "pending=0");
}

TEST_F(DoorTest, EveryBallLandedEndsTheShooterWithFishBallOnce) {
  ASSERT_NE(StartDoor(), nullptr);
  Shoot(1, 100.0f);  // path 6
  Shoot(2, 70.0f);   // trunc(5 x 0.7) = 3: path 4
  Shoot(3, 30.0f);   // path 2
  EXPECT_EQ(Part("balls"), "balls=6660");
  // Ball 4 misses (path 2 of its target 1): no landing of its own, back at once.
  Shoot(4, 30.0f);
  EXPECT_EQ(Part("balls"), "balls=6661");
  EXPECT_EQ(Part("pending"), "pending=0");
  NewSounds();
  Seat(4);
  Pull(10.0f);
  bench.Run(0.65);
  EXPECT_TRUE(IsAnimationPlaying(door, "fish_ball"));
  bench.Run(1.0);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_ball", "snd_put_ball", "snd_press_spring", "snd_ball_shoot",
                                 "snd_ball_hit", "snd_ball_rotate"}));
  EXPECT_EQ(Part("balls"), "balls=6666");
  // Done: the balls take no more clicks.
  ClickAt(At("ball_1"));
  EXPECT_TRUE(NewSounds().empty());
}

TEST(DoorClockAngle, CursorPointsGiveClockPositions) {
  const struct {
    float x, y, value;
  } cases[] = {{0, 1, 0}, {1, 0, 3}, {0, -1, 6}, {-1, 0, 9}, {-1, 1, 10.5f}, {0, 0, 6}, {5, 5, 1.5f}};
  for (const auto& c : cases)
    EXPECT_NEAR(MinigameL2_4DoorClock::ClockValueOf(c.x, c.y), c.value, 1e-4f) << c.x << "," << c.y;
  // Nearly along x: normalising may round past 1.
  for (float y : {1e-20f, -1e-20f, 1e-7f, 3e-6f})
    for (float x : {1.0f, 0.99999994f, 123456.0f, -1.0f, -7.3f}) {
      const float value = MinigameL2_4DoorClock::ClockValueOf(x, y);
      EXPECT_FALSE(std::isnan(value)) << x << "," << y;
      EXPECT_GE(value, 0.0f);
      EXPECT_LE(value, 12.0f);
    }
}

TEST_F(DoorTest, HandsAtSevenNineAndFiveOpenTheClock) {
  ASSERT_NE(StartDoor(), nullptr);
  PressAt(At("hour"));
  EXPECT_EQ(Part("sel"), "sel=hour");
  EXPECT_EQ(Cursor(), "finger");
  MoveTo(AtClock(7.25f));
  EXPECT_EQ(NewSounds(), Sounds{"snd_arrow_move"});
  EXPECT_NEAR(GetAnimationProgress(Object("hour"), "pointer_move"), 7.25f / 12.0f, 1e-3f);
  EXPECT_NEAR(Hand(0), 7.25f, 0.02f);
  EXPECT_EQ(Part("hands").substr(10), ",0.00,7.20");
  // Held still: the sound stops; released: nothing selected.
  MoveTo(AtClock(7.25f));
  ReleaseAt(AtClock(7.25f));
  EXPECT_EQ(Part("sel"), "sel=-");
  EXPECT_TRUE(LastWasStop("snd_arrow_move"));

  Drag(At("minute"), {AtClock(9.0f)});
  NewSounds();
  Drag(At("second"), {AtClock(6.0f), AtClock(5.0f)});
  EXPECT_EQ(NewSounds(), (Sounds{"snd_arrow_move", "snd_right"}));
  EXPECT_EQ(Part("open"), "open=1");
  EXPECT_EQ(Part("sel"), "sel=-");
  EXPECT_TRUE(IsAnimationPlaying(door, "clock_opened"));
}

TEST_F(DoorTest, AHourOffByMoreThanThreeTenthsKeepsTheClockShut) {
  ASSERT_NE(StartDoor(), nullptr);
  Drag(At("minute"), {AtClock(9.0f)});
  Drag(At("second"), {AtClock(5.0f)});
  Drag(At("hour"), {AtClock(7.36f)});
  EXPECT_NEAR(Hand(0), 7.36f, 0.02f);
  EXPECT_GT(Hand(0), 7.3f);
  EXPECT_EQ(Part("open"), "open=0");
}

TEST_F(DoorTest, ASecondHandDraggedAcrossTwelveWraps) {
  ASSERT_NE(StartDoor(), nullptr);
  PressAt(At("second"));
  MoveTo(AtClock(11.9f));
  EXPECT_NEAR(Hand(2), 11.9f, 0.02f);
  MoveTo(AtClock(0.1f));
  EXPECT_NEAR(Hand(2), 0.1f, 0.02f);
  ReleaseAt(AtClock(0.1f));
}

TEST_F(DoorTest, TheBirdComesOnlyFromTheCrackedEggAndGoesIntoTheOpenedClock) {
  CreatePlayer();
  const int won = WonMinigames();
  ASSERT_NE(StartDoor(), nullptr);
  cGameObject* bird = Object("parent_bird");
  const cVector3 home = Position(bird);

  // Not cracked, or cracked while the egg still cracks: the bird stays.
  ClickAt(At("parent_bird"));
  EXPECT_EQ(Part("bird"), "bird=home");
  SetStringPropertyFromString(door, "egg_cracked", "true");
  PlayAnimation(door, "crack");
  ClickAt(At("parent_bird"));
  EXPECT_EQ(Part("bird"), "bird=home");
  bench.Run(0.5);

  ClickAt(At("parent_bird"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_take_bird"});
  EXPECT_EQ(Part("bird"), "bird=hand");
  EXPECT_EQ(Cursor(), "empty");
  // Carrying the bird captures nothing: a click on a ball brings it out
  // and drops the bird.
  ClickAt(At("ball_1"));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_click_ball", "snd_drop"}));
  EXPECT_EQ(Part("bird"), "bird=home");
  ClickAt(At("parent_bird"));
  NewSounds();
  // The clock is shut: dropped on its place it goes home.
  ClickAt(At("bird_place"));
  EXPECT_EQ(NewSounds(), Sounds{"snd_drop"});
  EXPECT_EQ(Part("bird"), "bird=home");
  EXPECT_EQ(Position(bird), home);

  Drag(At("hour"), {AtClock(7.0f)});
  Drag(At("minute"), {AtClock(9.0f)});
  Drag(At("second"), {AtClock(5.0f)});
  ASSERT_EQ(Part("open"), "open=1");
  NewSounds();
  ClickAt(At("parent_bird"));
  ClickAt(At("bird_place"));
  EXPECT_EQ(NewSounds(), (Sounds{"snd_take_bird", "snd_put_bird"}));
  EXPECT_EQ(Part("bird"), "bird=placed");
  EXPECT_FALSE(bird->IsVisible());
  EXPECT_TRUE(IsAnimationPlaying(door, "bird_in_clock"));
  EXPECT_FALSE(IsAnimationPlaying(door, "opened"));

  bench.Run(0.5);
  EXPECT_TRUE(IsAnimationPlaying(door, "opened"));
  EXPECT_EQ(door->GetResult(), "");
  const cGameObjectHandle handle = door->GetHandle();
  for (int i = 0; i < 40 && door->GetResult().empty(); ++i) bench.Step();
  ASSERT_NE(handle.Get(), nullptr);
  EXPECT_EQ(door->GetResult(), "win");
  EXPECT_FALSE(IsAnimationPlaying(door, "opened"));
  EXPECT_EQ(WonMinigames(), won + 1);
  for (int i = 0; i < 60 && handle.Get(); ++i) bench.Step();
  EXPECT_EQ(handle.Get(), nullptr) << "closed and deleted";
}

TEST_F(DoorTest, OneStageHoldingSomethingTakesTheInputAlone) {
  ASSERT_NE(StartDoor(), nullptr);
  // A ball held: a press on a hand selects nothing.
  BringOut(1);
  ClickAt(At("ball_1"));
  PressAt(At("hour"));
  EXPECT_EQ(Part("sel"), "sel=-");
  ReleaseAt(At("hour"));
  RightClickAt(At(0.0f, 0.0f));
  // The spring pulled: the same.
  PressAt(At("spring_1"));
  MoveTo(At("hour"));
  EXPECT_EQ(Part("sel"), "sel=-");
  ReleaseAt(At("hour"));
  // A hand selected: over a ball and let go there, the ball is not taken.
  PressAt(At("minute"));
  ASSERT_EQ(Part("sel"), "sel=minute");
  ReleaseAt(At("ball_1"));
  EXPECT_EQ(Part("balls"), "balls=1000");
}

TEST_F(DoorTest, ASkipWinsAtOnceUncountedAndNothingOpensWithoutTheBird) {
  CreatePlayer();
  const int won = WonMinigames();
  ASSERT_NE(StartDoor(), nullptr);
  // "bird_in_clock" never seen playing: the door never opens.
  bench.Run(1.0);
  EXPECT_FALSE(IsAnimationPlaying(door, "opened"));
  door->Skip();
  EXPECT_EQ(door->GetResult(), "win");
  EXPECT_EQ(WonMinigames(), won);
  EXPECT_EQ(Part("balls"), "balls=0000");
  EXPECT_EQ(Part("open"), "open=0");
}

TEST_F(DoorTest, KeyOnePlaysRiseOnlyInCheatMode) {
  ASSERT_NE(StartDoor(), nullptr);
  bench.Tap(kDoorKeyOne);
  bench.Step();
  EXPECT_FALSE(IsAnimationPlaying(door, "rise"));
  SetCheatMode(true);
  bench.Tap(kDoorKeyOne);
  bench.Step();
  EXPECT_TRUE(IsAnimationPlaying(door, "rise"));
}

TEST_F(DoorTest, TheBareDoorShootsNothingAndKeepsItsHands) {
  ASSERT_NE(StartDoor("l2_4_door_bare"), nullptr);
  BringOut(1);
  Seat(1);
  NewSounds();
  Pull(100.0f);
  EXPECT_EQ(NewSounds(), (Sounds{"snd_press_spring", "snd_ball_shoot"}));
  EXPECT_EQ(Part("pending"), "pending=0");
  EXPECT_EQ(Part("seat"), "seat=1");
  bench.Run(1.0);
  // Clicks still work; without "centre" a dragged hand stays.
  BringOut(2);
  EXPECT_EQ(Part("balls"), "balls=1100");
  Drag(At("hour"), {At(0.0f, -300.0f)});
  EXPECT_EQ(Part("hands"), "hands=2.00,0.00,7.20");
  door->Skip();
  EXPECT_EQ(door->GetResult(), "win");
}

}  // namespace
