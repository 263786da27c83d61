#pragma once
// Data shared by all players, for tests: a little text of its own, and every
// create, rename and delete the profile manager reports, in order.

#include <string>
#include <vector>

#include "foundation/StreamStrings.h"
#include "frontend/cSharedProfileData.h"

namespace testsupport {

class RecordingSharedData : public cSharedProfileData {
 public:
  void SaveData(cStream& stream) override { StreamWriteString(stream, data); }
  bool LoadData(cStream& stream, int dataVersion) override {
    loadedVersion = dataVersion;
    return StreamReadString(stream, data);
  }
  void OnProfileCreated(const std::u16string& name) override { calls.push_back(u"created " + name); }
  void OnProfileRenamed(const std::u16string& from, const std::u16string& to) override {
    calls.push_back(u"renamed " + from + u" " + to);
  }
  void OnProfileDeleted(const std::u16string& name) override { calls.push_back(u"deleted " + name); }

  std::string data = "hs";
  int loadedVersion = -2;  // -1 for a legacy list
  std::vector<std::u16string> calls;
};

}  // namespace testsupport
