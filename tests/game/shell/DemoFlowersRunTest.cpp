// The study's flower box played by the program itself: "-location
// demo_room" on the packs with tests/fixtures/input/demo_flowers.txt (the
// close-up "demo_flowers" opened, one flower out of order, then the four in
// the stained glass's order, the close-up closed), headless, its shots and
// saved profile read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "DemoRunSupport.h"

namespace {

using namespace demorun;

class DemoFlowersRunTest : public cTempRootTest {};

TEST_F(DemoFlowersRunTest, TheFlowersLitInTheGlasssOrderBloomInTheStudy) {
  const fs::path last = root / "out.png";
  ASSERT_NO_FATAL_FAILURE(RunDemoTimeline(
      "demo_flowers.txt", {"-nointro", "-location", "demo_room", "-frames", "600", "-shot", last.string()},
      eErrors::kNone));

  const std::string saved = SavedProfileValue(PlayerFolderText(home), "__hc_ce_l3_3_flowers_state");
  const std::string solved = "*,true,true,true,true,";
  EXPECT_TRUE(saved.size() >= solved.size() && saved.compare(saved.size() - solved.size(), solved.size(), solved) == 0)
      << saved;

  // Every flower open and lit: the heads' colours (bell, rose, sunflower,
  // lyli from the left).
  cFrame lit;
  ASSERT_TRUE(lit.Load(root / "demo_flowers_lit.png"));
  const struct {
    int x, r, g, b;
  } heads[] = {{292, 74, 122, 224}, {452, 216, 56, 72}, {612, 240, 192, 32}, {772, 244, 244, 248}};
  for (const auto& head : heads) EXPECT_TRUE(IsNearRgb(lit.At(head.x, 350), head.r, head.g, head.b)) << head.x;

  // Closed again, the study's flower box shows its blooms.
  cFrame study;
  ASSERT_TRUE(study.Load(last));
  EXPECT_TRUE(IsNearRgb(study.At(340, 442), 216, 56, 72)) << "the box's red bloom";
}

}  // namespace
