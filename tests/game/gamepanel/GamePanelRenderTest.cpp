// What the panel and the game cursor draw on the offscreen device: the
// panel's strip along the bottom edge and the carried item picture beside
// the mouse (the demo's coin picture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/gamepanel/PanelTestSupport.h"
#include "graphics/cDeviceModel.h"

namespace {

using testsupport::sRgb;

bool PanelPixelNear(const sRgb& p, int r, int g, int b) {
  return std::abs(p.r - r) <= 12 && std::abs(p.g - g) <= 12 && std::abs(p.b - b) <= 12;
}

std::string PanelPixelText(const sRgb& p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

testsupport::sBenchOptions PanelRenderOptions() {
  testsupport::sBenchOptions options = paneltest::PanelTest::PanelOptions("full");
  options.pixels = true;
  options.extraFolders.push_back(std::string(MV_DEMO_SOURCE_DIR) + "/data/items");
  return options;
}

class GamePanelRenderTest : public paneltest::PanelTest {
 protected:
  GamePanelRenderTest() : PanelTest(PanelRenderOptions()) {}
};

TEST_F(GamePanelRenderTest, TheSlidInStripAndTheCarriedPictureBesideTheMouse) {
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelShown(true);
  bench.MoveMouse(300, 300);
  panel->GetGameCursor()->SetCursorItem(new cDeviceModel("items.coin"), true, false);
  bench.Run(0.6);
  // The strip: y -384..-334 in scene units, pixels 718..767.
  const sRgb strip = bench.Pixel(512, 750);
  EXPECT_TRUE(PanelPixelNear(strip, 0x20, 0x60, 0xC0)) << PanelPixelText(strip);
  // The coin's gold at mouse + (30, -40) scene units: 40 pixels lower.
  const sRgb coin = bench.Pixel(330, 340);
  EXPECT_TRUE(PanelPixelNear(coin, 0xE8, 0xC0, 0x50)) << PanelPixelText(coin);
  const sRgb away = bench.Pixel(700, 300);
  EXPECT_FALSE(PanelPixelNear(away, 0xE8, 0xC0, 0x50)) << PanelPixelText(away);
  panel->GetGameCursor()->ShowSystemCursor(false);
  bench.Step();
  EXPECT_FALSE(PanelPixelNear(bench.Pixel(330, 340), 0xE8, 0xC0, 0x50));
}

}  // namespace
