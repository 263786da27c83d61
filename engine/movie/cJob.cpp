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

// The watch yields rather than pauses: on a busy machine a spinning thread
// holds the processor that the worker needs to finish (halving the frame
// rate in the benchmark at load 55 on 8 cores).
void cJob::WaitDone() {
  const auto until = std::chrono::steady_clock::now() + kJobDoneWatch;
  while (platform::HasParallelCpus() && !m_finished.load(std::memory_order_acquire) &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::yield();
  // The event decides: the flag only ends the watch early.
  m_done.Wait(cEvent::kInfinite);
}
