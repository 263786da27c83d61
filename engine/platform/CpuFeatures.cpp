#include "platform/CpuFeatures.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace platform {

bool HasAvx2() {
#if defined(__x86_64__)
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

namespace {

int UsableCpuCount() {
  static const int count = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    const unsigned n = std::thread::hardware_concurrency();
    return n ? int(n) : 1;
  }();
  return count;
}

// A thread at real-time priority is not one of the load's competitors:
// ordinary programs cannot take its processor.
bool IsMachineBelowCapacity() {
#if defined(__linux__)
  const int policy = sched_getscheduler(0);
  if (policy == SCHED_FIFO || policy == SCHED_RR) return true;
  double load = 0;
  if (getloadavg(&load, 1) == 1) return load < double(UsableCpuCount());
#endif
  return true;
}

}  // namespace

bool HasIdleCpus() {
  if (UsableCpuCount() < 2) return false;
  // The load average moves slowly: it is read at most once a second.
  static std::atomic<int64_t> nextReadMs{0};
  static std::atomic<bool> idle{true};
  const int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
  if (nowMs >= nextReadMs.load(std::memory_order_relaxed)) {
    nextReadMs.store(nowMs + 1000, std::memory_order_relaxed);
    idle.store(IsMachineBelowCapacity(), std::memory_order_relaxed);
  }
  return idle.load(std::memory_order_relaxed);
}

}  // namespace platform
