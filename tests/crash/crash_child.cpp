// Faults on request with the crash handler installed, for the crash handler's
// tests: crash_child <divide|null|recursion|abort|pure|threads|none> <log folder>.
// The faulting functions are left out of the sanitizers' own checks so that
// the fault itself reaches the handler.

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "foundation/CrashHandler.h"
#include "foundation/Log.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"

#define MV_FAULTING __attribute__((noinline, no_sanitize("address", "undefined")))

MV_FAULTING int CrashDivideByZero(int value) {
  volatile int divisor = 0;
  return value / divisor;
}

MV_FAULTING void CrashNullWrite() {
  volatile int* volatile target = nullptr;
  *target = 42;
}

MV_FAULTING int CrashRecurse(int depth) {
  volatile char frame[512];
  frame[depth % 512] = static_cast<char>(depth);
  if (depth < 0) return 0;
  return CrashRecurse(depth + 1) + frame[(depth + 1) % 512];
}

// Two threads fault at the same moment: one report, one death.
void CrashTwoThreads() {
  std::atomic<int> ready{0};
  std::thread other([&] {
    ready.fetch_add(1);
    while (ready.load() < 2) {
    }
    CrashNullWrite();
  });
  ready.fetch_add(1);
  while (ready.load() < 2) {
  }
  CrashNullWrite();
  other.join();
}

struct cCrashBase {
  cCrashBase() { Call(); }
  virtual ~cCrashBase() = default;
  MV_FAULTING void Call() { Run(); }
  virtual void Run() = 0;
};

struct cCrashDerived : cCrashBase {
  void Run() override {}
};

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const char* mode = argv[1];
  cApplicationConfig* config = GetApplicationConfig();
  config->SetString("short_name", "crash");
  config->SetString("log_directory", argv[2]);
  BindCrashHandlerSettings();
  GetLogger()->Open(true, true, false);
  DK_LOG("crash_child: %s", mode);

  if (!std::strcmp(mode, "divide")) return CrashDivideByZero(argc);
  if (!std::strcmp(mode, "null")) CrashNullWrite();
  if (!std::strcmp(mode, "recursion")) return CrashRecurse(0);
  if (!std::strcmp(mode, "abort")) std::abort();
  if (!std::strcmp(mode, "pure")) cCrashDerived derived;
  if (!std::strcmp(mode, "threads")) CrashTwoThreads();
  return 0;
}
