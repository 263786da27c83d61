// Times one scenario-manager update on a generated script of 5 000 commands:
// 1 000 threads wait in five states of 200 waiting rules each, while the
// current state holds 200 rules that never fire (each with 19 commands below
// it). Also counts the allocations of one thread step on a waiting command,
// which include the per-step "global.sys_force_exit" write.
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <new>
#include <string>

#include "foundation/SingletoneBase.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/IScriptProfile.h"
#include "scenario/cCommandFactory.h"
#include "scenario/cScenarioScript.h"

namespace {

// Counts the calls of the operator new below. It is initialised at compile time, so allocations
// made by static constructors before main find it ready.
std::atomic<long> g_benchAllocations{0};

// Reports Running on every update and so never finishes, which keeps a thread that reaches it
// waiting for the whole run.
class cBenchWaitCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Running; }
  std::string GetName() const override { return "bench_wait"; }
};

class cBenchNeverCmd : public cCommand {
 public:
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::NotTriggered; }
  std::string GetName() const override { return "bench_never"; }
};

// Stores variables only; events, running time, visibility and script streams are stubs that keep
// nothing and answer false, zero or null.
class cBenchProfile : public IScriptProfile {
 public:
  bool HasLocation(const std::string& location) override { return m_variables.count(location) != 0; }
  void CreateLocation(const std::string& location) override { m_variables[location]; }
  std::string* FindVariable(const std::string& location, const std::string& name) override {
    auto it = m_variables.find(location);
    // Null means an unknown location only: for a known one, a missing name is created as an empty
    // string. A std::map does not move its elements, so the pointer stays valid while other
    // variables are added.
    return it == m_variables.end() ? nullptr : &it->second[name];
  }
  std::string& GetVariable(const std::string& location, const std::string& name) override {
    return m_variables[location][name];
  }
  bool GetParentLocation(const std::string&, std::string&) override { return false; }
  cMemoryStream* GetScriptStream(const std::string&, eScriptStream, bool) override { return nullptr; }
  void AddCommand(const std::string&, int, const std::string&, const std::string&, const std::string&) override {}
  bool GetLastVisibility(const std::string&, const std::string&) override { return false; }
  bool GetLastClickEnable(const std::string&, const std::string&) override { return false; }
  void AddEvent(const std::string&, const std::string&) override {}
  bool HasEvent(const std::string&, const std::string&) override { return false; }
  void RemoveEvent(const std::string&, const std::string&) override {}
  float GetRunningTime(const std::string&) override { return 0.0f; }
  void AddRunningTime(const std::string&, float) override {}

 private:
  std::map<std::string, std::map<std::string, std::string>> m_variables;
};

// Builds the 5000 commands: "startup" has 200 rules of one parent and 19 children, 4000 in all,
// and the states w0 to w4 hold 200 single waiting commands each, another 1000.
std::string GenerateBenchScript() {
  std::string xml = "<script>\n<state name=\"startup\">\n";
  for (int rule = 0; rule < 200; ++rule) {
    xml += "<bench_never>";
    for (int child = 0; child < 19; ++child) xml += "<bench_never/>";
    xml += "</bench_never>\n";
  }
  xml += "</state>\n";
  for (int state = 0; state < 5; ++state) {
    xml += "<state name=\"w" + std::to_string(state) + "\">";
    for (int rule = 0; rule < 200; ++rule) xml += "<bench_wait/>";
    xml += "</state>\n";
  }
  return xml + "</script>\n";
}

double BenchSeconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

// Replaces the global allocator for the whole program, so library allocations count too, as do
// those of the default new[], which calls this. A size of 0 is raised to 1 because malloc(0) may
// return null, which would be taken for a failure here.
void* operator new(size_t size) {
  ++g_benchAllocations;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
// Memory from the operator new above comes from malloc, so both forms of delete have to hand it to
// free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }

int main() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array, and the
  // path is built only after the call.
  char folder[] = "/tmp/bench_script_threadsXXXXXX";
  if (!mkdtemp(folder)) return 1;
  const std::string path = std::string(folder) + "/bench_script.xml";
  std::ofstream(path) << GenerateBenchScript();
  GetResourceManager()->AddFile(folder);
  // The names must match the tags that GenerateBenchScript writes, and are registered before
  // LoadScript reads them.
  GetCommandFactory()->Register("bench_wait", &NewCommand<cBenchWaitCmd>);
  GetCommandFactory()->Register("bench_never", &NewCommand<cBenchNeverCmd>);
  cBenchProfile profile;
  SetScriptProfile(&profile);

  {
    // The form lives in this block so that it is gone before the profile is detached and the
    // singletons are destroyed.
    cLocationForm form("bench_script", nullptr);
    form.SelectState(gfsWorking);
    cScenarioManager& scenario = form.GetLogic().GetScenario();
    if (!form.GetLogic().LoadScript()) return 1;
    for (int state = 0; state < 5; ++state) {
      scenario.GetScript()->RestartTo("w" + std::to_string(state));
      // Each state gets as many updates as it has rules, 200, which over five states makes the
      // 1000 waiting threads; the count printed below shows whether they are there.
      for (int rule = 0; rule < 200; ++rule) scenario.Update();
    }
    // Switched only once the threads have piled up, so that a measured update deals with both the
    // waiting threads and the rules that never fire.
    scenario.SetState("startup");
    std::printf("threads waiting: %zu\n", scenario.GetThreads().size());

    constexpr int kBenchFrames = 200;
    double worst = 0, total = 0;
    for (int frame = 0; frame < kBenchFrames; ++frame) {
      auto start = std::chrono::steady_clock::now();
      scenario.Update();
      double seconds = BenchSeconds(std::chrono::steady_clock::now() - start);
      total += seconds;
      if (seconds > worst) worst = seconds;
    }
    std::printf("update: mean %.3f ms, worst %.3f ms (budget 1.0 ms)\n", total / kBenchFrames * 1e3, worst * 1e3);

    // Takes the command in the last frame of the first thread; front() needs at least one thread
    // to be left.
    cCommand* waiting = scenario.GetThreads().front().m_frames.back().command;
    long before = g_benchAllocations.load();
    // Run directly, without the manager's update around it, so the difference of the counter
    // covers this single step.
    waiting->RunFromThread();
    std::printf("allocations in one waiting step: %ld\n", g_benchAllocations.load() - before);
  }
  // The profile is a local of main, so the global pointer to it is cleared before it goes out of
  // scope.
  SetScriptProfile(nullptr);
  SingletoneBase::DestroyAll();
  std::remove(path.c_str());
  // rmdir removes only an empty folder, so the script file has to go first.
  rmdir(folder);
  return 0;
}
