// The job worker: one run per queueing, cancelling in each job state, waiting
// for a run, no thread in unthreaded mode, and the idle wait on the wake
// event.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "foundation/SingletoneBase.h"
#include "foundation/cThread.h"
#include "movie/cJob.h"
#include "movie/cJobManager.h"
#include "movie/cJobWorker.h"

namespace {

using namespace std::chrono_literals;

// A job whose Run waits behind a gate until the test opens it.
class GatedJob : public cJob {
 public:
  explicit GatedJob(bool open = true) : m_open(open) {}
  void Run() override {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_started = true;
    m_cv.notify_all();
    m_cv.wait(lock, [this] { return m_open; });
    ++m_runs;
    m_cv.notify_all();
  }
  void Open() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = true;
    m_cv.notify_all();
  }
  bool WaitStarted() {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, 10s, [this] { return m_started; });
  }
  bool WaitRuns(int runs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, 10s, [&] { return m_runs >= runs; });
  }
  int Runs() const { return m_runs.load(); }
  bool Done() { return m_done.TryWait(); }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_open;
  bool m_started = false;
  std::atomic<int> m_runs{0};
};

// Queues a marker and waits for it: every job queued before has run.
void Drain(cJobWorker& worker) {
  GatedJob marker;
  worker.Queue(&marker);
  ASSERT_TRUE(marker.WaitRuns(1));
  ASSERT_EQ(marker.m_done.Wait(10000), cEvent::kSignalled);
}

}  // namespace

TEST(JobWorkerTest, QueuedTwiceBeforeItRunsRunsOnce) {
  cJobWorker worker;
  GatedJob busy(false), job;
  worker.Queue(&busy);
  ASSERT_TRUE(busy.WaitStarted());
  worker.Queue(&job);
  worker.Queue(&job);
  EXPECT_FALSE(job.Done()) << "queueing resets the completion event";
  busy.Open();
  Drain(worker);
  EXPECT_EQ(job.Runs(), 1);
  EXPECT_TRUE(job.Done());
}

TEST(JobWorkerTest, CancelInEveryState) {
  cJobWorker worker;
  GatedJob idle, queued, running(false);

  idle.m_done.Reset();
  worker.Cancel(&idle);
  EXPECT_TRUE(idle.Done()) << "an idle job's event is set at once";

  worker.Queue(&running);
  ASSERT_TRUE(running.WaitStarted());
  worker.Queue(&queued);
  worker.Cancel(&queued);
  EXPECT_TRUE(queued.Done());

  std::atomic<bool> cancelled{false};
  std::atomic<int> runsWhenCancelled{-1};
  std::thread canceller([&] {
    worker.Cancel(&running);
    runsWhenCancelled = running.Runs();
    cancelled = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(cancelled) << "Cancel of the running job waits for its Run";
  running.Open();
  canceller.join();
  EXPECT_EQ(runsWhenCancelled, 1) << "Run had returned when Cancel did";

  Drain(worker);
  EXPECT_EQ(queued.Runs(), 0) << "a cancelled queued job never runs";
  EXPECT_EQ(running.Runs(), 1) << "not run again unless queued again";
}

TEST(JobWorkerTest, QueuedWhileRunningRunsOnceMore) {
  cJobWorker worker;
  GatedJob job(false);
  worker.Queue(&job);
  ASSERT_TRUE(job.WaitStarted());
  worker.Queue(&job);
  job.Open();
  ASSERT_TRUE(job.WaitRuns(2));
  Drain(worker);
  EXPECT_EQ(job.Runs(), 2);
}

// The waiter first watches the job's flag for a while; once that watch is
// over it must still wait for the run, and a later job must still wake the
// worker once it has gone back to sleep.
TEST(JobWorkerTest, WaitDoneOutlastsItsWatchAndTheWorkerWakesAfterItsOwn) {
  cJobWorker worker;
  GatedJob slow(false);
  worker.Queue(&slow);
  ASSERT_TRUE(slow.WaitStarted());
  std::atomic<bool> returned{false};
  std::thread waiter([&] {
    slow.WaitDone();
    returned = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(returned) << "returned before the run did";
  slow.Open();
  waiter.join();
  EXPECT_EQ(slow.Runs(), 1);

  std::this_thread::sleep_for(50ms);
  GatedJob later;
  worker.Queue(&later);
  later.WaitDone();
  EXPECT_EQ(later.Runs(), 1);
}

TEST(JobWorkerTest, AnEmptyQueueWaitsOnTheWakeEventFor200Ms) {
  cJobWorker worker;
  for (int i = 0; i < 1000 && worker.GetWaitCount() == 0; ++i) std::this_thread::sleep_for(5ms);
  ASSERT_GT(worker.GetWaitCount(), 0);
  EXPECT_EQ(worker.GetLastWaitMs(), 200u);
}

TEST(JobManagerTest, UnthreadedHasNoThreadAndQueueAndCancelAreInert) {
  int threads = cThread::RegisteredCount();
  cJobManager* manager = GetJobManager();
  EXPECT_FALSE(manager->IsThreaded());
  EXPECT_EQ(cThread::RegisteredCount(), threads);
  GatedJob job;
  job.m_done.Set();
  manager->Queue(&job);
  EXPECT_TRUE(job.Done()) << "Queue did not reset the event";
  job.m_done.Reset();
  manager->Cancel(&job);
  EXPECT_FALSE(job.Done()) << "Cancel did not set it";
  EXPECT_EQ(job.Runs(), 0);
  SingletoneBase::DestroyAll();
}

TEST(JobManagerTest, ThreadedRunsQueuedJobsAndStopsItsWorkerWhenDestroyed) {
  int threads = cThread::RegisteredCount();
  GetJobManager()->StartWorker();
  EXPECT_EQ(cThread::RegisteredCount(), threads + 1);
  GatedJob job;
  GetJobManager()->Queue(&job);
  EXPECT_TRUE(job.WaitRuns(1));
  SingletoneBase::DestroyAll();
  EXPECT_EQ(cThread::RegisteredCount(), threads);
}
