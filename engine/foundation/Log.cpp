#include "foundation/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<LogSinkFn> g_sink{nullptr};

void StderrSink(int level, const char* file, int line, const char* message) {
  switch (level) {
    case llWarning: std::fprintf(stderr, " > Warning: %s\n", message); break;
    case llError: std::fprintf(stderr, " > %s(%d): Error: %s\n", file, line, message); break;
    case llFatal: std::fprintf(stderr, " > %s(%d): PROGRAM ABORTING! %s\n", file, line, message); break;
    default: std::fprintf(stderr, " > %s\n", message); break;
  }
}

}  // namespace

void SetLogSink(LogSinkFn sink) { g_sink.store(sink); }

void LogLine(int level, const char* file, int line, const char* format, ...) {
  char message[kLogMessageSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  LogSinkFn sink = g_sink.load();
  if (sink) {
    sink(level, file, line, message);
  } else {
    StderrSink(level, file, line, message);
    // A fatal line ends the program through the normal exit path with code
    // 3 (a failure, never 0); the logger sink does the same once installed.
    if (level == llFatal) std::exit(3);
  }
}
