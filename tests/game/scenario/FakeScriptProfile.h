#pragma once
// The player's profile as the script code sees it: location records with
// their variables, stored parent location, script streams and object-state
// log, in memory.

#include <map>
#include <string>
#include <vector>

#include "foundation/cMemoryStream.h"
#include "scenario/IScriptProfile.h"

namespace scripttest {

class FakeScriptProfile : public IScriptProfile {
 public:
  struct Command {
    int code = 0;
    std::string path, first, second;
    bool operator==(const Command& other) const {
      return code == other.code && path == other.path && first == other.first && second == other.second;
    }
  };
  struct Record {
    std::map<std::string, std::string> variables;
    std::string parent;
    cMemoryStream stateStream;
    cMemoryStream threadStream;
    std::vector<Command> commands;
  };

  FakeScriptProfile() { SetScriptProfile(this); }
  ~FakeScriptProfile() override { SetScriptProfile(nullptr); }

  bool HasLocation(const std::string& location) override { return records.count(location) != 0; }
  void CreateLocation(const std::string& location) override { records[location]; }
  std::string* FindVariable(const std::string& location, const std::string& name) override {
    auto it = records.find(location);
    return it == records.end() ? nullptr : &it->second.variables[name];
  }
  std::string& GetVariable(const std::string& location, const std::string& name) override {
    return records[location].variables[name];
  }
  bool GetParentLocation(const std::string& location, std::string& parent) override {
    auto it = records.find(location);
    if (it == records.end()) return false;
    parent = it->second.parent;
    return true;
  }
  cMemoryStream* GetScriptStream(const std::string& location, eScriptStream stream, bool create) override {
    auto it = records.find(location);
    if (it == records.end() && !create) return nullptr;
    Record& record = records[location];
    return stream == eScriptStream::State ? &record.stateStream : &record.threadStream;
  }
  void AddCommand(const std::string& location, int code, const std::string& path, const std::string& first,
                  const std::string& second) override {
    records[location].commands.push_back({code, path, first, second});
  }

  std::map<std::string, Record> records;
};

}  // namespace scripttest
