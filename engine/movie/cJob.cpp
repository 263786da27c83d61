#include "movie/cJob.h"

#include <chrono>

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

void cJob::WaitDone() {
  const auto until = std::chrono::steady_clock::now() + kJobDoneWatch;
  while (platform::HasParallelCpus() && !m_finished.load(std::memory_order_acquire) &&
         std::chrono::steady_clock::now() < until)
    platform::CpuRelax();
  // The event decides: the flag only ends the watch early.
  m_done.Wait(cEvent::kInfinite);
}
