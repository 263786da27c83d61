#pragma once
// The click-sequence minigames (caskets, rotating disks, switches and wires,
// differences) on the bench: the arrangement tests' frame with a player
// (so that a counted win shows), the state text waited for and the cursor.

#include <string>

#include "MinigameArrangeTestSupport.h"
#include "scene/cCursorSystem.h"

namespace minigametest {

template <class T>
class cSequenceMinigameTest : public cArrangeMinigameTest<T> {
 protected:
  using Base = cArrangeMinigameTest<T>;
  using Base::Base;
  using Base::bench;
  using Base::game;

  void SetUp() override {
    ASSERT_TRUE(bench.Start());
    ASSERT_NO_FATAL_FAILURE(Base::CreatePlayer());
    game = StartWorkingMinigame<T>(bench, T::kId, T::kId);
    ASSERT_NE(game, nullptr);
  }
  // Steps until the minigame's state text holds `part`; true when it does
  // (at most `seconds`).
  bool RunUntil(const std::string& part, double seconds = 5.0) {
    for (int i = 0; i < int(seconds * 60.0) && !Has(part); ++i) bench.Step();
    return Has(part);
  }
  bool Has(const std::string& part) const { return Base::State().find(part) != std::string::npos; }
  static std::string Cursor() { return GetCursorSystem()->GetRequestedCursor(); }
};

}  // namespace minigametest
