#pragma once
// Base of every background thread. The thread starts at construction but
// waits behind a gate until Resume, so the derived object is complete before
// its first step. It repeats Run until Run returns false or a stop is asked.
//
// Owners (and derived classes) call Stop in their own destructors: by the
// time the base destructor runs, the derived part that Run uses is gone. The
// registry of threads is touched on the main thread only.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class cThread {
 public:
  cThread();
  virtual ~cThread();
  cThread(const cThread&) = delete;
  cThread& operator=(const cThread&) = delete;

  // Opens the gate: the thread begins its steps.
  void Resume();
  // The stop-requested flag; long steps poll it to end early.
  bool IsStopped() const { return m_stopRequested.load(); }
  bool IsRunning() const { return m_running.load(); }
  // Asks the thread to stop and, unless called on the thread itself, waits
  // until it has finished its loop and OnExit. Calling it again does nothing.
  void Stop();
  bool IsCurrentThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

  // Stops every registered thread in registration order and empties the
  // registry; the objects stay with their owners.
  static void StopAll();
  static int RegisteredCount();

 protected:
  // On the stopping thread, before it waits: wake a sleeping Run here.
  virtual void OnStop() {}
  // On the thread itself, after its loop (also when Run never ran).
  virtual void OnExit() {}
  // One step; true to be called again.
  virtual bool Run() = 0;

 private:
  void ThreadProc();
  void OpenGate();
  void Join();

  std::atomic<bool> m_stopRequested{false};
  std::atomic<bool> m_running{false};
  std::mutex m_gateMutex;
  std::condition_variable m_gateCv;
  bool m_gateOpen = false;
  std::mutex m_joinMutex;
  std::thread m_thread;
};
