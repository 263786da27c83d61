#include "platform/CpuFeatures.h"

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

bool HasParallelCpus() {
  static const bool has = [] {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set) > 1;
#endif
    return std::thread::hardware_concurrency() != 1;
  }();
  return has;
}

}  // namespace platform
