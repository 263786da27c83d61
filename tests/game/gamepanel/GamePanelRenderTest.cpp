// What the panel and the game cursor draw on the offscreen device: the
// panel's strip along the bottom edge and the carried item picture beside
// the mouse (the demo's coin picture).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/gamepanel/PanelTestSupport.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gamepanel/cInventoryObject.h"
#include "graphics/cDeviceModel.h"
#include "graphics/cMaterial.h"
#include "graphics/cSamplerState.h"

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

// A slot draws its picture with the first material's texture filtering on.
TEST_F(GamePanelRenderTest, ASlotPictureIsDrawnFiltered) {
  // Stages made now start unfiltered, whatever an earlier test left.
  const int32_t savedFilter = cSamplerState::DefaultFilter();
  cSamplerState::SetDefaultFilter(cSamplerState::kPoint);
  cGamePanel* panel = Enter();
  ASSERT_NE(panel, nullptr);
  panel->SetPanelShown(true);
  panel->AddInventoryItem("coin", cMatrix4(), false);
  bench.Run(0.6);
  cInventoryObject* slot = panel->GetActiveInventory()->FindItem("coin");
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->GetPicture() && slot->GetPicture()->HasModel());
  const std::vector<cMaterialController>& parts = slot->GetPicture()->GetInstance().GetParts();
  ASSERT_FALSE(parts.empty());
  ASSERT_TRUE(parts[0].m_material && !parts[0].m_material->m_stages.empty());
  EXPECT_EQ(parts[0].m_material->m_stages[0].GetSamplerKey().filter, cSamplerState::kLinear);
  cSamplerState::SetDefaultFilter(savedFilter);
}

}  // namespace
