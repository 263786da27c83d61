// The hall's dice cup played by the program itself: "-location demo_hall" on
// the packs with tests/fixtures/input/demo_dice.txt (the cup opened, die 1
// turned to its six, die 2 to its five), headless, for a player made by a
// first run; its last shot and saved profile read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

constexpr const char* kDicePlayerFile = "share/BrenvoEntertainment/Drovek/Morvantide2CE/6511011097.profile";

// The text saved after the named record in the profile (a u32 length, then
// the bytes, for both); empty when there is none.
std::string SavedDiceValue(const std::string& profile, const std::string& name) {
  const uint32_t size = static_cast<uint32_t>(name.size());
  const std::string key = std::string(reinterpret_cast<const char*>(&size), 4) + name;
  const size_t at = profile.find(key);
  if (at == std::string::npos || at + key.size() + 4 > profile.size()) return std::string();
  uint32_t length = 0;
  std::memcpy(&length, profile.data() + at + key.size(), 4);
  return profile.substr(at + key.size() + 4, length);
}

class DemoDiceRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_dice_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "home");
  }
  void TearDown() override { fs::remove_all(root); }

  int Run(std::vector<std::string> switches) {
    switches.insert(switches.begin(), "-nointro");
    const int status = RunGameProcess(MV_DEMO_PACKS_DIR, root / "home", root / "stderr.txt", switches);
    output = ReadText(root / "stderr.txt");
    return status;
  }

  fs::path root;
  std::string output;
};

TEST_F(DemoDiceRunTest, ASixAndAFiveOpenTheDiceCupsDrawer) {
  // A first run names the player "Anna" and saves her.
  const fs::path inputs = fs::path(MV_FIXTURES_DIR) / "input";
  int status = Run({"-frames", "100", "-input", (inputs / "name_anna.txt").string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;

  const fs::path shot = root / "dice.png";
  status = Run({"-location", "demo_hall", "-frames", "600", "-shot", shot.string(), "-input",
                (inputs / "demo_dice.txt").string()});
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_EQ(output.find("Error: "), std::string::npos) << output;
  EXPECT_EQ(PlayerFolderText(root / "home").find("Error: "), std::string::npos);

  const std::string saved = SavedDiceValue(ReadText(root / "home" / kDicePlayerFile), "__hc_l5_2_dices_state");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved.back(), 'v') << saved;

  // Back in the hall: no ivory die where the dice lay, the drawer open below
  // the cup.
  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  for (int x : {402, 622}) {
    const sFrameRgb at = frame.At(x, 384);
    EXPECT_FALSE(at.r > 200 && at.g > 200 && at.b > 180) << x;
  }
  const sFrameRgb drawer = frame.At(842, 304);
  EXPECT_NEAR(drawer.r, 0xC9, 16);
  EXPECT_NEAR(drawer.g, 0xA4, 16);
  EXPECT_NEAR(drawer.b, 0x5C, 16);
}

}  // namespace
