#pragma once
// A player's statistics: six event counters and the play time of the main
// game and of the bonus chapter, kept in the game profile, and the score
// built from them.

#include <vector>

class cStream;
class cStateReader;

class cStatsRecord {
 public:
  static constexpr int kCounterCount = 6;
  // Hints used; reset when a finished game starts its bonus chapter.
  static constexpr int kHintCounter = 4;
  // Play times under these (seconds) earn 500 points a minute.
  static constexpr double kSeBonusTime = 21600.0;
  static constexpr double kCeBonusTime = 5400.0;

  void ResetHintCounter() { m_counters[kHintCounter] = 0; }

  // 5000 points per won minigame, 1000 per morphing object found (counters
  // 0, 1 and 5 weigh 5000, 25000 and 50000), plus the time bonuses of the
  // finished chapters. Counters come from files: computed in 64 bits and
  // clamped to the int range.
  int ComputeScore(bool withSeBonus, bool withCeBonus) const;
  // With the bonus of each chapter the current profile has finished.
  int GetTotalScore() const;

  // u32 count, the counters as one raw block, then the two times.
  void Write(cStream& stream) const;
  // Any stored count: the counters are cut or padded with zeros to six.
  bool Read(cStateReader& reader);

  // Always kCounterCount entries.
  std::vector<int> m_counters = std::vector<int>(kCounterCount, 0);
  float m_seTime = 0.0f;
  float m_ceTime = 0.0f;
};
