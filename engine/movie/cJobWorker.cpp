#include "movie/cJobWorker.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "foundation/cFrameSync.h"
#include "movie/cJob.h"
#include "platform/CpuFeatures.h"

namespace {
// How long the worker watches the queue after a job before it sleeps: the
// owner of a frame-ahead decode queues the next one as soon as it takes the
// frame, and a sleeping thread takes 0.1 to 0.3 ms to wake.
constexpr std::chrono::microseconds kJobWorkerHotWatch{500};
}  // namespace

cJobWorker::cJobWorker() : m_wake(false, true) { Resume(); }

cJobWorker::~cJobWorker() {
  Stop();
  m_wake.Close();
  for (size_t i = 0; i < m_queue.size(); ++i) cFrameSync::End();
}

// Each queued job holds a frame-sync ticket until it has run or is taken
// out: a counted run's next frame waits for its decode.
void cJobWorker::Queue(cJob* job) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (std::find(m_queue.begin(), m_queue.end(), job) == m_queue.end()) {
    m_queue.push_back(job);
    cFrameSync::Begin();
  }
  m_hasWork.store(true, std::memory_order_release);
  m_wake.Set();
  job->ResetDone();
}

void cJobWorker::Cancel(cJob* job) {
  std::unique_lock<std::mutex> lock(m_lock);
  auto it = std::find(m_queue.begin(), m_queue.end(), job);
  if (it != m_queue.end()) {
    m_queue.erase(it);
    cFrameSync::End();
  }
  m_hasWork.store(!m_queue.empty(), std::memory_order_relaxed);
  if (job != m_current) {
    job->SetDone();
    return;
  }
  // Run is called without the lock: poll until it has returned.
  while (m_current == job) {
    lock.unlock();
    std::this_thread::yield();
    lock.lock();
  }
}

bool cJobWorker::Run() {
  bool idle;
  cJob* job = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_queue.empty()) {
      job = m_queue.front();
      m_queue.pop_front();
    }
    m_current = job;
    idle = m_queue.empty();
    m_hasWork.store(!idle, std::memory_order_relaxed);
  }
  if (job) {
    job->Run();
    job->SetDone();
    cFrameSync::End();
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_current = nullptr;
  }
  if (job && idle && WatchQueue()) return true;
  if (idle && !IsStopped()) {
    m_lastWaitMs = kIdleWaitMs;
    ++m_waitCount;
    m_wake.Wait(kIdleWaitMs);
  }
  return true;
}

// True when a job arrived within the watch.
bool cJobWorker::WatchQueue() {
  if (!platform::HasIdleCpus()) return false;
  const auto until = std::chrono::steady_clock::now() + kJobWorkerHotWatch;
  while (!IsStopped() && std::chrono::steady_clock::now() < until) {
    if (m_hasWork.load(std::memory_order_acquire)) return true;
    std::this_thread::yield();
  }
  return false;
}
