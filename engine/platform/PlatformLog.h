#pragma once
// What the logger and the configuration need from the system: thread ids,
// clocks, local time, the debugger output and the error box.

#include <string>

namespace platform {

// The kernel thread id (gettid).
int GetThreadId();
// Milliseconds of the monotonic clock (wraps within int).
int GetMonotonicMilliseconds();
// The current local time in the ctime layout, with its line feed.
std::string GetCtimeText();
// The current local time through strftime.
std::string FormatLocalTime(const char* format);
// The debugger output: standard error.
void WriteDebugOutput(const std::string& text);
// The text on standard error, then in an error box with the title where one
// can be shown (not without a display or on the offscreen driver).
void ShowErrorMessage(const std::string& title, const std::string& text);

}  // namespace platform
