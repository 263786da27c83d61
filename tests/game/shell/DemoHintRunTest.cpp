// Headless runs of the hint: the panel's doll rings the next step in the
// study and in the desk close-up.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoHintRunTest : public DemoRunTest {};

// "-location demo_room": over the desk the pointer is the lens (the desk
// opens a close-up); a click on the panel's doll once the title card and the
// first line are gone shows the next step: the "all" hint ring fades in over
// the desk, and the doll recharges.
TEST_F(DemoHintRunTest, ThePanelsDollShowsTheHintRingOverTheDesk) {
  const fs::path desk = m_root / "hint_desk.png", ring = m_root / "hint_ring.png";
  std::string timeline = ReadText(InputFixture("demo_hint.txt"));
  const size_t doll = timeline.find("260 move");
  ASSERT_NE(doll, std::string::npos);
  timeline.insert(doll, "250 shot " + desk.string() + "\n");
  timeline += "340 shot " + ring.string() + "\n";
  const fs::path input = m_root / "hint.txt";
  std::ofstream(input) << timeline;
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "350", "-input", input.string()}, "hint");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hint", "Hint: \"gamehint_effect_all\" over \"desk\""));
  EXPECT_TRUE(PlayerFilesHold("hint", "Mascot: Saving state: \"nf")) << "the doll recharges";
  cFrame before, after;
  ASSERT_TRUE(before.Load(desk));
  ASSERT_TRUE(after.Load(ring));
  // The lens's pale glass at the pointer.
  const sFrameRgb lens = before.At(832, 504);
  EXPECT_GT(lens.b, 240);
  EXPECT_GT(lens.b, lens.r + 30);
  // The ring's outer circle (radius 30 about the desk's middle), clear of the
  // star's points, the lens and the desk's tooltip: the desk's brown before,
  // lit after.
  for (const auto& [x, y] : {std::pair{853, 525}, std::pair{811, 483}, std::pair{811, 525}, std::pair{832, 534}}) {
    const sFrameRgb wood = before.At(x, y), lit = after.At(x, y);
    EXPECT_LT(wood.r + wood.g + wood.b, 250) << x << "," << y;
    EXPECT_GT(lit.r + lit.g + lit.b, wood.r + wood.g + wood.b + 150) << x << "," << y;
    EXPECT_GT(lit.r, lit.b + 40) << "gold " << x << "," << y;
  }
}

// In the desk's close-up the list takes the panel; the inventory strip slides
// away while the list and the doll stay. The doll rings one listed object
// and goes away to recharge; the click on it leaves the close-up open.
TEST_F(DemoHintRunTest, InTheDeskCloseUpTheDollRingsAListedObjectAndTheCloseUpStays) {
  const fs::path before = m_root / "desk_before.png", after = m_root / "desk_after.png";
  std::string timeline = ReadText(InputFixture("demo_hint_desk.txt"));
  const size_t doll = timeline.find("480 move");
  ASSERT_NE(doll, std::string::npos);
  timeline.insert(doll, "470 shot " + before.string() + "\n");
  timeline += "545 shot " + after.string() + "\n";
  const fs::path input = m_root / "hint_desk.txt";
  std::ofstream(input) << timeline;
  const int status =
      RunGame(MV_DEMO_PACKS_DIR, {"-location", "demo_room", "-frames", "550", "-input", input.string()}, "hint_desk");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hint_desk", "Ispy \"demo_ispy_desk\" started"));
  EXPECT_TRUE(PlayerFilesHold("hint_desk", "Mascot: Saving state: \"af")) << "the doll away, recharging";
  cFrame list, hinted;
  ASSERT_TRUE(list.Load(before));
  ASSERT_TRUE(hinted.Load(after));
  // "Glasses" in pale letters on the list, the strip's slots gone.
  int lettering = 0;
  for (int y = 716; y < 736; ++y)
    for (int x = 232; x < 292; ++x) lettering += list.At(x, y).r > 190 && list.At(x, y).b > 150;
  EXPECT_GT(lettering, 8) << "\"Glasses\"";
  // The desk's top still fills the middle: the close-up is open.
  const sFrameRgb top = hinted.At(400, 350);
  EXPECT_NEAR(top.r, 0x3B, 12);
  EXPECT_NEAR(top.g, 0x2A, 12);
  // The ring's outer circle on the diagonals of exactly one listed object.
  const std::pair<int, int> objects[] = {{262, 264}, {432, 484}, {602, 254}, {752, 444}, {252, 534}};
  int ringed = 0;
  for (const auto& [cx, cy] : objects) {
    int lit = 0;
    for (const auto& [dx, dy] : {std::pair{21, 21}, std::pair{-21, 21}, std::pair{21, -21}, std::pair{-21, -21}}) {
      const sFrameRgb was = list.At(cx + dx, cy + dy), now = hinted.At(cx + dx, cy + dy);
      lit += now.r + now.g + now.b > was.r + was.g + was.b + 120;
    }
    ringed += lit == 4;
  }
  EXPECT_EQ(ringed, 1);
}

}  // namespace
