// Times the hint search on a generated game: 100 locations in a row, each
// with two close-ups and 40 commands in its state, an item chain across the
// locations (a box here needs the item a drawer in the next location's first
// close-up gives), every script entered, the search started at one end.
// Prints the median and slowest of FindNextAction, and the split between the
// hint trees, the rest of the graph building and Dijkstra.
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/game/hints/HintCommands.h"
#include "foundation/SingletoneBase.h"
#include "hints/cGameHintManager.h"
#include "hints/cHintGraph.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"

namespace {

constexpr int kBenchLocations = 100;
constexpr int kBenchCommands = 40;
constexpr int kBenchRuns = 101;

std::string BenchLocation(int index) { return "loc" + std::to_string(index); }

// Clicks that hide their reaction, animations and plain commands, as the
// bulk of a real state.
void AppendBenchFiller(std::string& xml, const std::string& prefix, int count) {
  for (int index = 0; index < count; ++index) {
    const std::string object = prefix + "_obj" + std::to_string(index);
    switch (index % 3) {
      case 0:
        xml += "<test_hclick object=\"" + object + "\"><hint><item name=\"disable\"/><test_node type=\"8\" name=\"" +
               object + "\"/></hint></test_hclick>";
        break;
      case 1:
        xml += "<test_node type=\"8\" name=\"" + object + "\"><test_node type=\"10\"/></test_node>";
        break;
      default:
        xml += "<test_node type=\"-1\"><test_node type=\"9\" name=\"" + object + "\"/></test_node>";
        break;
    }
  }
}

std::string BenchLocationScript(int index) {
  const std::string name = BenchLocation(index);
  std::string xml = "<script><state name=\"main\">";
  int commands = 0;
  for (int next : {index + 1, index - 1}) {
    if (next < 0 || next >= kBenchLocations) continue;
    xml += "<test_hclick object=\"door_" + BenchLocation(next) + "\"><test_node type=\"5\" item=\"" +
           BenchLocation(next) + "\"/></test_hclick>";
    ++commands;
  }
  for (int closeUp = 0; closeUp < 2; ++closeUp) {
    xml += "<test_hclick object=\"lens" + std::to_string(closeUp) + "\"><test_node type=\"2\" name=\"" + name +
           "_cu" + std::to_string(closeUp) + "\"/></test_hclick>";
    ++commands;
  }
  xml += "<test_hclick object=\"box\" item=\"item" + std::to_string(index) + "\"><test_node type=\"10\"/></test_hclick>";
  AppendBenchFiller(xml, name, kBenchCommands - commands - 1);
  return xml + "</state></script>";
}

// The first close-up gives the item the previous location's box needs.
std::string BenchCloseUpScript(int index, int closeUp) {
  std::string xml = "<script><state name=\"main\">";
  int commands = 0;
  if (closeUp == 0 && index > 0) {
    xml += "<test_hclick object=\"drawer\"><test_node type=\"7\" name=\"item" + std::to_string(index - 1) +
           "\"/></test_hclick>";
    ++commands;
  }
  AppendBenchFiller(xml, BenchLocation(index) + "_cu" + std::to_string(closeUp), kBenchCommands - commands);
  return xml + "</state></script>";
}

// Packs hold compiled XML only: the generated text goes through a
// temporary folder, removed again once the scripts are parsed.
std::vector<std::string> MountBenchScripts() {
  char folder[] = "/tmp/bench_hint_searchXXXXXX";
  if (!mkdtemp(folder)) return {};
  std::vector<std::string> names;
  auto write = [&](const std::string& name, const std::string& xml) {
    names.push_back(name);
    std::ofstream(std::string(folder) + "/" + name + ".xml") << xml;
  };
  for (int index = 0; index < kBenchLocations; ++index) {
    write(BenchLocation(index), BenchLocationScript(index));
    for (int closeUp = 0; closeUp < 2; ++closeUp)
      write(BenchLocation(index) + "_cu" + std::to_string(closeUp), BenchCloseUpScript(index, closeUp));
  }
  GetResourceManager()->AddFile(folder);
  bool loaded = true;
  for (const std::string& name : names) {
    loaded = GetScenarioScriptStorage()->GetScript(name) && loaded;
    std::remove((std::string(folder) + "/" + name + ".xml").c_str());
  }
  rmdir(folder);
  return loaded ? names : std::vector<std::string>();
}

double BenchMs(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The thread's own time: on a shared machine the wall clock also counts the
// time other processes held the core.
double BenchCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double BenchMedian(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  hinttest::RegisterHintCommands();
  const std::vector<std::string> names = MountBenchScripts();
  if (names.empty()) {
    std::printf("the generated scripts did not load\n");
    return 1;
  }
  std::vector<cScenarioScript*> scripts;
  for (const std::string& name : names) {
    cScenarioScript* script = GetScenarioScriptStorage()->GetScript(name);
    script->SetLoaded(true);
    script->RestartTo("main");
    scripts.push_back(script);
  }
  {
    cLocationForm form(BenchLocation(0), nullptr);
    cGameHintManager manager(&form);
    std::vector<double> search, searchCpu, trees, graphs, dijkstra;
    size_t vertices = 0, edges = 0;
    cHintAction answer;
    for (int run = 0; run < kBenchRuns; ++run) {
      auto start = std::chrono::steady_clock::now();
      const double cpuStart = BenchCpuMs();
      std::vector<cHintAction> actions;
      if (!manager.FindNextAction(actions, false)) return 1;
      searchCpu.push_back(BenchCpuMs() - cpuStart);
      search.push_back(BenchMs(start));
      answer = actions.front();

      start = std::chrono::steady_clock::now();
      for (cScenarioScript* script : scripts) {
        cHintNode root;
        script->GetCurrentState()->BuildHints(root);
      }
      trees.push_back(BenchMs(start));
      cHintGraph graph;
      start = std::chrono::steady_clock::now();
      const int from = manager.BuildGraph(graph);
      graphs.push_back(BenchMs(start));
      start = std::chrono::steady_clock::now();
      std::vector<int> distances, predecessors;
      graph.ShortestPaths(from, distances, predecessors);
      dijkstra.push_back(BenchMs(start));
      vertices = graph.GetVertexCount();
      edges = graph.GetEdges().size();
    }
    std::printf("graph: %zu vertices, %zu edges, %zu scripts; answer %s on \"%s\" with \"%s\"\n", vertices, edges,
                scripts.size(), GetHintTypeName(answer.type), answer.object.c_str(), answer.item.c_str());
    std::printf("FindNextAction: median %.3f ms, slowest %.3f ms (budget: median 4 ms, slowest 8 ms)\n",
                BenchMedian(search), *std::max_element(search.begin(), search.end()));
    std::printf("  in thread CPU time: median %.3f ms, slowest %.3f ms\n", BenchMedian(searchCpu),
                *std::max_element(searchCpu.begin(), searchCpu.end()));
    const double treeMs = BenchMedian(trees);
    std::printf("split (medians): trees %.3f ms, graph without trees %.3f ms, Dijkstra %.3f ms\n", treeMs,
                BenchMedian(graphs) - treeMs, BenchMedian(dijkstra));
  }
  SingletoneBase::DestroyAll();
  return 0;
}
