#pragma once
// The logging front end every part of the program calls. One call carries the
// level, the caller's source position and a printf-style message; the sink
// behind it is the logger service once it exists, standard error before that.

enum eLogLevel { llInfo = 0, llWarning = 1, llError = 2, llFatal = 3 };

// Buffer size of one formatted message, terminator included: longer messages
// are cut to kLogMessageSize - 1 characters, by the front end and the logger alike.
constexpr unsigned kLogMessageSize = 1000;

void LogLine(int level, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Where formatted lines go. The logger installs itself here; null restores the
// standard-error sink. The sink receives the level, position and the already
// formatted message (at most kLogMessageSize - 1 characters).
using LogSinkFn = void (*)(int level, const char* file, int line, const char* message);
void SetLogSink(LogSinkFn sink);

#define DK_LOG(...) ::LogLine(llInfo, __FILE__, __LINE__, __VA_ARGS__)
#define DK_WARNING(...) ::LogLine(llWarning, __FILE__, __LINE__, __VA_ARGS__)
#define DK_ERROR(...) ::LogLine(llError, __FILE__, __LINE__, __VA_ARGS__)
#define DK_FATAL(...) ::LogLine(llFatal, __FILE__, __LINE__, __VA_ARGS__)

// Logs the failed expression and goes on.
#define DK_VERIFY(expr)                                                        \
  do {                                                                         \
    if (!(expr)) ::LogLine(llInfo, __FILE__, __LINE__, "DK_VERIFY FAILED: %s", #expr); \
  } while (0)
