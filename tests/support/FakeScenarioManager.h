#pragma once
// A script runner that saves fixed bytes as its threads and loads by
// checking for them, noting where the stream stood when it was handed over.

#include <algorithm>
#include <cstdint>

#include "foundation/cStream.h"
#include "scenario/cScenarioManager.h"

namespace testsupport {

class FakeScenarioManager : public cScenarioManager {
 public:
  static constexpr uint8_t kThreadBytes[4] = {'T', 'H', 'R', 'D'};

  FakeScenarioManager() : cScenarioManager(nullptr) {}

  void SaveThreads(cStream& stream) override {
    handedAt = stream.GetPosition();
    stream.Write(kThreadBytes, sizeof kThreadBytes);
  }
  // True when the stream holds the fixed bytes at its position.
  bool LoadThreads(cStream& stream) override {
    handedAt = stream.GetPosition();
    uint8_t bytes[sizeof kThreadBytes] = {};
    return stream.Read(bytes, sizeof bytes) == sizeof bytes && std::equal(bytes, bytes + sizeof bytes, kThreadBytes);
  }

  // The stream's position when SaveThreads or LoadThreads was called.
  uint32_t handedAt = UINT32_MAX;
};

}  // namespace testsupport
