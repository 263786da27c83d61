#pragma once
// A piece of work with a completion event: queued to the job worker, or run
// inline by its owner when there is no worker.

#include "foundation/cEvent.h"

class cJob {
 public:
  cJob() : m_done(false, false) {}
  virtual ~cJob() = default;
  cJob(const cJob&) = delete;
  cJob& operator=(const cJob&) = delete;

  // On the worker thread, or inline.
  virtual void Run() = 0;

  // Manual-reset: set after each run and when a job that is not running is
  // cancelled; reset when the job is queued.
  cEvent m_done;
};
