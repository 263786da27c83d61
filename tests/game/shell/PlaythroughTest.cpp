// The demo chapter played by its hints alone: the test driver listens to
// the game over the AutoPlayer link and follows the hint button from the
// start menu to the end card and back (tests/support/cHintAutoPlayer.h).
// One long run (about 3,700 frames): a ctest entry of its own, started
// first.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "DemoRunFixture.h"
#include "support/AutoPlayerProfile.h"
#include "support/OwnProcess.h"
#include "support/cHintAutoPlayer.h"

MV_NAMED_ENTRY_SUITE(PlaythroughTest, playthrough, 1000);

namespace {

using namespace demorun;

class PlaythroughTest : public DemoRunTest {};
class LiveInputRunTest : public DemoRunTest {};

// The first "change_location" of each name, in the order heard.
std::vector<std::string> FirstEntries(const std::vector<std::string>& hints) {
  std::vector<std::string> names;
  for (const std::string& line : hints) {
    const size_t at = line.find(" change_location ");
    if (at == std::string::npos) continue;
    const std::string name = line.substr(at + 17);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// "-input -": a file's lines on standard input with no "go" are read before
// the first frame and played like the file; the game says each frame on
// its standard output.
TEST_F(LiveInputRunTest, LinesWithoutGoPlayAsAFileAndALineForAnEarlierFrameEndsWithCodeTwo) {
  const fs::path shot = m_root / "live.png";
  m_input = m_root / "live.txt";
  std::ofstream(m_input) << "0 move 512 300   # over the menu\n12 shot " << shot.string() << "\n";
  int status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "20", "-input", "-"}, "live");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  EXPECT_EQ(frame.Width(), 1024);
  EXPECT_GT(frame.LitPixels(0, 0, 1024, 768), 10000) << "the start menu";
  EXPECT_NE(m_lastOutput.find("@frame 0 sent 0\n"), std::string::npos);
  EXPECT_EQ(m_lastOutput.find("@frame 1 "), std::string::npos) << "the input ended before frame 1";

  std::ofstream(m_input) << "go\n0 move 1 1\ngo\n";
  status = RunGame(MV_DEMO_PACKS_DIR, {"-frames", "20", "-input", "-"}, "early");
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 2) << m_lastOutput;
  EXPECT_NE(m_lastOutput.find("stdin:2: frame 0 is before the running frame 1"), std::string::npos) << m_lastOutput;
  EXPECT_EQ(m_lastOutput.find("Saved on Exit"), std::string::npos) << "nothing saved";
}

// The chapter's main path in the order a player walks it; the driver clicks
// only where the game's hints and forms point. The hints it heard, frames
// included, are those of the stored run: a counted run is the same on any
// machine under any load (tests/fixtures/input/playthrough_hints.txt is
// written by "mv_autoplay --hints" in the packs' folder).
TEST_F(PlaythroughTest, TheHintsPlayTheChapterFromTheStartMenuBackToIt) {
  const fs::path home = m_root / "home_auto";
  ASSERT_TRUE(testsupport::WriteAutoPlayer((home / "share").string()));
  testsupport::sAutoPlayOptions options;
  options.program = MV_GAME_EXE;
  options.folder = MV_DEMO_PACKS_DIR;
  options.switches = {"-nointro", "-frames", "12000"};
  options.environment = {{"HOME", home.string()},
                         {"XDG_DATA_HOME", (home / "share").string()},
                         {"XDG_CONFIG_HOME", (home / "config").string()},
                         {"SDL_VIDEODRIVER", "offscreen"},
                         {"ALSOFT_DRIVERS", "null"}};
  options.errorsPath = (m_root / "stderr_auto.txt").string();
  options.hintsPath = (m_root / "hints.txt").string();
  options.shotPath = (m_root / "auto_menu.png").string();
  const testsupport::sAutoPlayResult result = testsupport::cHintAutoPlayer(options).Run();
  const std::string errors = ReadText(options.errorsPath);
  ASSERT_TRUE(result.finished) << result.failure << "\nstatus " << result.exitStatus << "\n"
                               << errors.substr(errors.size() > 6000 ? errors.size() - 6000 : 0);
  EXPECT_EQ(FirstEntries(result.hints),
            (std::vector<std::string>{"demo_room", "demo_ispy_desk", "demo_lock", "demo_hall", "demo_ispy_altar"}));

  const std::string played = PlayerFolderText(home);
  // The spirits game was played and the end card's command finished the
  // game (it shows the card, then "finish_game"), which left the hall.
  for (const char* step : {"Ispy \"demo_ispy_altar\" finished", "Left location \"demo_hall\""})
    EXPECT_NE(played.find(step), std::string::npos) << step;
  EXPECT_NE(played.find(SavedString("game_finished") + SavedString("true")), std::string::npos);

  EXPECT_EQ(ReadText(options.hintsPath), ReadText(InputFixture("playthrough_hints.txt")))
      << "the hints differ from the stored run's";

  // The game ended on the start menu.
  cFrame back, menu;
  ASSERT_TRUE(back.Load(options.shotPath));
  ASSERT_TRUE(RunFrame(MV_DEMO_PACKS_DIR, "menu", menu, 20, 20));
  EXPECT_EQ(DifferingPixels(back, menu, 340, 365, 684, 520), 0) << "the start menu's panel";
}

}  // namespace
