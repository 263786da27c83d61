#pragma once
// A player profile for tests: saves a little text of its own as its game data
// and records what the profile manager does with it.

#include <string>

#include "foundation/StreamStrings.h"
#include "frontend/cProfile.h"

namespace testsupport {

class TestProfile : public cProfile {
 public:
  void SaveData(cStream& stream) override { StreamWriteString(stream, data); }
  bool LoadData(cStream& stream, int dataVersion) override {
    loadedVersion = dataVersion;
    return StreamReadString(stream, data);
  }
  void OnSettingsApplied() override { ++applied; }
  void OnClosed() override { ++closed; }
  void OnNotify(void* object) override { notified = object; }

  std::string data = "test";
  int loadedVersion = -2;  // the data version of the last load; -2 before one
  int applied = 0;
  int closed = 0;
  void* notified = nullptr;
};

}  // namespace testsupport
