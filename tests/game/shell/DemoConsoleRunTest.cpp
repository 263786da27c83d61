// A headless run of the developer console in the keeper's study: F4, a
// typed object command and an item name, with shots before and after.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoConsoleRunTest : public DemoRunTest {};

// Pixels of the box that differ between the two frames by more than a
// little in any channel.
int ChangedPixels(const cFrame& a, const cFrame& b, int x0, int y0, int x1, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const sFrameRgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++changed;
    }
  return changed;
}

// "*door=hidden" fades the study's door out and "key" flies the key into the
// strip; the profile saved at the end logs the door hidden.
TEST_F(DemoConsoleRunTest, TheConsoleHidesTheDoorAndGivesTheKey) {
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-dev", "-location", "demo_room", "-frames", "440", "-input",
                              TimelineShootingHere("demo_console.txt", "console").string()},
                             "console");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  cFrame before, after;
  ASSERT_TRUE(before.Load(m_root / "console_before.png"));
  ASSERT_TRUE(after.Load(m_root / "console_after.png"));
  // The door stands at x -330, y -80 of the scene: pixels around (182, 464).
  EXPECT_GT(ChangedPixels(before, after, 150, 400, 215, 520), 2000) << "the door is gone";
  // The strip along the bottom edge gains the key's picture.
  EXPECT_GT(ChangedPixels(before, after, 100, 660, 924, 768), 500) << "the key in the strip";

  auto text = [](const std::string& value) {
    const uint32_t size = static_cast<uint32_t>(value.size());
    return std::string(reinterpret_cast<const char*>(&size), 4) + value;
  };
  auto u32 = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  const std::string profile = ReadText(m_root / "home_console" / kPlayerFolder / kAnnaFile);
  EXPECT_NE(profile.find(text("door") + u32(1) + text("false") + u32(6)), std::string::npos)
      << "the door's visibility command";
}

}  // namespace
