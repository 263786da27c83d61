#pragma once
// Minigames in the game: the location "mg_room" of tests/fixtures/minigames
// entered over the real game panel and objects manager, with a game profile
// as the player; its objects start minigames with the "game" command.

#include <gtest/gtest.h>

#include <string>

#include "gamepanel/cGamePanel.h"
#include "location/cGameObjectsManager.h"
#include "location/cLocationForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cBuildInfo.h"
#include "support/cGameBench.h"

namespace minigametest {

inline testsupport::sBenchOptions RoomOptions() {
  testsupport::sBenchOptions options =
      testsupport::GamePlayerOptions({"panel/shared", "panel/full", "panel/hint", "minigames"});
  options.folder = std::string(MV_FIXTURES_DIR) + "/bench";
  return options;
}

class MinigameRoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
    InstallGamePanelCreator();
    sGameScreenCreators creators = GetGameScreenCreators();
    creators.objects = [] { return new cGameObjectsManager(); };
    SetGameScreenCreators(creators);
    room = bench.EnterLocation("mg_room");
    ASSERT_NE(room, nullptr);
    bench.Run(0.5);
  }
  void TearDown() override { SetGameScreenCreators(sGameScreenCreators()); }

  testsupport::cGameBench bench{RoomOptions()};
  cLocationForm* room = nullptr;
};

}  // namespace minigametest
