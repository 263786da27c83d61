// The hall's dice cup played by the program itself: "-location demo_hall" on
// the packs with tests/fixtures/input/demo_dice.txt (the cup opened, die 1
// turned to its six, die 2 to its five), headless; its last shot and saved
// profile read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoDiceRunTest : public DemoRunTest {
 protected:
  // The text saved after the named record of the profile (a u32 length,
  // then the bytes, for both); empty when there is none.
  static std::string SavedValue(const std::string& profile, const std::string& name) {
    const uint32_t size = static_cast<uint32_t>(name.size());
    const std::string key = std::string(reinterpret_cast<const char*>(&size), 4) + name;
    const size_t at = profile.find(key);
    if (at == std::string::npos || at + key.size() + 4 > profile.size()) return std::string();
    uint32_t length = 0;
    std::memcpy(&length, profile.data() + at + key.size(), 4);
    return profile.substr(at + key.size() + 4, length);
  }
};

TEST_F(DemoDiceRunTest, ASixAndAFiveOpenTheDiceCupsDrawer) {
  const fs::path shot = m_root / "dice.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_hall", "-frames", "600", "-shot", shot.string(), "-input",
                              InputFixture("demo_dice.txt").string()},
                             "dice");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_EQ(m_lastOutput.find("Error: "), std::string::npos) << m_lastOutput;
  EXPECT_FALSE(PlayerFilesHold("dice", "Error: "));

  const std::string saved =
      SavedValue(ReadText(m_root / "home_dice" / kPlayerFolder / kAnnaFile), "__hc_l5_2_dices_state");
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
