#pragma once
// The demo study's first visit stands behind its title card and the
// heroine's first line until both are clicked away; tests that want the
// study itself click them away here.

#include <gtest/gtest.h>

#include "gui/PhraseBubbleForm.h"
#include "shell/GameMainForm.h"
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

}  // namespace testsupport
