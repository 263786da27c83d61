// Headless runs in the hall: the altar's spirits game and the hall's end.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <utility>
#include <vector>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoHallRunTest : public DemoRunTest {};

// The altar's spirits game, headless: the three spirits clicked in the
// close-up each fly into their silhouettes; after the third the list ends,
// the panel shows the inventory strip again and the spirits wait in it. The
// saved close-up record counts each spirit twice (its silhouette and the
// found unit) and no hidden-object record is left.
TEST_F(DemoHallRunTest, TheAltarsThreeSpiritsFillTheirSilhouettesAndTheStripComesBack) {
  const fs::path shot = m_root / "spirits.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_ispy_altar", "-frames", "330", "-shot", shot.string(), "-input",
                              InputFixture("demo_spirits.txt").string()},
                             "spirits");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("spirits", "Ispy \"demo_ispy_altar\" started"));
  EXPECT_TRUE(PlayerFilesHold("spirits", "Ispy \"demo_ispy_altar\" finished"));
  for (const char* spirit : {"spirit_a", "spirit_b", "spirit_c"})
    EXPECT_TRUE(PlayerFilesHold("spirits", std::string("Adding inventory item: ") + spirit + " #1, style=\"\", fly=yes"))
        << spirit;

  const std::string saved = PlayerFolderText(m_root / "home_spirits");
  std::string counted = "\x01" + SavedU32(3);
  for (const char* spirit : {"spirit_a", "spirit_b", "spirit_c"}) counted += SavedString(spirit) + SavedU32(2);
  EXPECT_NE(saved.find(counted), std::string::npos) << "the close-up's counted spirits";
  EXPECT_EQ(saved.find(SavedString("demo_ispy_altar") + SavedString("spirits")), std::string::npos)
      << "the hidden-object record";

  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  // The strip's own "Menu" button, and the three spirits in its first slots.
  int menu = 0;
  for (int y = 702; y < 734; ++y)
    for (int x = 846; x < 938; ++x) menu += frame.At(x, y).b > frame.At(x, y).r + 40;
  EXPECT_GT(menu, 300) << "the inventory strip's Menu button";
  EXPECT_GT(PixelsNear(frame, {156, 200, 240}, 182, 690, 242, 750), 300) << "spirit_a";
  EXPECT_GT(PixelsNear(frame, {168, 224, 160}, 262, 690, 322, 750), 300) << "spirit_b";
  EXPECT_GT(PixelsNear(frame, {208, 168, 240}, 342, 690, 402, 750), 300) << "spirit_c";
}

// The hall's end, headless: the seal's minigame uncovers the altar, whose
// close-up plays the spirits game; the found spirits are carried from the
// strip onto the stone, and after the third the hall shows its end card.
TEST_F(DemoHallRunTest, TheSpiritsSetOnTheAltarsStoneEndTheHallWithItsCard) {
  const fs::path shot = m_root / "hall_end.png";
  const int status = RunGame(MV_DEMO_PACKS_DIR,
                             {"-location", "demo_hall", "-frames", "1120", "-shot", shot.string(), "-input",
                              InputFixture("demo_hall_spirits.txt").string()},
                             "hall_end");
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << m_lastOutput;
  EXPECT_TRUE(PlayerFilesHold("hall_end", "Ispy \"demo_ispy_altar\" finished"));
  EXPECT_EQ(CountOf(PlayerFolderText(m_root / "home_hall_end"), "Clicked on: stone"), 3);
  cFrame frame;
  ASSERT_TRUE(frame.Load(shot));
  // The card's parchment, and its two dark lines of text.
  EXPECT_GT(PixelsNear(frame, {215, 194, 150}, 250, 220, 775, 545), 50000) << "the end card";
  int lettering = 0;
  for (int y = 312; y < 362; ++y)
    for (int x = 318; x < 706; ++x) lettering += frame.At(x, y).r < 120;
  EXPECT_GT(lettering, 300) << "the card's text";
}

}  // namespace
