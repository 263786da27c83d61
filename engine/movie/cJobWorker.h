#pragma once
// The one thread that runs queued jobs, strictly one at a time in queue order.

#include <atomic>
#include <deque>
#include <mutex>

#include "foundation/cEvent.h"
#include "foundation/cThread.h"

class cJob;

class cJobWorker : public cThread {
 public:
  static constexpr unsigned kIdleWaitMs = 200;

  cJobWorker();
  ~cJobWorker() override;

  // Appends the job unless it is queued already, wakes the thread and resets
  // the job's completion event.
  void Queue(cJob* job);
  // Takes a queued job out (its event set), or waits until the running one
  // has returned from Run.
  void Cancel(cJob* job);

  // The time-out of the last wait on the wake event, and the number of such
  // waits (for tests: the thread wakes at least every kIdleWaitMs).
  unsigned GetLastWaitMs() const { return m_lastWaitMs.load(); }
  int GetWaitCount() const { return m_waitCount.load(); }

 protected:
  void OnStop() override { m_wake.Set(); }
  bool Run() override;

 private:
  bool WatchQueue();

  std::mutex m_lock;
  cEvent m_wake;
  std::deque<cJob*> m_queue;
  cJob* m_current = nullptr;
  std::atomic<bool> m_hasWork{false};  // the queue is not empty
  std::atomic<unsigned> m_lastWaitMs{0};
  std::atomic<int> m_waitCount{0};
};
