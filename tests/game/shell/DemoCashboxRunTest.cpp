// The hall's cash register played by the program itself: "-location
// demo_hall" on the packs with tests/fixtures/input/demo_cashbox.txt (the
// close-up opened, the lever pulled at the wrong number, the calendar's code
// set on the wheels, the lever pulled again), headless; its shots and the
// saved profile read back.
#include <gtest/gtest.h>

#include <string>

#include "DemoRunFixture.h"

namespace {

using namespace demorun;

class DemoCashboxRunTest : public cTempRootTest {};

TEST_F(DemoCashboxRunTest, TheCalendarsCodeOpensTheRegisterAfterAWrongPull) {
  const fs::path last = root / "last.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "demo_cashbox.txt", {"-nointro", "-location", "demo_hall", "-frames", "900", "-shot", last.string()}));
  const std::string played = PlayerFolderText(home);
  EXPECT_EQ(output.find("Error"), std::string::npos) << output;
  EXPECT_EQ(played.find("Error"), std::string::npos);

  // The wrong pull: the heroine's line, the register still shut.
  cFrame wrong, open;
  ASSERT_TRUE(wrong.Load(root / "cashbox_wrong.png"));
  ASSERT_TRUE(open.Load(last));
  const sFrameRgb coin = {217, 194, 90};
  EXPECT_EQ(PixelsNear(wrong, coin, 480, 472, 544, 536, 16), 0) << "no coin yet";
  // The heroine's "wrong_number" line of the demo's texts.
  EXPECT_NE(played.find("That is not the number."), std::string::npos);
  // Opened: the coin under the wheels, the lever down (its red knob low).
  EXPECT_GT(PixelsNear(open, coin, 480, 472, 544, 536, 16), 1000) << "the coin";
  const sFrameRgb knob = {192, 48, 40};
  EXPECT_GT(PixelsNear(open, knob, 742, 364, 802, 404, 16), 200) << "the lever pulled down";
  EXPECT_EQ(PixelsNear(open, knob, 742, 284, 802, 324, 16), 0) << "nothing left up";

  const fs::path profile = home / "share/BrenvoEntertainment/Drovek/Morvantide2CE";
  std::string saved;
  for (const fs::path& file : EntriesBelow(profile))
    if (file.extension() == ".profile") saved += ReadText(file);
  EXPECT_NE(saved.find(SavedString("cashbox_done") + SavedString("true")), std::string::npos);
}

}  // namespace
