// Headless runs of the demo where a line or a window must stand in front of
// what is behind it: the heroine's lines over close-ups, the diary and the
// panel, and a modal window over its screen's glows.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <functional>
#include <string>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

// The speech bubble's cream and the ink of its line.
bool IsCream(const sFrameRgb& c) { return c.r > 230 && c.g > 215 && c.b > 180; }
bool IsInk(const sFrameRgb& c) { return c.r < 170 && c.g < 150; }
// The blue of the bubble's "Close" button.
bool IsButtonBlue(const sFrameRgb& c) { return c.b > c.r + 40; }
// The start button's orange focus glow.
bool IsGlowOrange(const sFrameRgb& c) { return c.r > 150 && c.b < 110 && c.r - c.b > 90; }

int Count(const cFrame& frame, int x0, int y0, int x1, int y1, const std::function<bool(const sFrameRgb&)>& is) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += is(frame.At(x, y));
  return count;
}

struct sProbe {
  const char* what;
  const char* timeline;
  std::vector<std::string> switches;
  int frames;
  std::function<void(const cFrame&)> check;
};

class DemoDrawOrderRunTest : public DemoRunTest {
 protected:
  // Each probe's run to its frame, then its check of that frame.
  void RunProbes(const std::vector<sProbe>& probes) {
    for (const sProbe& probe : probes) {
      SCOPED_TRACE(probe.what);
      const std::string tag = "probe" + std::to_string(m_run++);
      std::vector<std::string> switches = probe.switches;
      const fs::path png = m_root / (tag + ".png");
      switches.insert(switches.end(), {"-frames", std::to_string(probe.frames), "-shot", png.string(), "-input",
                                       TimelineShootingHere(probe.timeline, tag).string()});
      const int status = RunGame(MV_DEMO_PACKS_DIR, switches, tag);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
      cFrame frame;
      ASSERT_TRUE(frame.Load(png));
      probe.check(frame);
    }
  }

  int m_run = 0;
};

TEST_F(DemoDrawOrderRunTest, EveryLineAndWindowStandsInFrontOfWhatIsBehindIt) {
  // The bubble's line band, where every line the heroine says is written.
  const auto lineOnItsBubble = [](const cFrame& f) {
    EXPECT_GT(Count(f, 400, 526, 820, 546, IsCream), 3000) << "the bubble";
    EXPECT_GT(Count(f, 400, 526, 820, 546, IsInk), 300) << "its line";
  };
  const std::vector<sProbe> probes = {
      {"the cash register's wrong-number line over the close-up", "demo_cashbox.txt", {"-location", "demo_hall"}, 291,
       lineOnItsBubble},
      {"the diary's Map answer over the diary", "demo_diary.txt", {"-dev", "-location", "demo_room"}, 330,
       lineOnItsBubble},
      {"the first line's Close whole above the panel", "demo_diary.txt", {"-dev", "-location", "demo_room"}, 60,
       [](const cFrame& f) { EXPECT_GT(Count(f, 712, 598, 792, 622, IsButtonBlue), 800); }},
      {"the quit window over Play's glow after the arrow keys", "demo_menu.txt", {}, 220,
       [](const cFrame& f) {
         EXPECT_GT(WhitePixels(f, 410, 268, 614, 296), 200) << "the title";
         EXPECT_EQ(Count(f, 404, 268, 620, 356, IsGlowOrange), 0) << "glow over the title and text";
       }},
  };
  RunProbes(probes);
}

// The doll, Menu and Guide serve every sub-panel, so a minigame keeps them
// while the strip goes; the diary sends the whole panel away. The score goes
// with the strip: nothing of the panel is left standing on its own.
TEST_F(DemoDrawOrderRunTest, WhatBelongsToThePanelGoesWithIt) {
  // The score's grey over the strip's wood where the strip was.
  const auto IsGrey = [](const sFrameRgb& c) { return c.b > 110 && c.r - c.b < 40; };
  const auto IsLit = [](const sFrameRgb& c) { return c.r + c.g + c.b > 240; };
  // Anything but the minigame's brown wood: the doll, faint while its hint
  // recharges.
  const auto IsDoll = [](const sFrameRgb& c) { return c.r - c.b < 25; };
  RunProbes({
      {"the door minigame: the doll stays to skip it, no score where the strip was", "demo_door.txt",
       {"-location", "demo_hall"}, 200,
       [&](const cFrame& f) {
         EXPECT_EQ(Count(f, 496, 710, 528, 740, IsGrey), 0) << "the score";
         EXPECT_GT(Count(f, 744, 697, 786, 739, IsDoll), 150) << "the doll";
         EXPECT_GT(Count(f, 848, 704, 936, 732, IsButtonBlue), 800) << "Menu";
       }},
      {"the open diary: the doll, Menu and Guide gone with the strip", "demo_diary.txt",
       {"-dev", "-location", "demo_room"}, 330,
       [&](const cFrame& f) { EXPECT_LT(Count(f, 736, 650, 1000, 736, IsLit), 20); }},
  });
}

}  // namespace
