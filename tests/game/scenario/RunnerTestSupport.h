#pragma once
// Command types and a fixture for the script runner's tests: a shell location
// form named after a script of tests/fixtures/script, the profile double and
// the game-screen double.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeScriptProfile.h"
#include "ScriptTestSupport.h"
#include "foundation/SingletoneBase.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceManager.h"
#include "scenario/IGameScreen.h"
#include "scenario/cScenarioScript.h"
#include "scenario/cScenarioScriptStorage.h"
#include "scenario/cStateDeclarationCmd.h"

namespace scripttest {

// A command whose attribute "name" is its parameter.
class cTestNamedCmd : public cCommand {
 public:
  bool Parse(const cXmlNode& node) override {
    m_param = XmlGetAttribute(&node, "name", "");
    return cCommand::Parse(node);
  }
  void Start() override {}
  CommandStatus Update() override { return CommandStatus::Done; }
  cGameLogic& Logic() { return m_context->form->GetLogic(); }

  std::string m_param;
};

// Waits until the context location's variable of its name is "open".
class cTestWaitCmd : public cTestNamedCmd {
 public:
  CommandStatus Update() override {
    ++updates;
    std::string value;
    GetVariable(m_param, value);
    return value == "open" ? CommandStatus::Done : CommandStatus::Running;
  }
  std::string GetName() const override { return "test_wait"; }
  int updates = 0;
};

// Counts its runs in the context location's variable of its name.
class cTestSetCmd : public cTestNamedCmd {
 public:
  void Start() override {
    std::string value;
    GetVariable(m_param, value);
    SetVariable(m_param, std::to_string(std::atoi(value.c_str()) + 1));
  }
  std::string GetName() const override { return "test_set"; }
};

// Runs a state as a subroutine on the stepping thread; a state that finishes
// at once (or is missing) lets the children go on in the same step.
class cTestCallCmd : public cTestNamedCmd {
 public:
  CommandStatus Run(cCommand*& waiting) override {
    if (m_processing) return cCommand::Run(waiting);
    cScriptThread* thread = Logic().GetScenario().GetCurrentThread();
    size_t caller = thread->m_frames.size() - 1;
    Logic().CallState(m_param);
    CommandStatus status = CommandStatus::Done;
    if (thread->m_frames.size() > caller + 1) status = Logic().GetState("")->Run(waiting);
    if (status != CommandStatus::Running) {
      Logic().ReturnFromState();
      return cCommand::Run(waiting);
    }
    m_processing = true;
    thread->m_frames[caller].command = this;
    return CommandStatus::Running;
  }
  std::string GetName() const override { return "test_call"; }
};

class cTestStateCmd : public cTestNamedCmd {
 public:
  void Start() override { Logic().SetScriptState(m_param); }
  CommandStatus Update() override { return CommandStatus::Finished; }
  std::string GetName() const override { return "test_state"; }
};

// Names the stepping thread while one of its children runs.
class cTestThreadCmd : public cTestNamedCmd {
 public:
  CommandStatus Run(cCommand*& waiting) override {
    if (m_blocked && !m_processing) return CommandStatus::NotTriggered;
    cScriptThread* thread = Logic().GetScenario().GetCurrentThread();
    thread->m_threadCommand = this;
    CommandStatus status = RunChildren(waiting);
    if (status == CommandStatus::NotTriggered) thread->m_threadCommand = nullptr;
    return status;
  }
  std::string GetThreadName() const override { return m_param; }
  std::string GetName() const override { return "test_thread"; }
};

class cTestKillCmd : public cTestNamedCmd {
 public:
  void Start() override { Logic().GetScenario().KillThreads(m_param); }
  std::string GetName() const override { return "test_kill"; }
};

// Requests a location switch, counting its runs in the variable "go".
class cTestGoCmd : public cTestSetCmd {
 public:
  bool Parse(const cXmlNode& node) override {
    bool parsed = cTestSetCmd::Parse(node);
    m_param = "go";
    return parsed;
  }
  void Start() override {
    cTestSetCmd::Start();
    Logic().GetScenario().RequestSwitch();
  }
  std::string GetName() const override { return "test_go"; }
};

inline void RegisterRunnerCommands() {
  RegisterTestCommands();
  cCommandFactory* factory = GetCommandFactory();
  if (factory->FindIndex("test_wait") >= 0) return;
  factory->Register("test_wait", &NewCommand<cTestWaitCmd>);
  factory->Register("test_set", &NewCommand<cTestSetCmd>);
  factory->Register("test_call", &NewCommand<cTestCallCmd>);
  factory->Register("test_state", &NewCommand<cTestStateCmd>);
  factory->Register("test_thread", &NewCommand<cTestThreadCmd>);
  factory->Register("test_kill", &NewCommand<cTestKillCmd>);
  factory->Register("test_go", &NewCommand<cTestGoCmd>);
}

// The in-game screen with a current location, a panel and a locations map.
class FakeGameScreen : public IGameScreen {
 public:
  FakeGameScreen() { SetGameScreen(this); }
  ~FakeGameScreen() override { SetGameScreen(nullptr); }
  cLocationForm* GetCurrentLocation() override { return current; }
  cGameObject* GetGamePanel() override { return panel; }
  cGameObject* GetLocationsMap() override { return map; }
  cMusicManagerBase* GetGameMusic() override { return music; }

  cLocationForm* current = nullptr;
  cMusicManagerBase* music = nullptr;
  cGameObject* panel = nullptr;
  cGameObject* map = nullptr;
};

// A working shell form named after a fixture script, with the profile double.
class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRunnerCommands();
    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/script");
  }
  void TearDown() override {
    form.reset();
    SingletoneBase::DestroyAll();
  }

  // A form of that location, working, its script loaded.
  cLocationForm& Open(const std::string& location, bool expectLoaded = true) {
    form = std::make_unique<cLocationForm>(location, nullptr);
    form->SelectState(gfsWorking);
    EXPECT_EQ(Logic().LoadScript(), expectLoaded) << location;
    return *form;
  }
  cGameLogic& Logic() { return form->GetLogic(); }
  cScenarioManager& Scenario() { return form->GetLogic().GetScenario(); }
  cScenarioScript& Script() { return *Scenario().GetScript(); }
  // Restarts at the state (no thread yet, nothing stepped).
  void Enter(const std::string& state) {
    Script().RestartTo(state);
    ASSERT_NE(Script().GetCurrentState(), nullptr) << state;
  }
  std::string& Var(const std::string& name) { return profile.GetVariable(form->GetName(), name); }
  size_t ThreadCount() { return Scenario().GetThreads().size(); }
  cCommand* At(const std::string& state, std::initializer_list<int> path) {
    cCommand* command = Script().FindState(state);
    for (int position : path) command = command->GetChildren().at(position).get();
    return command;
  }
  cTestWaitCmd* WaitAt(const std::string& state, std::initializer_list<int> path) {
    return dynamic_cast<cTestWaitCmd*>(At(state, path));
  }

  FakeScriptProfile profile;
  std::unique_ptr<cLocationForm> form;
};

}  // namespace scripttest
