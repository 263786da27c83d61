#pragma once
// A player's statistics: six event counters and the play time of the main
// game and of the bonus chapter, kept in the game profile.

#include <vector>

class cStatsRecord {
 public:
  static constexpr int kCounterCount = 6;
  // Hints used; reset when a finished game starts its bonus chapter.
  static constexpr int kHintCounter = 4;

  void ResetHintCounter() { m_counters[kHintCounter] = 0; }

  // Always kCounterCount entries.
  std::vector<int> m_counters = std::vector<int>(kCounterCount, 0);
  float m_seTime = 0.0f;
  float m_ceTime = 0.0f;
};
