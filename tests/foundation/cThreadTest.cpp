/*
 * Drives threads whose steps are counted to check how starting, stopping and the shared list of
 * threads work together. A thread waits for Resume, repeats Run until it returns false or a stop
 * is asked for, and calls OnExit once; OnStop is called on the stopping side, to wake a Run that
 * sleeps. Each thread class calls Stop in its own destructor, before its members and overrides are
 * gone.
 */
#include "foundation/cThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cEvent.h"

namespace {

class cCountingThread : public cThread {
 public:
  explicit cCountingThread(int steps = -1) : m_steps(steps) {}
  ~cCountingThread() override { Stop(); }

  std::atomic<int> runs{0};
  std::atomic<int> exits{0};
  std::atomic<int> stops{0};
  std::atomic<bool> stopReturnedInRun{false};
  bool stopFromRun = false;

 protected:
  bool Run() override {
    int n = ++runs;
    if (stopFromRun) {
      // Stop cannot wait for the thread it is called on. The true returned below shows that the
      // request, not the result, ends the loop.
      Stop();
      stopReturnedInRun = true;
      return true;
    }
    // With 3 steps the third Run returns false; -1 never ends by itself.
    if (m_steps >= 0 && n >= m_steps) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
  }
  void OnExit() override { ++exits; }
  void OnStop() override { ++stops; }

 private:
  int m_steps;
};

// Sleeps on its own event; OnStop wakes it.
class cSleepingThread : public cThread {
 public:
  cSleepingThread() : wake(false, true) {}
  ~cSleepingThread() override { Stop(); }
  cEvent wake;
  std::atomic<int> runs{0};

 protected:
  bool Run() override {
    wake.Wait(cEvent::kInfinite);
    ++runs;
    return true;
  }
  // Run waits without a time limit, so without this a stop would wait for it forever.
  void OnStop() override { wake.Set(); }
};

class cThreadTest : public ::testing::Test {
 protected:
  void TearDown() override { cThread::StopAll(); }
};

TEST_F(cThreadTest, StopBeforeResumeSkipsRunAndExitsOnce) {
  cCountingThread t;
  t.Stop();
  EXPECT_EQ(t.runs, 0);
  EXPECT_EQ(t.exits, 1);
  EXPECT_EQ(t.stops, 1);
  EXPECT_TRUE(t.IsStopped());
  EXPECT_FALSE(t.IsRunning());
}

TEST_F(cThreadTest, StopFromInsideRunReturnsAtOnceAndEndsAfterTheStep) {
  cCountingThread t;
  t.stopFromRun = true;
  t.Resume();
  // Nothing here can wait for the end, so poll for up to 2000 sleeps of a millisecond or more.
  for (int i = 0; i < 2000 && t.exits == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(t.stopReturnedInRun);
  EXPECT_EQ(t.runs, 1);
  EXPECT_EQ(t.exits, 1);
  // OnStop belongs to a stopper on another thread.
  EXPECT_EQ(t.stops, 0);
}

TEST_F(cThreadTest, SecondStopAndStopAllAfterStopsDoNothingMore) {
  int before = cThread::RegisteredCount();
  {
    cCountingThread a;
    cCountingThread b;
    // Threads join the list when constructed, before Resume.
    EXPECT_EQ(cThread::RegisteredCount(), before + 2);
    a.Resume();
    b.Resume();
    a.Stop();
    a.Stop();
    b.Stop();
    cThread::StopAll();
    EXPECT_EQ(cThread::RegisteredCount(), 0);
    EXPECT_EQ(a.stops, 1);
    EXPECT_EQ(a.exits, 1);
    EXPECT_EQ(b.exits, 1);
  }
  EXPECT_EQ(cThread::RegisteredCount(), 0);
}

TEST_F(cThreadTest, StopAllWakesSleepersThroughOnStop) {
  cSleepingThread a;
  cCountingThread b;
  a.Resume();
  b.Resume();
  cThread::StopAll();
  EXPECT_TRUE(a.IsStopped());
  EXPECT_FALSE(a.IsRunning());
  EXPECT_EQ(b.exits, 1);
  EXPECT_EQ(cThread::RegisteredCount(), 0);
}

TEST_F(cThreadTest, ThreadWhoseRunReturnsFalseFinishesByItself) {
  cCountingThread t(3);
  t.Resume();
  for (int i = 0; i < 2000 && t.exits == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(t.runs, 3);
  EXPECT_EQ(t.exits, 1);
  // IsStopped tells of a Stop call, not of the thread's end.
  EXPECT_FALSE(t.IsStopped());
  t.Stop();
  EXPECT_EQ(t.exits, 1);
}

// A service owning a running thread, as the sound manager owns its own.
class cThreadOwningService : public cSingleton<cThreadOwningService> {
 public:
  ~cThreadOwningService() override { thread.Stop(); }
  cSleepingThread thread;
};

// A fatal line ends the program through exit: the services die in static
// destruction, and their threads leave the thread list from there.
TEST(cThreadDeathTest, AFatalLineWithAServiceThreadRunningExitsWithItsCode) {
  // This style starts the child as a new run of the test program, so the service thread is created
  // there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SetLogSink(nullptr);
        cThreadOwningService::Instance()->thread.Resume();
        DK_FATAL("stopping here");
      },
      ::testing::ExitedWithCode(3), "PROGRAM ABORTING! stopping here");
}

}  // namespace
