#pragma once
// The hint search's fixture: the scripts of tests/fixtures/hints in the
// script cache, some of them entered, the player's items, open locations and
// started hidden-object lists answered by a double.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "HintCommands.h"
#include "foundation/SingletoneBase.h"
#include "hints/IHintSources.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"

namespace hinttest {

class FakeHintSources : public IHintSources {
 public:
  FakeHintSources() { SetHintSources(this); }
  ~FakeHintSources() override { SetHintSources(nullptr); }
  bool HasItem(const std::string& item) override { return items.count(item) > 0; }
  bool IsLocationOpen(const std::string& location) override { return open.count(location) > 0; }
  bool HasIspyRecord(const std::string& location) override { return ispy.count(location) > 0; }

  std::set<std::string> items;
  std::set<std::string> open;
  std::set<std::string> ispy;
};

class HintSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterHintCommands();
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/hints");
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }

  // The location's script as entered, in the state (or its first state).
  cScenarioScript& Enter(const std::string& location, const std::string& state = "main") {
    cScenarioScript* script = GetScenarioScriptStorage()->GetScript(location);
    EXPECT_NE(script, nullptr) << location;
    script->SetLoaded(true);
    script->RestartTo(state);
    EXPECT_NE(script->GetCurrentState(), nullptr) << location << " " << state;
    return *script;
  }
  // Runs the current state once, so its first waiting command waits.
  static void RunOnce(cScenarioScript& script) {
    cCommand* waiting = nullptr;
    script.GetCurrentState()->Run(waiting);
  }
  cLocationForm& Form(const std::string& location) {
    form = std::make_unique<cLocationForm>(location, nullptr);
    return *form;
  }

  FakeHintSources sources;
  std::unique_ptr<cLocationForm> form;
};

}  // namespace hinttest
