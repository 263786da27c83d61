/*
 * Guards a flag with a mutex and lets threads sleep on it; Sets are not counted, so two before a
 * Wait on an auto-reset event let one waiter through.
 */
#include "foundation/cEvent.h"

#include <chrono>

cEvent::cEvent(bool initialState, bool autoReset, const char* name)
    : m_signalled(initialState), m_autoReset(autoReset), m_name(name ? name : "") {}

cEvent::eWaitResult cEvent::Wait(unsigned timeoutMs) {
  std::unique_lock<std::mutex> lock(m_mutex);
  // Tested before sleeping too, so an earlier Set is not lost and a time-out of 0 only looks at
  // the state.
  auto ready = [this] { return m_signalled || m_closed; };
  if (timeoutMs == kInfinite) {
    m_cv.wait(lock, ready);
  } else if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
    return kTimedOut;
  }
  // Close wins over a set flag, and Reset does not undo it.
  if (m_closed) return kFailed;
  if (m_autoReset) m_signalled = false;
  return kSignalled;
}

void cEvent::Set() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = true;
  if (m_autoReset) {
    m_cv.notify_one();
  } else {
    m_cv.notify_all();
  }
}

void cEvent::Reset() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_signalled = false;
}

void cEvent::Close() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_closed = true;
  m_cv.notify_all();
}
