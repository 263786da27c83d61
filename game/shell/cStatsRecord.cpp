/*
 * Computes the score from the counters and play times, and stores or restores both. GetTotalScore
 * asks the current profile which chapters are finished and hands that to ComputeScore as its two
 * bonus flags; without a profile neither bonus counts. Write and Read share one layout, so they
 * must change together.
 */
#include "shell/cStatsRecord.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "foundation/StreamWriters.h"
#include "foundation/cStream.h"
#include "shell/cGameProfile.h"
#include "shell/cStateReader.h"

namespace {

// 500 points for every minute under the limit, fractions included, truncated.
double StatsTimeBonus(float time, double limit) {
  // Written as a negated comparison so that a NaN time, possible in a damaged file, also earns 0.
  if (!(time < limit)) return 0.0;
  // 90 seconds under the limit give 90 / 60 * 500 = 750 points.
  return std::trunc((limit - time) / 60.0 * 500.0);
}

}  // namespace

int cStatsRecord::ComputeScore(bool withSeBonus, bool withCeBonus) const {
  const auto c = [this](int index) { return static_cast<int64_t>(m_counters[index]); };
  // Counters 1, 1, 2, 3, 4, 1 give ((1 + 2 + 5 + 10) * 5 + 3) * 1000 = 93000; the hint counter at
  // index 4 has no part in it.
  double score = static_cast<double>(((c(0) + c(2) + 5 * c(1) + 10 * c(5)) * 5 + c(3)) * 1000);
  if (withSeBonus) score += StatsTimeBonus(m_seTime, kSeBonusTime);
  if (withCeBonus) score += StatsTimeBonus(m_ceTime, kCeBonusTime);
  // Clamped before the cast, because converting a double outside the int range is undefined.
  if (score >= double(INT_MAX)) return INT_MAX;
  if (score <= double(INT_MIN)) return INT_MIN;
  return static_cast<int>(score);
}

int cStatsRecord::GetTotalScore() const {
  cGameProfile* profile = GetCurrentGameProfile();
  return ComputeScore(profile && profile->IsGameFinished(), profile && profile->IsCeFinished());
}

void cStatsRecord::Write(cStream& stream) const {
  StreamWriteIntVector(stream, m_counters);
  stream.WriteUInt32(&m_seTime);
  stream.WriteUInt32(&m_ceTime);
}

bool cStatsRecord::Read(cStateReader& reader) {
  uint32_t count = 0;
  if (!reader.Count(count, 4)) return false;
  std::vector<int> counters(count);
  // Filled in a local vector, so a failed read keeps the old counters. Once they are moved in, a
  // shortfall in the times no longer undoes them.
  if (!reader.Bytes(counters.data(), count * 4u)) return false;
  counters.resize(kCounterCount, 0);
  m_counters = std::move(counters);
  return reader.F32(m_seTime) && reader.F32(m_ceTime);
}
