// A million variable look-ups of the game profile (GetVariable and
// FindVariable, with and without a scope) on 100 records of 50 variables,
// against the same look-ups by full key on one std::map in the same run. The
// figure is the profile's rate over the baseline's (1.0: as fast).
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "shell/cGameProfile.h"

namespace {

constexpr int kRecords = 100;
constexpr int kVariables = 50;
constexpr int kCalls = 1000000;
constexpr int kRounds = 5;
// The unscoped texts name variables of this record.
constexpr int kCurrentRecord = 42;

struct sLookUp {
  std::string text;     // as the game writes it: scoped, or a bare name
  std::string fullKey;  // "record.name", the baseline's key
};

std::string RecordName(int i) { return "location_" + std::to_string(i); }
std::string VariableName(int i) { return "var_" + std::to_string(i); }

// A fixed mix: each call picks a record and a variable by a small LCG; every
// other text is unscoped (in the current record).
std::vector<sLookUp> MakeLookUps() {
  std::vector<sLookUp> lookUps;
  uint32_t state = 12345;
  for (int i = 0; i < kCalls; ++i) {
    state = state * 1664525u + 1013904223u;
    const int variable = static_cast<int>((state >> 8) % kVariables);
    const bool scoped = (i & 1) == 0;
    const int record = scoped ? static_cast<int>((state >> 20) % kRecords) : kCurrentRecord;
    const std::string full = RecordName(record) + "." + VariableName(variable);
    lookUps.push_back({scoped ? full : VariableName(variable), full});
  }
  return lookUps;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Half the calls get a reference, half find a copy; the sum keeps them.
size_t ProfileRound(cGameProfile& profile, const std::vector<sLookUp>& lookUps) {
  size_t sum = 0;
  for (size_t i = 0; i < lookUps.size(); ++i)
    sum += (i & 2) ? profile.GetVariable(lookUps[i].text).size() : profile.FindVariable(lookUps[i].text).size();
  return sum;
}

size_t BaselineRound(std::map<std::string, std::string>& map, const std::vector<sLookUp>& lookUps) {
  size_t sum = 0;
  for (size_t i = 0; i < lookUps.size(); ++i) {
    if (i & 2) {
      sum += map[lookUps[i].fullKey].size();
    } else {
      auto it = map.find(lookUps[i].fullKey);
      const std::string value = it == map.end() ? std::string() : it->second;
      sum += value.size();
    }
  }
  return sum;
}

}  // namespace

int main() {
  std::map<std::string, std::string> baseline;
  size_t checksum = 0;
  double profileTime = 0, baselineTime = 0;
  {
    cGameProfile profile;
    for (int r = 0; r < kRecords; ++r)
      for (int v = 0; v < kVariables; ++v) {
        const std::string key = RecordName(r) + "." + VariableName(v);
        profile.GetVariable(key) = "value";
        baseline[key] = "value";
      }
    profile.SetCurrentLocation(RecordName(kCurrentRecord));
    const std::vector<sLookUp> lookUps = MakeLookUps();

    // The two sides take turns, so a busy machine slows both alike.
    for (int round = 0; round < kRounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      checksum += ProfileRound(profile, lookUps);
      profileTime += Seconds(start);
      start = std::chrono::steady_clock::now();
      checksum -= BaselineRound(baseline, lookUps);
      baselineTime += Seconds(start);
    }
  }
  if (checksum != 0) {
    std::printf("profile_variables: the two sides read different values\n");
    return 1;
  }
  const double profileRate = kRounds * kCalls / profileTime;
  const double baselineRate = kRounds * kCalls / baselineTime;
  std::printf("profile_variables: %d rounds of %d look-ups on %d records x %d variables\n", kRounds, kCalls, kRecords,
              kVariables);
  std::printf("profile_variables: profile %.1f M/s, std::map of full keys %.1f M/s\n", profileRate / 1e6,
              baselineRate / 1e6);
  std::printf("profile_variables: figure %.2f (at least 0.5 wanted)\n", profileRate / baselineRate);
  SingletoneBase::DestroyAll();
  return 0;
}
