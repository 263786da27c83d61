#include "movie/cJob.h"

#include <chrono>
#include <thread>

#include "platform/CpuFeatures.h"

namespace {
constexpr std::chrono::microseconds kJobDoneWatch{2000};
}  // namespace

void cJob::SetDone() {
  m_finished.store(true, std::memory_order_release);
  m_done.Set();
}

void cJob::ResetDone() {
  m_finished.store(false, std::memory_order_relaxed);
  m_done.Reset();
}

// Only while the machine has processors to spare: on an oversubscribed one
// the watch took the processor, or with a yield its turn, from the worker it
// waited for (at load 30 to 60 on 8 processors the benchmark's ratio fell
// from about 0.75 without a watch to under 0.5 pausing). It yields in case
// the load rises in the meantime.
void cJob::WaitDone() {
  const auto until = std::chrono::steady_clock::now() + kJobDoneWatch;
  if (platform::HasIdleCpus())
    while (!m_finished.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < until)
      std::this_thread::yield();
  // The event decides: the flag only ends the watch early.
  m_done.Wait(cEvent::kInfinite);
}
