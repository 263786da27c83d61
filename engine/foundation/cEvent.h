#pragma once
// Waitable event: threads sleep on it until work arrives. An auto-reset event
// lets one waiter through per Set; a manual-reset one stays set, letting every
// waiter through, until Reset.

#include <condition_variable>
#include <mutex>
#include <string>

class cEvent {
 public:
  enum eWaitResult { kSignalled = 0, kTimedOut = 1, kFailed = 2 };
  static constexpr unsigned kInfinite = 0xFFFFFFFFu;

  cEvent(bool initialState, bool autoReset, const char* name = nullptr);
  cEvent(const cEvent&) = delete;
  cEvent& operator=(const cEvent&) = delete;

  // Time-out in milliseconds; kInfinite waits without limit.
  eWaitResult Wait(unsigned timeoutMs);
  void Set();
  void Reset();
  // Releases every waiter with kFailed; later waits fail at once.
  void Close();
  // Tests the state without waiting; consumes it when auto-reset.
  bool TryWait() { return Wait(0) == kSignalled; }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  bool m_signalled;
  bool m_closed = false;
  const bool m_autoReset;
  std::string m_name;
};
