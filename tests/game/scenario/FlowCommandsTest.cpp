// "delay", "event", "call", "state" and "thread" on a live location form
// stepped by frames of 1/60 s.
#include <cstring>

#include "CommandTestSupport.h"
#include "foundation/cInputManager.h"
#include "scenario/cHintNode.h"
#include "scenario/cScenarioScriptStorage.h"

namespace {

class FlowCommands : public scripttest::CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    OpenLive("cmd_flow", false);
  }
  static void SetPrimaryButton(bool before, bool now) {
    cInputDeviceState& mouse = GetInputManager()->GetState(cInputManager::kMouse);
    mouse.Previous()[0] = before ? 0x80 : 0;
    mouse.Current()[0] = now ? 0x80 : 0;
  }
};

TEST_F(FlowCommands, DelaysWaitForLocationTimeTheirVariableOrTheVeto) {
  struct {
    const char* state;
    int frames;  // until "done" is set, -1: never within ten seconds
  } const rows[] = {
      {"wait_two", 121},    // started in frame 1, two seconds later
      {"wait_veto", 1},     // "nohint" emptied the time: only the veto counts
      {"wait_forever", -1},
  };
  for (const auto& row : rows) {
    Scenario().Restart("quiet");  // no thread of the row before
    EXPECT_EQ(FramesUntilDone(row.state, 600), row.frames) << row.state;
  }
}

TEST_F(FlowCommands, ADelayFollowsItsVariableWhileItWaits) {
  Var("w") = "3";
  Enter("wait_variable");
  Frames(30);
  Var("w") = "1";
  EXPECT_EQ(FramesUntilSet("done", 600), 31);  // one second after its start in frame 1
}

TEST_F(FlowCommands, AClickDelayWaitsForANewPress) {
  Enter("wait_click");
  SetPrimaryButton(true, true);  // held from an earlier press
  Frames(3);
  EXPECT_EQ(Var("done"), "");
  SetPrimaryButton(true, false);
  Frames(1);
  EXPECT_EQ(Var("done"), "");
  SetPrimaryButton(false, true);
  Frames(1);
  EXPECT_NE(Var("done"), "");
}

TEST_F(FlowCommands, ASavedDelayWaitsOnlyTheRestAfterTheRebuild) {
  Enter("wait_two");
  Frames(60);
  Logic().SaveScriptThreads();
  // The start time (the end of frame 1) as a little-endian double, then the
  // flag record named "delay".
  double start = scripttest::CommandTest::kFrame;
  uint8_t expected[8 + 4 + 5];
  uint64_t bits;
  std::memcpy(&bits, &start, sizeof bits);
  for (int i = 0; i < 8; ++i) expected[i] = static_cast<uint8_t>(bits >> (8 * i));
  const uint8_t length[4] = {5, 0, 0, 0};
  std::memcpy(expected + 8, length, 4);
  std::memcpy(expected + 12, "delay", 5);
  const cMemoryStream& state = profile.records["cmd_flow"].stateStream;
  std::string bytes(reinterpret_cast<const char*>(state.GetData()), state.GetSize());
  EXPECT_NE(bytes.find(std::string(reinterpret_cast<const char*>(expected), sizeof expected)), std::string::npos);

  profile.Detach(*form);
  form.reset();
  GetScenarioScriptStorage()->Clear();
  OpenLive("cmd_flow", false);
  ASSERT_TRUE(Logic().LoadScriptThreads());
  EXPECT_EQ(FramesUntilSet("done", 600), 61);
}

TEST_F(FlowCommands, AnEventIsAPendingNameConsumedOnce) {
  Logic().RaiseEvent("complete");
  Logic().RaiseEvent("complete");
  EXPECT_EQ(profile.records["cmd_flow"].events.size(), 1u);
  Enter("events");
  Frames(1);
  EXPECT_EQ(Var("first"), "1");
  EXPECT_EQ(Var("second"), "");
  EXPECT_TRUE(profile.records["cmd_flow"].events.empty());
  // Another location's event goes to its record.
  Logic().RaiseEvent("other_loc.opened");
  EXPECT_EQ(profile.records["other_loc"].events.count("opened"), 1u);
}

TEST_F(FlowCommands, ACallRunsItsChildrenWhenTheCalledStateEnds) {
  Enter("call_instant");
  Frames(1);
  EXPECT_EQ(Var("inside"), "1");
  EXPECT_EQ(Var("after"), "1");

  Var("inside").clear();
  Var("after").clear();
  Enter("call_waiting");
  Frames(1);
  Scenario().SetState("quiet");  // no second thread walks into the pending call
  ASSERT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(Scenario().GetThreads().front().m_frames.size(), 2u);
  EXPECT_FALSE(At("call_waiting", {0})->IsBlocked());
  Frames(59);
  EXPECT_EQ(Var("after"), "");
  Frames(1);  // one second after the call
  EXPECT_EQ(Var("inside"), "1");
  EXPECT_EQ(Var("after"), "1");
  EXPECT_EQ(ThreadCount(), 0u);
}

TEST_F(FlowCommands, ACallOfAMissingStateLogsAndGoesOn) {
  scripttest::LogCapture log;
  Enter("call_missing");
  Frames(1);
  EXPECT_EQ(Var("after"), "1");
  EXPECT_EQ(scripttest::LoggedLines(),
            (std::vector<std::string>{"2:call: script \"cmd_flow\" has no state \"nowhere\""}));
  cHintNode hints;
  Script().FindState("call_missing")->BuildHints(hints);
  EXPECT_TRUE(hints.children.empty());
}

TEST_F(FlowCommands, ThreadsAreNamedTestedAndKilled) {
  Enter("working");
  Frames(1);  // the worker enters and waits
  EXPECT_EQ(Var("entered"), "1");
  Frames(1);  // a second thread asks
  EXPECT_EQ(Var("answer"), "true");
  EXPECT_TRUE(Scenario().IsThreadRunning("worker"));
  cHintNode hints;
  At("working", {2})->BuildHints(hints);
  ASSERT_EQ(hints.children.size(), 1u);  // "true" only, an action

  Logic().RaiseEvent("stop");
  Frames(1);
  EXPECT_EQ(ThreadCount(), 0u);
  EXPECT_FALSE(Scenario().IsThreadRunning("worker"));
  Frames(1);  // the branch is entered again
  EXPECT_EQ(Var("entered"), "2");

  Scenario().Restart("quiet");
  ASSERT_EQ(ThreadCount(), 0u);
  Var("answer").clear();
  Enter("working");
  At("working", {0})->SetBlocked(true);  // the worker's branch is taken elsewhere
  Frames(1);
  EXPECT_EQ(Var("answer"), "false");
  cHintNode none;
  At("working", {2})->BuildHints(none);
  EXPECT_TRUE(none.children.empty());  // "false" is "nohint"
}

TEST_F(FlowCommands, AStateSwitchToAMissingStateEndsEveryThread) {
  scripttest::LogCapture log;
  Enter("switching");
  Frames(2);
  ASSERT_EQ(ThreadCount(), 1u);
  Logic().RaiseEvent("lost");
  Frames(1);
  EXPECT_EQ(ThreadCount(), 0u);
  EXPECT_EQ(Script().GetCurrentStateName(), "switching");
  bool named = false;
  for (const std::string& line : scripttest::LoggedLines()) named |= line.find("\"nowhere\"") != std::string::npos;
  EXPECT_TRUE(named);

  Logic().RaiseEvent("on");
  Frames(1);
  EXPECT_EQ(Script().GetCurrentStateName(), "quiet");
  cHintNode hints;
  At("switching", {1, 0})->BuildHints(hints);
  ASSERT_EQ(hints.children.size(), 1u);
  EXPECT_EQ(hints.children[0].type, hlSwitchState);
  EXPECT_EQ(hints.children[0].name, "quiet");
}

}  // namespace
