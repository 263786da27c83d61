#pragma once
// The demo study's first visit stands behind its title card and the
// heroine's first line until both are clicked away; tests that want the
// study itself click them away here.

#include <gtest/gtest.h>

#include "gamepanel/cGamePanel.h"
#include "gui/PhraseBubbleForm.h"
#include "gui/cDialogManager.h"
#include "gui/cDiary.h"
#include "gui/cHelpManager.h"
#include "location/cLocationForm.h"
#include "shell/GameMainForm.h"
#include "shell/cBuildInfo.h"
#include "shell/cGameProfile.h"
#include "support/cGameBench.h"

namespace testsupport {

inline void DismissDemoRoomIntro(cGameBench& bench) {
  bench.Run(0.5);
  bench.Click({512, 384});  // the card
  bench.Run(3.0);
  PhraseBubbleForm* bubble = GetGameMainForm() ? GetGameMainForm()->GetPhraseBubble() : nullptr;
  ASSERT_TRUE(bubble && bubble->IsOpen()) << "the first line";
  cGameObject* close = bubble->FindChildRecursive("close");
  ASSERT_NE(close, nullptr);
  bench.Click(bench.ScreenPointOf(close));
  bench.Run(1.5);
  EXPECT_FALSE(bubble->IsOpen());
}

// The study as the game mounts data/demo from source, with the real panel,
// dialog manager, diary and help: a game player's bench, entered and past its
// first-visit intro. Tests reset the screen creators in their TearDown.
inline sBenchOptions DemoStudyOptions(bool pixels = false) {
  sBenchOptions options;
  options.folder = MV_DEMO_SOURCE_DIR;
  options.profileCreator = &CreateGameProfile;
  options.pixels = pixels;
  options.movieWorker = false;
  return options;
}

inline void EnterDemoStudy(cGameBench& bench, cLocationForm*& room) {
  ASSERT_TRUE(bench.Start());
  GetBuildInfo()->SetSceneRect({-512, 384, 512, -384});
  InstallGamePanelCreator();
  InstallDialogManagerCreator();
  InstallDiaryCreator();
  InstallHelpManagerCreator();
  room = bench.EnterLocation("demo_room");
  ASSERT_NE(room, nullptr);
  DismissDemoRoomIntro(bench);
}

}  // namespace testsupport
