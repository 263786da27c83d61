// The stand-in game loop's developer switch, driven frame by frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/SingletoneBase.h"
#include "foundation/cInputManager.h"
#include "platform/SdlWindow.h"
#include "shell/Game.h"

namespace {

constexpr int kF1 = 0x3B;

void Key(bool down) {
  platform::sEvent event;
  event.type = down ? platform::eEventType::KeyDown : platform::eEventType::KeyUp;
  event.scanCode = kF1;
  GetInputManager()->OnPlatformEvent(event);
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("ALSOFT_DRIVERS", "null", 1); }
  void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(GameTest, F1SwitchesTheOverlayOnlyInDeveloperMode) {
  sGameOptions options;
  options.developer = true;
  Game game(options);
  EXPECT_FALSE(game.IsStatsShown());
  Key(true);
  game.Update(0.016f);
  EXPECT_TRUE(game.IsStatsShown());
  game.Update(0.016f);  // held: no second switch
  EXPECT_TRUE(game.IsStatsShown());
  Key(false);
  game.Update(0.016f);
  Key(true);
  game.Update(0.016f);
  EXPECT_FALSE(game.IsStatsShown());
  Key(false);

  Game player;  // without the switch F1 does nothing
  Key(true);
  player.Update(0.016f);
  EXPECT_FALSE(player.IsStatsShown());
}

}  // namespace
