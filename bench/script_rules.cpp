// Steps two locations side by side for 600 frames of 1/60 s: one whose
// "startup" holds 500 rules of the flow, variable, visibility and animation
// commands (a "compare_variable", "switch_variable", "isvisible" or
// "thread" gate over the other commands), the other 500 bare "event" rules.
// No rule fires, so each frame's new thread tries every rule of both. Prints
// the mean milliseconds a frame of each and their ratio (the median of five
// runs).
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cScenarioScript.h"

namespace {

constexpr int kRuleCount = 500;
constexpr int kRuleFrames = 600;
constexpr int kRuleRuns = 5;
constexpr float kRuleFrame = 1.0f / 60.0f;

// Hashed records: the profile's own lookups are not what is measured.
class cRulesBenchProfile : public IScriptProfile {
 public:
  struct Record {
    std::unordered_map<std::string, std::string> variables;
    std::unordered_set<std::string> events;
    float time = 0;
  };

  bool HasLocation(const std::string& location) override { return m_records.count(location) != 0; }
  void CreateLocation(const std::string& location) override { RecordOf(location); }
  uint64_t GetRecordsRevision() override { return m_revision; }
  bool KeepsVariables() override { return true; }
  std::string* FindVariable(const std::string& location, const std::string& name) override {
    auto it = m_records.find(location);
    return it == m_records.end() ? nullptr : &it->second.variables[name];
  }
  std::string& GetVariable(const std::string& location, const std::string& name) override {
    return RecordOf(location).variables[name];
  }
  bool GetParentLocation(const std::string&, std::string&) override { return false; }
  cMemoryStream* GetScriptStream(const std::string&, eScriptStream, bool) override { return nullptr; }
  void AddCommand(const std::string&, int, const std::string&, const std::string&, const std::string&) override {}
  bool GetLastVisibility(const std::string&, const std::string&) override { return false; }
  bool GetLastClickEnable(const std::string&, const std::string&) override { return false; }
  void AddEvent(const std::string& location, const std::string& event) override {
    RecordOf(location).events.insert(event);
  }
  bool HasEvent(const std::string& location, const std::string& event) override {
    auto it = m_records.find(location);
    return it != m_records.end() && it->second.events.count(event) != 0;
  }
  void RemoveEvent(const std::string& location, const std::string& event) override {
    RecordOf(location).events.erase(event);
  }
  float GetRunningTime(const std::string& location) override { return RecordOf(location).time; }
  void AddRunningTime(const std::string& location, float seconds) override { RecordOf(location).time += seconds; }

 private:
  Record& RecordOf(const std::string& location) {
    auto [it, created] = m_records.try_emplace(location);
    if (created) m_revision = NewScriptRecordsRevision();
    return it->second;
  }

  std::unordered_map<std::string, Record> m_records;
  uint64_t m_revision = NewScriptRecordsRevision();
};

// Gates of every kind over actions of every kind; in the steady state no
// gate opens, so each frame's new thread tries all 500 rules.
std::string CommandRule(int rule) {
  std::string n = std::to_string(rule);
  std::string action = "<set_variables><item name=\"g" + n + "\" arg=\"2\"/><show><item name=\"c_lever" + n +
                       "\"/><animation><item name=\"start\" arg=\"open\" object=\"door" + n +
                       "\"/><delay><item name=\"#wait\"/></delay></animation></show></set_variables>";
  switch (rule % 4) {
    case 0:
      return "<compare_variable><item name=\"#g" + n + " == 1\"/><thread result=\"true\">" + action +
             "</thread></compare_variable>\n";
    case 1:
      return "<switch_variable><item name=\"#s" + n + "\"/><call result=\"go\"><item name=\"startup\"/>" + action +
             "</call></switch_variable>\n";
    case 2:
      return "<isvisible><item name=\"lamp" + n + "\"/><hide result=\"true\"><item name=\"lamp" + n + "\"/>" + action +
             "</hide></isvisible>\n";
    default:
      return "<thread><item name=\"is_working\" arg=\"t" + n + "\"/><enable result=\"true\">" + action +
             "</enable></thread>\n";
  }
}

std::string RulesScript(bool commands) {
  std::string xml = "<script>\n<state name=\"startup\">\n";
  for (int rule = 0; rule < kRuleCount; ++rule)
    xml += commands ? CommandRule(rule) : "<event name=\"e" + std::to_string(rule) + "\"/>\n";
  return xml + "</state>\n</script>\n";
}

double RuleBenchSeconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  char folder[] = "/tmp/bench_script_rulesXXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string folderPath = folder;
  std::ofstream(folderPath + "/rules_commands.xml") << RulesScript(true);
  std::ofstream(folderPath + "/rules_events.xml") << RulesScript(false);
  GetResourceManager()->AddFile(folderPath);
  cRulesBenchProfile profile;
  SetScriptProfile(&profile);
  profile.GetVariable("rules_commands", "wait") = "1000";
  profile.AddCommand("rules_commands", rcVisible, "lamp0", "false", "");
  profile.CreateLocation("rules_events");

  {
    cLocationForm commands("rules_commands", nullptr);
    cLocationForm events("rules_events", nullptr);
    for (cLocationForm* form : {&commands, &events}) {
      form->SelectState(gfsWorking);
      if (!form->GetLogic().LoadScript()) return 1;
      form->GetLogic().GetScenario().GetScript()->RestartTo("startup");
    }
    // Five runs of 600 frames; the median run is printed, since the machine
    // is shared and a frame of bare rules is a few microseconds.
    std::vector<std::pair<double, double>> runs;
    for (int run = 0; run < kRuleRuns; ++run) {
      double commandSeconds = 0, eventSeconds = 0;
      for (int frame = 0; frame < kRuleFrames; ++frame) {
        auto start = std::chrono::steady_clock::now();
        commands.Update(kRuleFrame);
        auto middle = std::chrono::steady_clock::now();
        events.Update(kRuleFrame);
        auto end = std::chrono::steady_clock::now();
        commandSeconds += RuleBenchSeconds(middle - start);
        eventSeconds += RuleBenchSeconds(end - middle);
      }
      runs.emplace_back(commandSeconds / kRuleFrames * 1e3, eventSeconds / kRuleFrames * 1e3);
    }
    std::sort(runs.begin(), runs.end(),
              [](const auto& a, const auto& b) { return a.first / a.second < b.first / b.second; });
    const auto& [commandMs, eventMs] = runs[kRuleRuns / 2];
    std::printf("command rules: %.3f ms a frame (budget 0.5 ms)\n", commandMs);
    std::printf("bare event rules: %.3f ms a frame\n", eventMs);
    std::printf("ratio: %.2f (budget 3)\n", eventMs > 0 ? commandMs / eventMs : 0.0);
  }
  SetScriptProfile(nullptr);
  SingletoneBase::DestroyAll();
  std::remove((folderPath + "/rules_commands.xml").c_str());
  std::remove((folderPath + "/rules_events.xml").c_str());
  rmdir(folder);
  return 0;
}
