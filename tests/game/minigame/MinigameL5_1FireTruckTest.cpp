// The fire truck minigame on tests/fixtures/minigames "l5_1_minigames_fire"
// (the map's 62 node points on a 40-unit grid, nine fires, eight hydrants,
// the truck with its 0.1 s turn clips, "hide", "boom" and "splash", the
// water's "show" and "hide", box-shaped arrows and the restart button),
// started as the development start places it, 60 frames a second: drives,
// stops at walls, fires and hydrants, the crash, the restart, the win and
// the skip; and the folder with one fire too few.

#include "minigame/MinigameL5_1FireTruck.h"

#include <map>
#include <set>

#include "MinigameTestSupport.h"
#include "minigame/cMinigameFactory.h"
#include "scene/AnimationUtils.h"

namespace {

using Truck = MinigameL5_1FireTruck;

// Node numbers run two per map step: point_r_c sits at node 2r-1,2c-1, so point_1_6 is node 1,11.
// Directions are 1 left, 2 up, 3 right and 4 down, so the truck starts facing down with a full
// tank (water=1) and no fire out.
const char* const kStart = "result= state=0 node=1,11 dir=4 water=1 out=0";

// The shortest route that puts out every fire, worked out from the map.
const char* const kWinningRoute[] = {
    "down",  "down",  "left",  "up",    "left",  "up",    "right", "left",  "down",  "left",  "up",
    "down",  "right", "down",  "left",  "up",    "down",  "right", "down",  "right", "up",    "right",
    "down",  "right", "down",  "right", "up",    "left",  "down",  "right", "down",  "left",  "right",
    "up",    "left",  "up",    "right", "left",  "down",  "left",  "down",  "right"};
// A press acts from wherever the presses before it left the truck, so one entry lost or added in
// an edit would send the rest of the route astray. The count catches that when compiling.
static_assert(std::size(kWinningRoute) == 42);

// Drives the truck through real clicks on the arrow objects and compares DescribeState() strings.
// Press() runs one order to its end, while Watch() and Step() record which clips were seen on the
// way, so a test can check both the outcome and the animations that led to it.
class FireTruckTest : public ::testing::Test {
 protected:
  // The folder has to be known here because the bench is built from its options before SetUp()
  // runs. Options() is static, so it needs no member that is not yet constructed.
  explicit FireTruckTest(const std::string& folder = "minigames") : bench(Options(folder)) {}
  static testsupport::sBenchOptions Options(const std::string& folder) {
    testsupport::sBenchOptions options = minigametest::BenchOptions();
    // Replaces the last extra folder instead of adding one, so the list from BenchOptions() must
    // not be empty.
    options.extraFolders.back() = std::string(MV_FIXTURES_DIR) + "/" + folder;
    return options;
  }
  // A fatal failure here keeps the test body from running, which is why the tests use the truck
  // pointer without checking it.
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    truck = minigametest::StartWorkingMinigame<Truck>(bench, "l5_1_minigames_fire", "l5_1_minigames_fire");
    ASSERT_NE(truck, nullptr);
  }
  cGameObject* Object(const std::string& name) { return truck->FindChildRecursive(name); }
  static float Alpha(cGameObject* object) { return object->GetTransform().GetAlpha(); }
  // The translation is local, so two results can be compared only for objects placed in the same
  // parent space.
  static cVector3 At(cGameObject* object) { return object->GetTransform().m_local.GetTranslation(); }
  // The clips ("object:clip") that played in any frame since.
  void Watch(std::set<std::string> clips) {
    watched = std::move(clips);
    seen.clear();
  }
  // Looks at the watched clips once after the frame; "firetruck:splash" is split at the colon into
  // the object "firetruck" and its clip "splash". Frames run through bench.Step() or bench.Run()
  // directly are not recorded in "seen".
  void Step() {
    bench.Step();
    for (const std::string& clip : watched) {
      const size_t colon = clip.find(':');
      if (IsAnimationPlaying(Object(clip.substr(0, colon)), clip.substr(colon + 1))) seen.insert(clip);
    }
  }
  // The arrow or button clicked, then frames until the truck waits again
  // (or has won).
  void Press(const std::string& name) {
    bench.Click(bench.ScreenPointOf(Object(name)));
    // One frame runs unconditionally, since the loop below ends at once for as long as the truck
    // still reads kWaiting.
    Step();
    // At most 600 frames, ten seconds; running out is not reported here but shows in the caller's
    // next state check. A crash does not end the loop, so a press that wrecks the truck runs on
    // through the pause.
    for (int i = 0; i < 600 && truck->GetGameState() != Truck::kWaiting && truck->GetGameState() != Truck::kWon; ++i)
      Step();
  }
  void PressAll(std::initializer_list<const char*> names) {
    for (const char* name : names) Press(name);
  }
  // Fires come first, then hydrants: 9 + 8 = 17 objects when the folder is complete.
  std::vector<cGameObject*> Items() {
    std::vector<cGameObject*> items;
    truck->CollectNumberedDescendants(items, "fire_", 1);
    truck->CollectNumberedDescendants(items, "hydrant_", 1);
    return items;
  }

  testsupport::cGameBench bench;
  Truck* truck = nullptr;
  std::set<std::string> watched;
  std::set<std::string> seen;
};

TEST_F(FireTruckTest, TheFactoryBuildsItAndTheStartFadesInEveryItemOnItsNode) {
  EXPECT_EQ(bench.LogCount("missing object"), 0);
  EXPECT_STREQ(truck->GetTypeName(), "l5_1_minigames_fire");
  EXPECT_EQ(truck->DescribeState(), kStart);
  bench.Run(0.5);
  // Fire k + 1 on the k-th fire node, row by row; hydrants the same.
  const std::map<std::string, std::string> places = {
      {"fire_1", "point_2_1"},    {"fire_3", "point_2_6"},     {"fire_9", "point_5_8"},
      {"hydrant_1", "point_1_1"}, {"hydrant_5", "point_3_6"},  {"hydrant_8", "point_4_4"}};
  // Only x and y are compared, so an item may lie at another depth than its point.
  for (const auto& [item, point] : places) {
    EXPECT_EQ(At(Object(item)).x, At(Object(point)).x) << item;
    EXPECT_EQ(At(Object(item)).y, At(Object(point)).y) << item;
  }
  EXPECT_EQ(At(Object("firetruck")).x, At(Object("point_1_6")).x);
  EXPECT_EQ(At(Object("firetruck")).y, At(Object("point_1_6")).y);
  const std::vector<cGameObject*> items = Items();
  ASSERT_EQ(items.size(), 17u);
  for (cGameObject* item : items) {
    EXPECT_FLOAT_EQ(Alpha(item), 1.0f) << item->GetName() << " faded in over 0.5 s";
    EXPECT_EQ(item->GetTransform().m_local.GetScale().x, 1.0f) << "the fade holds a pure translation";
  }
}

TEST_F(FireTruckTest, ClickScriptsFromTheStartEndInTheirStates) {
  struct sCase {
    std::vector<const char*> clicks;
    const char* state;
  };
  // The cases share one truck. For "down", the truck goes from 1,11 to fire_3 on point_2_6, node
  // 3,11, spending the water: water=0 out=1. A second "down" reaches hydrant_5 on point_3_6, node
  // 5,11, and fills up again: water=1 with out still 1.
  const sCase cases[] = {
      {{"up"}, "result= state=0 node=1,11 dir=2 water=1 out=0"},
      {{"left"}, "result= state=0 node=1,11 dir=1 water=1 out=0"},
      {{"down"}, "result= state=0 node=3,11 dir=4 water=0 out=1"},
      {{"down", "down"}, "result= state=0 node=5,11 dir=4 water=1 out=1"},
      // Over the two plain nodes to the wall; then a full tank stops in
      // front of the fire and steps onto it.
      {{"down", "down", "left"}, "result= state=0 node=5,7 dir=1 water=1 out=1"},
      {{"down", "down", "left", "up", "left"}, "result= state=0 node=3,3 dir=1 water=0 out=2"},
  };
  for (const sCase& c : cases) {
    SCOPED_TRACE(c.clicks.size());
    for (const char* name : c.clicks) Press(name);
    EXPECT_EQ(truck->DescribeState(), c.state);
    Press("button_restart");
    // Fatal, because a restart that left anything behind would falsify the cases after it.
    ASSERT_EQ(truck->DescribeState(), kStart);
  }
}

TEST_F(FireTruckTest, AReversalPlaysBothTurnClipsAndAWallEndsTheDriveAtOnce) {
  // "move_4_2" is watched to show that it does not play: the exact comparison of "seen" below
  // would fail on it. Turning from 4 (down) to 2 (up) goes by way of 3.
  Watch({"firetruck:move_4_3", "firetruck:move_3_2", "firetruck:move_4_2"});
  cGameObject* truckObject = Object("firetruck");
  const cVector3 start = At(truckObject);
  bench.Click(bench.ScreenPointOf(Object("up")));
  Step();
  EXPECT_TRUE(IsAnimationPlaying(truckObject, "move_4_3"));
  EXPECT_EQ(truck->GetGameState(), Truck::kTurning);
  Press("up");  // still turning: ignored
  EXPECT_EQ(seen, (std::set<std::string>{"firetruck:move_4_3", "firetruck:move_3_2"}));
  EXPECT_EQ(truck->DescribeState(), "result= state=0 node=1,11 dir=2 water=1 out=0");
  EXPECT_EQ(At(truckObject), start);
}

TEST_F(FireTruckTest, AFullTankPutsOutTheFireAheadAndAnEmptyOneFillsAtTheHydrant) {
  cGameObject* fire = Object("fire_3");
  cGameObject* hydrant = Object("hydrant_5");
  // All three clips are watched in both halves, so the exact comparisons also prove which ones
  // stay out: no "show" when putting out a fire, no "splash" or "hide" when filling.
  Watch({"firetruck:splash", "water:hide", "water:show"});
  Press("down");
  EXPECT_EQ(seen, (std::set<std::string>{"firetruck:splash", "water:hide"}));
  // Press() returns as soon as the truck waits again, which is before the fire has finished
  // fading.
  EXPECT_GT(Alpha(fire), 0.0f) << "the fade lasts a second";
  bench.Run(1.0);
  EXPECT_EQ(Alpha(fire), 0.0f);
  EXPECT_EQ(At(Object("firetruck")).y, At(Object("point_2_6")).y);

  Watch({"firetruck:splash", "water:hide", "water:show"});
  Press("down");
  EXPECT_EQ(seen, std::set<std::string>{"water:show"});
  EXPECT_EQ(truck->DescribeState(), "result= state=0 node=5,11 dir=4 water=1 out=1");
  bench.Run(1.0);
  EXPECT_EQ(Alpha(hydrant), 0.0f);
  // The used hydrant's cell, 5,11 for point_3_6, has become a plain node.
  EXPECT_EQ(truck->GetCell(5, 11).type, Truck::kNode);
}

TEST_F(FireTruckTest, AnEmptyTankOntoAFireWrecksTheTruckForASecondThenTheRestartBringsAllBack) {
  // Ends on node 3,3 with an empty tank, as in the longest click script above. The next node to
  // the left, 3,1, is point_2_1 with fire_1 on it.
  PressAll({"down", "down", "left", "up", "left"});
  Watch({"firetruck:boom"});
  // Clicked by hand, since Press() would run past the crash to the next waiting state.
  bench.Click(bench.ScreenPointOf(Object("left")));
  Step();
  for (int i = 0; i < 60 && truck->GetGameState() != Truck::kCrashed; ++i) Step();
  ASSERT_EQ(truck->GetGameState(), Truck::kCrashed);
  EXPECT_EQ(seen, std::set<std::string>{"firetruck:boom"});
  const char* const crashed = "result= state=5 node=3,1 dir=1 water=0 out=2";
  EXPECT_EQ(truck->DescribeState(), crashed);
  // The pause takes no clicks, the restart button's neither.
  for (const char* name : {"button_restart", "right"}) {
    bench.Click(bench.ScreenPointOf(Object(name)));
    Step();
    EXPECT_EQ(truck->DescribeState(), crashed) << name;
  }
  for (int i = 0; i < 120 && truck->GetGameState() == Truck::kCrashed; ++i) Step();
  // Every frame of the one-second pause.
  const int logged = bench.LogCount("FireTruck - GameOver...");
  EXPECT_GE(logged, 60);
  EXPECT_LE(logged, 61);
  // The crash alone puts the truck back on 1,11 facing down but keeps water=0 and out=2. The full
  // reset to kStart takes the button, pressed below.
  EXPECT_EQ(truck->DescribeState(), "result= state=0 node=1,11 dir=4 water=0 out=2");
  EXPECT_LT(Alpha(Object("firetruck")), 0.2f) << "fading in at the start";
  EXPECT_EQ(Alpha(Object("fire_2")), 0.0f) << "fires already out stay out";
  EXPECT_EQ(Alpha(Object("fire_1")), 1.0f) << "the fire that wrecked it stays";

  Press("button_restart");
  EXPECT_EQ(truck->DescribeState(), kStart);
  bench.Run(0.5);
  for (cGameObject* item : Items()) EXPECT_FLOAT_EQ(Alpha(item), 1.0f) << item->GetName();
}

TEST_F(FireTruckTest, TheRouteThroughEveryFireWinsOnceAndThenTakesNoClick) {
  for (const char* name : kWinningRoute) Press(name);
  // Node 9,15 is point_5_8, where fire_9 lies: the last drive puts out the ninth fire and leaves
  // the tank empty.
  EXPECT_EQ(truck->DescribeState(), "result=win state=1 node=9,15 dir=3 water=0 out=9");
  EXPECT_EQ(bench.LogCount("FireTruck finished. Victory."), 1);
  bench.Click(bench.ScreenPointOf(Object("button_restart")));
  bench.Step();
  EXPECT_EQ(truck->DescribeState(), "result=win state=1 node=9,15 dir=3 water=0 out=9");
  EXPECT_EQ(bench.LogCount("FireTruck finished. Victory."), 1);
}

TEST_F(FireTruckTest, ASkipWinsAtOnceWhereTheTruckStands) {
  Press("down");
  truck->Skip();
  EXPECT_EQ(truck->GetResult(), "win");
  // The result is set while state, node, water and count stay as the drive left them. The victory
  // line is not logged either, so it marks a win by play.
  EXPECT_EQ(truck->DescribeState(), "result=win state=0 node=3,11 dir=4 water=0 out=1");
  EXPECT_EQ(bench.LogCount("FireTruck finished. Victory."), 0);
}

// The same fixture on the folder that lacks one fire; SetUp() still expects a game object, since a
// refused game is created all the same.
class FireTruckBrokenTest : public FireTruckTest {
 protected:
  FireTruckBrokenTest() : FireTruckTest("minigames_broken") {}
};

TEST_F(FireTruckBrokenTest, OneFireTooFewIsRefusedTheArrowsStayInertAndTheSkipWins) {
  EXPECT_EQ(bench.LogCount("Minigame \"l5_1_minigames_fire\": missing object \"fire_9\""), 1);
  EXPECT_TRUE(truck->IsRefused());
  // Compared with its own earlier state, not kStart, so the test holds whatever a refused game
  // describes.
  const std::string before = truck->DescribeState();
  PressAll({"down", "button_restart", "left"});
  bench.Run(0.5);
  EXPECT_EQ(truck->DescribeState(), before);
  truck->Skip();
  EXPECT_EQ(truck->GetResult(), "win");
}

}  // namespace
