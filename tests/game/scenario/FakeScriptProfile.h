#pragma once
// The player's profile as the script code sees it: location records with
// their variables and stored parent location, in memory.

#include <map>
#include <string>

#include "scenario/IScriptProfile.h"

namespace scripttest {

class FakeScriptProfile : public IScriptProfile {
 public:
  struct Record {
    std::map<std::string, std::string> variables;
    std::string parent;
  };

  FakeScriptProfile() { SetScriptProfile(this); }
  ~FakeScriptProfile() override { SetScriptProfile(nullptr); }

  bool HasLocation(const std::string& location) override { return records.count(location) != 0; }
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

  std::map<std::string, Record> records;
};

}  // namespace scripttest
