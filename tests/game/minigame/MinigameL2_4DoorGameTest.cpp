// The door minigame in the game: "mg_room"'s "cabinet" runs it "fullscreen"
// with the "game" command over the real game panel and objects manager.

#include "MinigameRoomTestSupport.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cHintButton.h"
#include "minigame/MinigameL2_4Door.h"
#include "shell/cGameProfile.h"

namespace {

using DoorRoomTest = minigametest::MinigameRoomTest;

TEST_F(DoorRoomTest, TheCabinetRunsTheDoorFullscreenAndTheHintButtonsSkipWinsIt) {
  // The room's own child that holds the seal.
  cGameObject* seal = bench.Find("seal");
  while (seal && seal->GetParent() != room) seal = seal->GetParent();
  ASSERT_NE(seal, nullptr);
  cGameObject* home = seal->GetParent();
  bench.MoveMouse(bench.ScreenPointOf("cabinet"));
  bench.Run(0.2);
  bench.Click(bench.ScreenPointOf("cabinet"));
  for (int i = 0; i < 120 && !g_activeMinigame; ++i) bench.Step();
  auto* door = dynamic_cast<MinigameL2_4Door*>(g_activeMinigame);
  ASSERT_NE(door, nullptr);
  for (int i = 0; i < 120 && door->GetState() != gfsWorking; ++i) bench.Step();
  ASSERT_EQ(door->GetState(), gfsWorking);
  EXPECT_NE(seal->GetParent(), home) << "the room's objects hide while it works";

  const cGameObjectHandle handle = door->GetHandle();
  cGamePanel* panel = FindGamePanel();
  panel->GetMascot()->CompleteHintCharge();
  panel->GetHintButton()->SimulateClick();
  EXPECT_EQ(door->GetResult(), "win");
  for (int i = 0; i < 300 && handle.Get(); ++i) bench.Step();
  EXPECT_EQ(handle.Get(), nullptr);
  bench.Run(0.5);
  EXPECT_EQ(seal->GetParent(), home) << "back as it disappeared";
  EXPECT_EQ(GetCurrentGameProfile()->GetLocationRecord("mg_room").m_variables["cabinet_open"], "true");
  EXPECT_EQ(bench.LogCount("Minigame \"l2_4_minigames_door\" removed from GameObjectManager"), 1);
}

}  // namespace
