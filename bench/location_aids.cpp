// Times the location logic's per-frame aids on a generated state of 200
// commands (clicks that open close-ups, act, pick up, leave or are disabled,
// with animations and plain nodes between them) over a location holding an
// object for every name: each frame rebuilds the hint tree, chooses the
// cursor for a hovered object and collects the stars. The star model is
// absent, so the stars' cost is the tree walks and the object lookups.
// Prints the median and slowest frame; the budget is 0.2 ms.
// Build with -DBUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/game/hints/HintCommands.h"
#include "foundation/SingletoneBase.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/cCommand.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scenario/cStateDeclarationCmd.h"

namespace {

constexpr int kAidsCommands = 200;
constexpr int kAidsFrames = 1001;
constexpr const char* kAidsLocation = "aids_bench";

std::string AidsObject(int index) { return "obj" + std::to_string(index); }

std::string AidsScript() {
  static const char* const reactions[] = {
      "<test_node type=\"2\" name=\"cu\"/>", "<test_node type=\"10\"/>", "<test_node type=\"6\"/>",
      "<test_node type=\"5\" item=\"next\"/>", "<test_node type=\"14\"/>"};
  std::string xml = "<script><state name=\"main\">";
  for (int index = 0; index < kAidsCommands; ++index) {
    const std::string object = AidsObject(index);
    if (index % 4 == 3)
      xml += "<test_node type=\"8\" name=\"" + object + "\"><test_node type=\"9\"/></test_node>";
    else
      xml += "<test_hclick object=\"" + object + "\">" + reactions[index % 5] + "</test_hclick>";
  }
  return xml + "</state></script>";
}

bool MountAidsScript() {
  char folder[] = "/tmp/bench_location_aidsXXXXXX";
  if (!mkdtemp(folder)) return false;
  const std::string path = std::string(folder) + "/" + kAidsLocation + ".xml";
  std::ofstream(path) << AidsScript();
  GetResourceManager()->AddFile(folder);
  const bool loaded = GetScenarioScriptStorage()->GetScript(kAidsLocation) != nullptr;
  std::remove(path.c_str());
  rmdir(folder);
  return loaded;
}

}  // namespace

int main() {
  hinttest::RegisterHintCommands();
  if (!MountAidsScript()) {
    std::printf("the generated script did not load\n");
    return 1;
  }
  cScenarioScript* script = GetScenarioScriptStorage()->GetScript(kAidsLocation);
  script->SetLoaded(true);
  script->RestartTo("main");
  std::vector<double> frames;
  size_t exclusionCount = 0;
  std::string cursor;
  {
    cLocationForm form(kAidsLocation, nullptr);
    for (int index = 0; index < kAidsCommands; ++index) form.AddItem(new cGameObject(AidsObject(index), &form));
    cGameLogic& logic = form.GetLogic();
    for (int frame = 0; frame < kAidsFrames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      ResetHintContext();
      cHintNode root;
      script->GetCurrentState()->BuildHints(root);
      std::vector<std::string> exclusions;
      logic.CollectStarExclusions(root, exclusions);
      logic.AddActiveAreaStars(root, exclusions);
      cursor.clear();
      logic.ChooseCursor(root, cursor);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      exclusionCount = exclusions.size();
    }
  }
  std::sort(frames.begin(), frames.end());
  std::printf("%d commands, %zu excluded names\n", kAidsCommands, exclusionCount);
  std::printf("per-frame tree, cursor and stars: median %.4f ms, slowest %.4f ms (budget 0.2 ms)\n",
              frames[frames.size() / 2], frames.back());
  SingletoneBase::DestroyAll();
  return 0;
}
