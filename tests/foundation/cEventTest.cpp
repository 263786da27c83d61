/*
 * Checks cEvent with real threads and short waits: how many waiters one Set releases in each reset
 * mode, how time-outs and the initial state behave, and what Close does to a waiter.
 */
#include "foundation/cEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Three waiters with a generous time-out; returns how many were released by
// one Set within the settle time.
int ReleasedBySingleSet(cEvent& event) {
  std::atomic<int> released{0};
  std::atomic<int> waiting{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i) {
    waiters.emplace_back([&] {
      ++waiting;
      if (event.Wait(400) == cEvent::kSignalled) ++released;
    });
  }
  while (waiting < 3) std::this_thread::yield();
  // The counter rises just before Wait is entered, so this pause gives the threads time to block.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  event.Set();
  // Waiters that were not released give up after 400 ms, so the joins end in either mode.
  for (auto& t : waiters) t.join();
  return released;
}

TEST(cEventTest, AutoResetReleasesOneWaiterManualResetAll) {
  cEvent autoEvent(false, true);
  EXPECT_EQ(ReleasedBySingleSet(autoEvent), 1);
  // The one release consumed the state.
  EXPECT_EQ(autoEvent.Wait(0), cEvent::kTimedOut);

  cEvent manualEvent(false, false, "manual");
  EXPECT_EQ(ReleasedBySingleSet(manualEvent), 3);
  EXPECT_EQ(manualEvent.Wait(0), cEvent::kSignalled);
  manualEvent.Reset();
  EXPECT_EQ(manualEvent.Wait(0), cEvent::kTimedOut);
}

TEST(cEventTest, WaitTimesOutAndInitialStateCounts) {
  cEvent event(false, true);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(event.Wait(20), cEvent::kTimedOut);
  // The steady clock never runs backwards, so the measured time is reliable.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(20));

  cEvent set(true, true);
  EXPECT_EQ(set.Wait(0), cEvent::kSignalled);
  // The first wait used up the initial state.
  EXPECT_EQ(set.Wait(0), cEvent::kTimedOut);
}

TEST(cEventTest, CloseFailsWaitsInsteadOfHanging) {
  cEvent event(false, false);
  // An endless wait: only Close can end it, and without that the join below would hang.
  std::thread waiter([&] { EXPECT_EQ(event.Wait(cEvent::kInfinite), cEvent::kFailed); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  event.Close();
  waiter.join();
  EXPECT_EQ(event.Wait(0), cEvent::kFailed);
}

}  // namespace
