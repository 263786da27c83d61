#pragma once
// Runs jobs on one worker thread, or nowhere: without a worker (unthreaded
// mode) every owner runs its jobs inline and Queue and Cancel do nothing.

#include <memory>

#include "foundation/SingletoneBase.h"

class cJob;
class cJobWorker;

class cJobManager : public cSingleton<cJobManager> {
 public:
  cJobManager();
  ~cJobManager() override;

  // Starts the worker thread once.
  void StartWorker();
  cJobWorker* GetWorker() const { return m_worker.get(); }
  bool IsThreaded() const { return m_worker != nullptr; }

  void Queue(cJob* job);
  // Returns once the job is neither queued nor running.
  void Cancel(cJob* job);

 private:
  std::unique_ptr<cJobWorker> m_worker;
};

cJobManager* GetJobManager();
