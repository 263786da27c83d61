// The flashlight ("flashlight_loc": the beam, turned a quarter at z -5,
// under "offset" at x 100, y 50) and the blades ("blades_loc": "cut_close",
// 0.5 s, on the scene root; the danger area at x -50..50, y 0..50) on
// tests/fixtures/hardcode/data.
#include <gtest/gtest.h>

#include "game/hardcode/PuzzleTestSupport.h"
#include "hardcode/HcLocationHooks.h"

namespace {

using puzzletest::ScenePixel;

// Checks two small location hooks: a beam that moves with the cursor while visible, and blades
// that play a closing clip when the cursor comes over their danger area. Both are driven by
// hovering alone, without a click. The first test compares matrices in the parent's and in world
// coordinates, the second compares clip times to tell a clip still running from one started again.
class LocationHooksTest : public puzzletest::PuzzleBenchTest {};

TEST_F(LocationHooksTest, TheBeamFollowsTheCursorInItsParentsCoordinatesWhileShown) {
  cHardcodeLogic* beam = Enter("flashlight_loc", "beam");
  ASSERT_NE(dynamic_cast<FlashlightHardcode*>(beam), nullptr);
  const cMatrix4 before = beam->GetTransform().m_local;
  Hover(ScenePixel(-200, 130));
  // A reference, so the checks after later hovers read the matrix as it is by then, while the one
  // above is a copy that keeps the starting values.
  const cMatrix4& local = beam->GetTransform().m_local;
  // The cursor less the parent's offset: -200 - 100 = -300 and 130 - 50 = 80.
  EXPECT_NEAR(local.m[3][0], -300.0f, 0.01f);
  EXPECT_NEAR(local.m[3][1], 80.0f, 0.01f);
  EXPECT_FLOAT_EQ(local.m[3][2], -5.0f);
  // Rows 0 to 2 hold the quarter turn; following the cursor may change only the translation in row
  // 3.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) EXPECT_FLOAT_EQ(local.m[row][column], before.m[row][column]);
  EXPECT_NEAR(beam->GetTransform().m_world.m[3][0], -200.0f, 0.01f);
  EXPECT_FALSE(room->GetLogic().TryPuzzleHint());
  EXPECT_EQ(room->GetLogic().GetHoveredPuzzle(), nullptr);

  beam->SetVisible(false);
  Hover(ScenePixel(0, 0));
  EXPECT_NEAR(local.m[3][0], -300.0f, 0.01f) << "hidden: still";
  beam->SetVisible(true);
  Hover(ScenePixel(0, 0));
  EXPECT_NEAR(local.m[3][0], -100.0f, 0.01f);
  EXPECT_NEAR(local.m[3][1], -50.0f, 0.01f);
}

TEST_F(LocationHooksTest, TheBladesCloseOncePerPassOverTheirArea) {
  ASSERT_NE(dynamic_cast<HcL4Blades*>(Enter("blades_loc", "blades")), nullptr);
  cGameObject* blades = Object("blades_pair");
  EXPECT_FALSE(blades->GetAnimation().IsPlaying("cut_close"));
  Hover(ScenePixel(0, 25));
  ASSERT_TRUE(blades->GetAnimation().IsPlaying("cut_close"));
  bench->Run(0.2);
  const float midway = blades->GetAnimation().GetTime("cut_close");
  // Out and back in within the 0.5 s clip: a restart would put the time back below midway.
  Hover(ScenePixel(0, 300));
  Hover(ScenePixel(10, 25));
  EXPECT_GT(blades->GetAnimation().GetTime("cut_close"), midway) << "not restarted while it plays";
  Hover(ScenePixel(0, 300));
  // The cursor stays outside while the clip runs out, so the next entry is a new pass and plays
  // from the start, again below midway.
  bench->Run(0.5);
  EXPECT_FALSE(blades->GetAnimation().IsPlaying("cut_close"));
  Hover(ScenePixel(0, 25));
  EXPECT_TRUE(blades->GetAnimation().IsPlaying("cut_close"));
  EXPECT_LT(blades->GetAnimation().GetTime("cut_close"), midway);
}

}  // namespace
