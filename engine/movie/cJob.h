#pragma once
// A piece of work with a completion event: queued to the job worker, or run
// inline by its owner when there is no worker.

#include <atomic>

#include "foundation/cEvent.h"

class cJob {
 public:
  cJob() : m_done(false, false) {}
  virtual ~cJob() = default;
  cJob(const cJob&) = delete;
  cJob& operator=(const cJob&) = delete;

  // On the worker thread, or inline.
  virtual void Run() = 0;

  // The worker's side of m_done; a flag beside the event lets a waiter
  // watch it without the event's lock.
  void SetDone();
  void ResetDone();
  // Waits for m_done. A decode ends within a few milliseconds, so the event
  // is watched for a while first: the finish is then seen at once instead
  // of after the wake-up of a sleeping thread.
  void WaitDone();

  // Manual-reset: set after each run and when a job that is not running is
  // cancelled; reset when the job is queued.
  cEvent m_done;

 private:
  std::atomic<bool> m_finished{false};
};
