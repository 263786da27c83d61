/*
 * Keeps script state in maps keyed by location name and installs itself as the profile that script
 * code reaches through SetScriptProfile. A logged command goes two ways: into the location's log
 * and, when a form of that name is attached, into that form's LocationFormProfile. Attaching
 * replays the log, so a form built after the commands were logged still receives them in order.
 * Records outlive the forms, which lets a test drop a form and rebuild it from what was saved.
 * Detach a form before destroying it, since its entry here was given the form's address.
 */
#pragma once
// The player's profile as the script code sees it: location records with
// their variables, stored parent location, script streams, object-state log,
// pending events and running time, in memory. Commands logged for a location
// whose form is live apply to it at once through the game's own record.

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/StringUtils.h"
#include "foundation/cMemoryStream.h"
#include "location/cLocationForm.h"
#include "scenario/IScriptProfile.h"
#include "shell/LocationFormProfile.h"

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
    std::set<std::string> events;
    float time = 0;
  };

  // Only one instance should exist at a time: the destructor clears the registration instead of
  // restoring an earlier profile.
  FakeScriptProfile() { SetScriptProfile(this); }
  ~FakeScriptProfile() override { SetScriptProfile(nullptr); }

  bool HasLocation(const std::string& location) override { return records.count(location) != 0; }
  // Indexing creates an empty record for a new name and leaves an existing one untouched.
  void CreateLocation(const std::string& location) override { records[location]; }
  // Tests fill `records` directly: the revision follows the names it holds.
  uint64_t GetRecordsRevision() override {
    auto sameName = [](const auto& record, const std::string& name) { return record.first == name; };
    // The four-iterator form also compares lengths, so added, removed and renamed records are
    // noticed. With names {a} remembered and {a, b} present the ranges differ and a new revision
    // is drawn; a change inside a record leaves the revision alone.
    if (!std::equal(records.begin(), records.end(), recordNames.begin(), recordNames.end(), sameName)) {
      recordNames.clear();
      for (const auto& [name, record] : records) recordNames.push_back(name);
      revision = NewScriptRecordsRevision();
    }
    return revision;
  }
  // Null means an unknown location. For a known one a missing variable is created empty, so the
  // caller gets a place to write to.
  std::string* FindVariable(const std::string& location, const std::string& name) override {
    auto it = records.find(location);
    return it == records.end() ? nullptr : &it->second.variables[name];
  }
  // Unlike FindVariable, this creates the location as well, which also changes the next records
  // revision.
  std::string& GetVariable(const std::string& location, const std::string& name) override {
    return records[location].variables[name];
  }
  bool GetParentLocation(const std::string& location, std::string& parent) override {
    // For an unknown location `parent` keeps the caller's value.
    auto it = records.find(location);
    if (it == records.end()) return false;
    parent = it->second.parent;
    return true;
  }
  cMemoryStream* GetScriptStream(const std::string& location, eScriptStream stream, bool create) override {
    auto it = records.find(location);
    if (it == records.end() && !create) return nullptr;
    // Indexing can add a record only when `create` is true; otherwise the check above has proved
    // that it exists.
    Record& record = records[location];
    return stream == eScriptStream::State ? &record.stateStream : &record.threadStream;
  }
  void AddCommand(const std::string& location, int code, const std::string& path, const std::string& first,
                  const std::string& second) override {
    // The log grows whether or not a form is live, and repeated commands are kept, so a replay
    // sees the full sequence.
    records[location].commands.push_back({code, path, first, second});
    ApplyLive(location, code, path, first, second);
  }
  bool GetLastVisibility(const std::string& location, const std::string& path) override {
    return LastFlag(location, rcVisible, path);
  }
  bool GetLastClickEnable(const std::string& location, const std::string& path) override {
    return LastFlag(location, rcClickEnable, path);
  }
  void AddEvent(const std::string& location, const std::string& event) override {
    auto it = records.find(location);
    // A set holds the pending names, so raising one twice before it is removed leaves a single
    // entry. Without a record the event is dropped.
    if (it != records.end()) it->second.events.insert(event);
  }
  bool HasEvent(const std::string& location, const std::string& event) override {
    auto it = records.find(location);
    return it != records.end() && it->second.events.count(event) != 0;
  }
  void RemoveEvent(const std::string& location, const std::string& event) override {
    auto it = records.find(location);
    if (it != records.end()) it->second.events.erase(event);
  }
  float GetRunningTime(const std::string& location) override {
    auto it = records.find(location);
    return it == records.end() ? 0.0f : it->second.time;
  }
  void AddRunningTime(const std::string& location, float seconds) override {
    auto it = records.find(location);
    if (it != records.end()) it->second.time += seconds;
  }

  // The form goes live: the log is replayed on it and later commands apply.
  void Attach(cLocationForm& form) {
    // The entry must exist before the loop, because ApplyLive looks the form up by name and
    // returns without applying when it finds none.
    liveForms[form.GetName()].SetForm(&form, form.GetSceneRoot());
    for (const Command& command : records[form.GetName()].commands)
      ApplyLive(form.GetName(), command.code, command.path, command.first, command.second);
  }
  // Drops only the applying side; the log, variables and streams stay for a later Attach.
  void Detach(const cLocationForm& form) { liveForms.erase(form.GetName()); }

  std::map<std::string, Record> records;
  // The records of the live forms, used only to apply.
  std::map<std::string, LocationFormProfile> liveForms;

 private:
  std::vector<std::string> recordNames;
  uint64_t revision = NewScriptRecordsRevision();

  void ApplyLive(const std::string& location, int code, const std::string& path, const std::string& first,
                 const std::string& second) {
    auto live = liveForms.find(location);
    if (live == liveForms.end()) return;
    cLocationCommand command;
    command.type = code;
    command.path = path;
    if (!first.empty()) command.args.push_back(first);
    // Arguments are positional, so an empty first one also suppresses the second: ("", "5") gives
    // no arguments rather than "5" in the first place.
    if (!first.empty() && !second.empty()) command.args.push_back(second);
    live->second.Apply(command);
  }
  bool LastFlag(const std::string& location, int code, const std::string& path) {
    auto it = records.find(location);
    if (it == records.end()) return false;
    // Searches from the newest entry back, so "true" followed by "false" for one path reads as
    // false. A path without a matching entry reads as false too.
    for (auto command = it->second.commands.rbegin(); command != it->second.commands.rend(); ++command)
      if (command->code == code && command->path == path) return ParseBoolValue(command->first);
    return false;
  }
};

}  // namespace scripttest
