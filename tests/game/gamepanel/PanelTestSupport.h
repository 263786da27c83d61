#pragma once
// The game panel's test world: the screen tests' world (bench, game profile,
// calling-thread loaders, member doubles, FakeLocationForm) with the real
// cGamePanel in place of the panel double, on tests/fixtures/panel: "full"
// (every object of the panel) or "bare" (no "hide_panel_parent", no
// "mouse_over"), both with "shared" (effects, the cursors scene with
// "hot_animation", the sound "click_penalty").

#include <gtest/gtest.h>

#include <string>

#include "foundation/cWin32Application.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "game/shell/ScreenTestSupport.h"
#include "scene/cCursorSystem.h"
#include "shell/cBuildInfo.h"

namespace paneltest {

// Counts what the panel asks of its inventory.
struct CountingInventory : cInventoryManagerBase {
  void CancelSelection(bool) override { ++cancels; }
  int cancels = 0;
};

class PanelTest : public screentest::ScreenTest {
 public:
  // Empty variant: no panel model at all.
  static testsupport::sBenchOptions PanelOptions(const std::string& variant) {
    testsupport::sBenchOptions options = Options();
    const std::string panel = std::string(MV_FIXTURES_DIR) + "/panel/";
    options.extraFolders.push_back(panel + "shared");
    if (!variant.empty()) options.extraFolders.push_back(panel + variant);
    return options;
  }

 protected:
  explicit PanelTest(const std::string& variant = "full") : ScreenTest(PanelOptions(variant)) {}
  explicit PanelTest(const testsupport::sBenchOptions& options) : ScreenTest(options) {}

  void SetUp() override {
    ScreenTest::SetUp();
    // As GameMain sets it: the visible screen in scene units, y up.
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    InstallGamePanelCreator();
  }

  // Into the game at that location; the panel of the game screen. The panel
  // starts shown (as after a script showed it) unless the test said otherwise.
  cGamePanel* Enter(const std::string& location = "study") {
    if (Var("global.__sys_panel").empty()) Var("global.__sys_panel") = "true";
    game = EnterGame(location);
    return game ? FindGamePanel() : nullptr;
  }

  cCursorManager* Cursor() { return FindGamePanel() ? FindGamePanel()->GetGameCursor() : nullptr; }
  static float MouseSpeed() { return cWin32Application::Existing()->GetMouseSpeed(); }
  static cCursorSystem* Engine() { return cCursorSystem::Existing(); }
  std::string& Var(const std::string& name) { return profile->GetVariable(name); }
  static float Alpha(cGameObject* object) { return object->GetTransform().GetAlpha(); }

  GameMainForm* game = nullptr;
};

}  // namespace paneltest
