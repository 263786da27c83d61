#pragma once
// What the game profile keeps of the game cursor: the dotted paths of the
// scene objects it carries, a stored flag nothing but loading changes, and
// the hint counter (20 after a reset, 0 whenever a hint is given).

#include <cstdint>
#include <string>
#include <vector>

struct cCursorState {
  static constexpr uint32_t kHintCounterAfterReset = 20;

  std::vector<std::string> objectPaths;
  bool reservedFlag = false;
  uint32_t hintCounter = kHintCounterAfterReset;
};
