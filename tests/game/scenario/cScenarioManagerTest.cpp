// Script threads: rules tried each frame, waiting branches, called states,
// switch requests, the form state's gate, named threads and stopping.
#include "RunnerTestSupport.h"

using scripttest::LogCapture;
using scripttest::LoggedLines;
using scripttest::RunnerTest;
using scripttest::cTestWaitCmd;

namespace {

class ScenarioThreads : public RunnerTest {};

TEST_F(ScenarioThreads, ARuleThatNeverFiresLeavesNoThread) {
  Open("runner");
  Enter("quiet");
  for (int frame = 0; frame < 3; ++frame) {
    Scenario().Update();
    EXPECT_EQ(ThreadCount(), 0u);
  }
}

TEST_F(ScenarioThreads, AWaitingBranchKeepsOneThreadAndLaterRulesSkipIt) {
  Open("runner");
  Enter("startup");
  cTestWaitCmd* gate = WaitAt("startup", {2, 1});
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(Scenario().GetThreads().front().m_frames.back().command, gate);
  EXPECT_EQ(gate->updates, 1);

  // The old thread waits again; the frame's new thread skips the blocked branch and ends.
  Scenario().Update();
  EXPECT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(gate->updates, 2);

  Var("gate") = "open";
  Scenario().Update();  // the waiter ends, and so does the frame's new thread
  EXPECT_EQ(ThreadCount(), 0u);
  EXPECT_EQ(gate->updates, 4);
}

TEST_F(ScenarioThreads, AFinishedCalledStateReturnsIntoItsCallerInTheSameStep) {
  Open("runner");
  Enter("caller");
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 1u);
  const cScriptThread& thread = Scenario().GetThreads().front();
  ASSERT_EQ(thread.m_frames.size(), 2u);
  EXPECT_EQ(thread.m_frames[0].command, At("caller", {0}));
  EXPECT_EQ(thread.m_frames[1].state, Script().FindState("callee"));
  EXPECT_EQ(thread.m_frames[1].command, At("callee", {0}));
  EXPECT_EQ(Var("called_back"), "");

  // The called state ends: its frame pops and the call's child runs in the same step.
  Var("callee_gate") = "open";
  Scenario().SetState("quiet");
  Scenario().Update();
  EXPECT_EQ(Var("called_back"), "1");
  EXPECT_EQ(ThreadCount(), 0u);

  // A state that ends at once returns at once.
  Enter("instant_caller");
  Scenario().Update();
  EXPECT_EQ(Var("in_instant"), "1");
  EXPECT_EQ(Var("instant_back"), "1");
  EXPECT_EQ(ThreadCount(), 0u);
}

TEST_F(ScenarioThreads, SwitchRequestStopsTheWalkAndTheNewThreadThenClears) {
  Open("runner");
  Enter("two_gates");
  Scenario().Update();
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 2u);
  cTestWaitCmd* second = WaitAt("two_gates", {1});
  int secondUpdates = second->updates;

  Var("first") = "open";
  Scenario().Update();
  EXPECT_EQ(Var("go"), "1");  // a new thread would have run it again
  EXPECT_EQ(second->updates, secondUpdates);
  EXPECT_EQ(ThreadCount(), 1u);
  EXPECT_FALSE(Scenario().IsSwitchRequested());

  Scenario().Update();
  EXPECT_EQ(second->updates, secondUpdates + 1);
}

TEST_F(ScenarioThreads, TheFormStateGatesSteppingAndStarting) {
  Open("runner");
  Enter("two_gates");
  Scenario().Update();
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 2u);
  cTestWaitCmd* first = WaitAt("two_gates", {0});
  cTestWaitCmd* second = WaitAt("two_gates", {1});
  Scenario().SetState("on_run");  // its new thread counts itself in "ran"

  struct {
    int formState;
    const char* ran;
  } cases[] = {{gfsDisappear, ""}, {gfsFinished, ""}, {gfsAppear, "1"}, {gfsIdle, "2"}, {gfsWorking, "3"}};
  for (const auto& c : cases) {
    form->SelectState(c.formState);
    int firstBefore = first->updates;
    int secondBefore = second->updates;
    Scenario().Update();
    EXPECT_EQ(first->updates, firstBefore + 1) << c.formState;
    EXPECT_EQ(second->updates, secondBefore + (c.formState == gfsWorking ? 1 : 0)) << c.formState;
    EXPECT_EQ(Var("ran"), c.ran) << c.formState;
  }
}

TEST_F(ScenarioThreads, NamedThreadsAreKilledAndTheirBranchCanStartAgain) {
  Open("runner");
  Enter("workers");
  Scenario().Update();
  EXPECT_TRUE(Scenario().IsThreadRunning("worker"));
  EXPECT_FALSE(Scenario().IsThreadRunning("other"));
  Scenario().Update();  // a second thread waits for "kill"
  ASSERT_EQ(ThreadCount(), 2u);

  // The killer ends; the worker goes, and the frame's new thread enters the
  // cleared branch as the next worker.
  Var("kill") = "open";
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(Scenario().GetThreads().front().m_threadCommand, At("workers", {0}));
  EXPECT_TRUE(Scenario().IsThreadRunning("worker"));

  Scenario().KillThreads("worker");
  EXPECT_FALSE(At("workers", {0})->IsBlocked());
  Scenario().SetState("quiet");
  Scenario().Update();
  EXPECT_FALSE(Scenario().IsThreadRunning("worker"));
}

TEST_F(ScenarioThreads, SwitchingToAMissingStateInsideAStepStopsEveryThreadSafely) {
  Open("runner");
  Enter("lost");
  Scenario().Update();
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 2u);
  Var("leave") = "open";
  LogCapture log;
  Scenario().Update();
  EXPECT_EQ(Script().GetCurrentStateName(), "lost");
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{
                               "2:cScenarioManager: script \"runner\" has no state \"nowhere\"; its threads stop"});
  // Both old threads are gone; the frame's new thread waits on "other" afresh.
  ASSERT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(Scenario().GetThreads().front().m_frames.back().command, At("lost", {0}));
}

TEST_F(ScenarioThreads, OnRunRunsOnceAtOnceAndMustNotWait) {
  Open("runner");
  Enter("quiet");
  Logic().OnShow();
  EXPECT_EQ(Var("ran"), "1");
  EXPECT_EQ(ThreadCount(), 0u);
  EXPECT_EXIT(Scenario().RunStateNow("on_run_waits"), ::testing::ExitedWithCode(3),
              "can't use any delay command in on_run/on_ispy");
}

TEST_F(ScenarioThreads, RestartWithoutAScriptOrWithoutAStateIsReported) {
  Open("no_such_location", false);
  LogCapture log;
  Scenario().Restart("startup");
  Scenario().RunOnRun();
  Scenario().Update();
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"2:cScenarioManager: Can not restart script "
                                                    "\"no_such_location\" to state \"startup\": script does not exist"});

  Open("runner");
  LogCapture restartLog;
  Scenario().Restart("missing");  // no current state: no thread, one line until there is one
  Scenario().Update();
  EXPECT_EQ(ThreadCount(), 0u);
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"2:cScenarioManager: script \"runner\" has no current state"});
  Scenario().Restart("startup");
  EXPECT_EQ(ThreadCount(), 1u);
  EXPECT_EQ(Script().GetCurrentStateName(), "startup");
}

TEST_F(ScenarioThreads, StopOtherThreadsClearsTheirBranches) {
  Open("runner");
  Enter("two_gates");
  Scenario().Update();
  Scenario().Update();
  ASSERT_EQ(ThreadCount(), 2u);
  Scenario().StopOtherThreads();
  EXPECT_FALSE(At("two_gates", {0})->IsBlocked());
  EXPECT_FALSE(At("two_gates", {1})->IsProcessing());
  Scenario().SetState("quiet");
  Scenario().Update();
  EXPECT_EQ(ThreadCount(), 0u);
}

}  // namespace
