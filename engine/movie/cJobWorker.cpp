#include "movie/cJobWorker.h"

#include <algorithm>
#include <thread>

#include "movie/cJob.h"

cJobWorker::cJobWorker() : m_wake(false, true) { Resume(); }

cJobWorker::~cJobWorker() {
  Stop();
  m_wake.Close();
}

void cJobWorker::Queue(cJob* job) {
  std::lock_guard<std::mutex> lock(m_lock);
  if (std::find(m_queue.begin(), m_queue.end(), job) == m_queue.end()) m_queue.push_back(job);
  m_wake.Set();
  job->m_done.Reset();
}

void cJobWorker::Cancel(cJob* job) {
  std::unique_lock<std::mutex> lock(m_lock);
  auto it = std::find(m_queue.begin(), m_queue.end(), job);
  if (it != m_queue.end()) m_queue.erase(it);
  if (job != m_current) {
    job->m_done.Set();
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
  }
  if (job) {
    job->Run();
    job->m_done.Set();
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    m_current = nullptr;
  }
  if (idle && !IsStopped()) {
    m_lastWaitMs = kIdleWaitMs;
    ++m_waitCount;
    m_wake.Wait(kIdleWaitMs);
  }
  return true;
}
