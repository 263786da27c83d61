#include "foundation/cThread.h"

#include "platform/CrashSignals.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "foundation/Log.h"

namespace {

// Construction order, no repeats; main thread only. Never destroyed: at
// exit the singletons die in static destruction too (a fatal line calls
// exit), and their threads leave this list from their destructors, in
// whatever order the two statics go.
std::vector<cThread*>& Registry() {
  static auto* threads = new std::vector<cThread*>;
  return *threads;
}

}  // namespace

cThread::cThread() {
  try {
    m_thread = std::thread(&cThread::ThreadProc, this);
  } catch (const std::system_error& e) {
    // Such a thread never runs its steps; Stop and the destructor find nothing to join.
    DK_ERROR("Thread creation failed: %s", e.what());
  }
  auto& threads = Registry();
  if (std::find(threads.begin(), threads.end(), this) == threads.end()) threads.push_back(this);
}

cThread::~cThread() {
  auto& threads = Registry();
  threads.erase(std::remove(threads.begin(), threads.end(), this), threads.end());
  if (IsCurrentThread()) {
    m_thread.detach();
    return;
  }
  // The derived part is gone: a thread still able to call Run is a bug in the
  // owner. Finish it anyway so the process does not abort on a joinable thread.
  DK_VERIFY(!m_thread.joinable() || m_stopRequested.load());
  m_stopRequested = true;
  OpenGate();
  Join();
}

void cThread::ThreadProc() {
  // A stack overflow on this thread must still reach the crash handler.
  platform::PrepareCrashStackForThread();
  {
    std::unique_lock<std::mutex> lock(m_gateMutex);
    m_gateCv.wait(lock, [this] { return m_gateOpen; });
  }
  m_running = true;
  while (!m_stopRequested.load() && Run()) {
  }
  m_running = false;
  OnExit();
}

void cThread::OpenGate() {
  std::lock_guard<std::mutex> lock(m_gateMutex);
  m_gateOpen = true;
  m_gateCv.notify_all();
}

void cThread::Join() {
  std::lock_guard<std::mutex> lock(m_joinMutex);
  if (m_thread.joinable()) m_thread.join();
}

void cThread::Resume() { OpenGate(); }

void cThread::Stop() {
  bool first = !m_stopRequested.exchange(true);
  if (IsCurrentThread()) return;
  if (first) OnStop();
  // A thread never resumed starts now only to skip its steps and exit.
  OpenGate();
  Join();
}

void cThread::StopAll() {
  // By index: a stop hook may construct another thread.
  for (size_t i = 0; i < Registry().size(); ++i) Registry()[i]->Stop();
  Registry().clear();
}

int cThread::RegisteredCount() { return static_cast<int>(Registry().size()); }
