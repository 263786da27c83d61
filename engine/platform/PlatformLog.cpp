/*
 * Thin wrappers over Linux and SDL calls that supply thread ids, clock readings, formatted time
 * and two ways to put text out. They keep no state between calls, so they need no set-up order
 * here.
 */
#include "platform/PlatformLog.h"

#include <SDL.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace platform {

int GetThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

int GetMonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  // Keeping the low 31 bits makes the result non-negative: after 2147483647 ms (about 24.8 days)
  // it restarts at 0.
  return static_cast<int>(ms & 0x7fffffff);
}

std::string GetCtimeText() {
  time_t now = time(nullptr);
  char buffer[64];  // ctime_r needs at least 26 bytes
  if (!ctime_r(&now, buffer)) return "\n";
  return buffer;
}

std::string FormatLocalTime(const char* format) {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  char buffer[128];
  size_t length = strftime(buffer, sizeof buffer, format, &local);
  // strftime returns 0 when the text does not fit, which gives an empty string.
  return std::string(buffer, length);
}

void WriteDebugOutput(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

void ShowErrorMessage(const std::string& title, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace platform
