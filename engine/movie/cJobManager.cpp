/*
 * Owns the worker and hands jobs on to it; StartWorker must come first, because a job queued
 * before it is dropped, not kept for later.
 */
#include "movie/cJobManager.h"

#include "movie/cJobWorker.h"

cJobManager::cJobManager() = default;

// The worker's destructor stops its thread.
cJobManager::~cJobManager() { m_worker.reset(); }

void cJobManager::StartWorker() {
  if (!m_worker) m_worker = std::make_unique<cJobWorker>();
}

void cJobManager::Queue(cJob* job) {
  if (m_worker) m_worker->Queue(job);
}

void cJobManager::Cancel(cJob* job) {
  if (m_worker) m_worker->Cancel(job);
}

cJobManager* GetJobManager() { return cJobManager::Instance(); }
