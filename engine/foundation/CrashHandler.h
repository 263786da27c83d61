#pragma once
// The crash handler. Installed by static initialisation, so it covers the
// whole run: on a fatal signal it writes a text dump next to the logs
// ("log_directory"), appends the crash block to the log (date, modules,
// description, registers, stack trace), starts the crash reporter that ships
// beside the executable (bin/mb.dll), if any, and lets the process die by its
// signal. Everything reached from the signal works in fixed buffers.

#include <cstdint>

#include "platform/CrashSignals.h"

// 1: let the process end; 0: hand the fault on.
using CrashCallbackFn = int (*)(const platform::CrashContext& context);

// Sets the terminate and pure-call handlers, installs OnCrash and resolves
// the crash reporter's path. Called once by a static initialiser.
bool InstallCrashHandler();
// With a callback: it becomes the crash callback and the signal handler is
// installed when it is not. With null: the previous handlers come back and
// the callback is cleared.
bool InstallCrashFilter(CrashCallbackFn callback);
// What the signal handler calls: the stack-overflow lines, then the callback.
int TopLevelExceptionFilter(const platform::CrashContext& context);
// Writes the dump and the crash block and starts the reporter; returns 1.
int OnCrash(const platform::CrashContext& context);

// Texts in one shared buffer, overwritten by the next call.
const char* DescribeFault(const platform::CrashContext& context);
const char* FormatRegisters(const platform::CrashContext& context);
// The stack walk from the faulting frame outwards; null ends it.
const char* FirstStackFrameText(const platform::CrashContext& context);
const char* NextStackFrameText();
// The name of an exception code ("EXCEPTION_INT_DIVIDE_BY_ZERO"), or null.
const char* ExceptionName(uint32_t code);
// Writes one crash-block line per executable module (at most 250).
void ListLoadedModules();

// A pure virtual call: logs it and ends in std::terminate.
[[noreturn]] void PureCallHandler();

// Binds the configuration value "log_directory" so that the dump folder is
// known before a fault (nothing may be looked up inside the handler). Start-up
// calls it once the configuration exists; calling it again rebinds.
void BindCrashHandlerSettings();
// The folder dumps go to: "log_directory", else the open log's folder, else
// the working folder.
const char* GetCrashDumpFolder();
// The reporter resolved at installation; empty when the executable's folder
// is unknown.
const char* GetCrashReporterPath();
// The dump file name for a time: "crash_log_20261216-203000.dmp".
void FormatCrashDumpName(const platform::CrashTime& time, char* out, int size);
