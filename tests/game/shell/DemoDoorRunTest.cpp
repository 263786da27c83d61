// The keeper's clock door played by the program itself, headless, on the
// packs: "-minigame l2_4_minigames_door" with
// tests/fixtures/input/door_shooter.txt (a ball shot into its hole, the
// clock's hands set to open its hatch) and door_full.txt (every mechanism
// played to the open door), and the hall's "clock_door" with
// tests/fixtures/input/demo_door.txt (opened, skipped with the panel's doll,
// left open).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoDoorRunTest : public DemoRunTest {
 protected:
  // Runs the timeline in tests/fixtures/input, its shots and the last frame
  // (<tag>_last.png) in the test's folder, after the start switches; checks
  // that the run ends well and logs no error. The player folder's text.
  std::string RunDoor(const std::string& timeline, const std::string& tag, int frames,
                      std::vector<std::string> switches) {
    const fs::path last = m_root / (tag + "_last.png");
    switches.insert(switches.end(), {"-frames", std::to_string(frames), "-shot", last.string(), "-input",
                                     TimelineShootingHere(timeline, tag).string()});
    const int status = RunGame(MV_DEMO_PACKS_DIR, switches, tag);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
    EXPECT_EQ(m_lastOutput.find("Error: "), std::string::npos) << m_lastOutput;
    const std::string files = PlayerFolderText(m_root / ("home_" + tag));
    EXPECT_EQ(files.find("Error: "), std::string::npos) << files;
    return files;
  }
};

TEST_F(DemoDoorRunTest, TheShotBallLandsInItsHoleAndTheClockSetTo074525OpensItsHatch) {
  RunDoor("door_shooter.txt", "door_shooter", 330, {"-minigame", "l2_4_minigames_door"});
  const fs::path last = m_root / "door_shooter_last.png";

  // The red ball in the red-ringed hole (412, 84), its recess (152, 324)
  // empty; the other balls still in theirs.
  const fs::path landed = m_root / "door_ball_landed.png";
  EXPECT_TRUE(IsNearRgb(ShotPixel(landed, 412, 84), 216, 56, 56, 16)) << "ball 1 in its hole";
  EXPECT_FALSE(IsNearRgb(ShotPixel(landed, 152, 324), 216, 56, 56, 16)) << "ball 1 out of its recess";
  EXPECT_TRUE(IsNearRgb(ShotPixel(landed, 202, 324), 74, 122, 224, 16)) << "ball 2 in its recess";
  // The hatch over the clock: brass while shut, its dark opening once open.
  EXPECT_TRUE(IsNearRgb(ShotPixel(landed, 795, 40), 138, 100, 32, 16)) << "the hatch shut";
  EXPECT_TRUE(IsNearRgb(ShotPixel(last, 795, 40), 30, 20, 16, 16)) << "the hatch open";
  EXPECT_TRUE(IsNearRgb(ShotPixel(last, 412, 84), 216, 56, 56, 16)) << "ball 1 stays in its hole";
}

TEST_F(DemoDoorRunTest, EveryMechanismPlayedOpensTheDoorAndWinsIt) {
  RunDoor("door_full.txt", "door_full", 1700, {"-minigame", "l2_4_minigames_door"});
  const fs::path last = m_root / "door_full_last.png";

  // The doorway's warm light over the whole door (the wood below the
  // shooter, the empty tray, the lower right), then the start scene's black.
  cFrame opened;
  ASSERT_TRUE(opened.Load(m_root / "door_full_opened.png"));
  for (const auto& [x, y] : {std::pair{200, 600}, std::pair{100, 500}, std::pair{900, 700}, std::pair{440, 520}}) {
    const sFrameRgb c = opened.At(x, y);
    EXPECT_TRUE(c.r > 190 && c.g > 150 && c.b > 70) << "the doorway's light at " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{200, 600}, std::pair{512, 300}, std::pair{812, 194}})
    EXPECT_TRUE(IsNearRgb(ShotPixel(last, x, y), 0, 0, 0, 16)) << x << "," << y;
}

TEST_F(DemoDoorRunTest, TheHallsClockDoorRunsTheDoorAndTheDollsSkipLeavesItOpen) {
  const std::string files = RunDoor("demo_door.txt", "demo_door", 600, {"-location", "demo_hall"});
  const fs::path last = m_root / "demo_door_last.png";
  EXPECT_EQ(CountOf(files, "Minigame \"l2_4_minigames_door\" removed from GameObjectManager"), 1);
  // The hall's record keeps the door open: its variable, then "true".
  const size_t variable = files.find(SavedString("clock_door_open"));
  ASSERT_NE(variable, std::string::npos);
  EXPECT_NE(files.substr(variable, 32).find(SavedString("true")), std::string::npos);

  // Full-screen: the door's clock face where the hall has its floor; then the
  // hall again, its clock door open (the doorway's cream).
  EXPECT_TRUE(IsNearRgb(ShotPixel(m_root / "door_open_game.png", 812, 250), 237, 230, 210, 16)) << "the door";
  EXPECT_TRUE(IsNearRgb(ShotPixel(last, 712, 134), 255, 240, 192, 16)) << "the clock door open";
  EXPECT_FALSE(IsNearRgb(ShotPixel(last, 812, 250), 237, 230, 210, 16)) << "the minigame gone";
}

}  // namespace
