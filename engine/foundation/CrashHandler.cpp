/*
 * Catches fatal signals and std::terminate, and writes a dump file and a block in the log before
 * starting a reporter program. A static at the end of the file installs it before main; a signal
 * then passes through SignalCallback and TopLevelExceptionFilter to the installed callback,
 * normally OnCrash. The handler works from fixed static buffers and paths prepared earlier, since
 * the heap may be unusable after a crash. The text functions share one buffer, so each returned
 * string must be written out before the next one is formatted.
 */
#include "foundation/CrashHandler.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "foundation/FileSystem.h"
#include "foundation/Log.h"
#include "foundation/PropertyBinding.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cLogger.h"

using platform::CrashContext;
using platform::CrashText;

namespace {

constexpr int kMaxModules = 250;
constexpr int kMaxFrames = 64;
constexpr size_t kPathSize = 4096;

CrashCallbackFn g_callback = nullptr;
bool g_signalsInstalled = false;
// Set before std::terminate so that OnTerminate can name the cause.
bool g_pureCall = false;

// Shared by the description, register and stack texts.
char g_text[1024];
// Larger than g_text, so a full message still fits with the thread number and separators in front
// of it.
char g_line[1200];
char g_logDirectory[kPathSize];
char g_dumpFolder[kPathSize];
char g_reporter[kPathSize];
int g_logFd = -1;
int g_dumpFd = -1;

// The captured trace and the position in it, shared by FirstStackFrameText and NextStackFrameText;
// only one walk can be under way at a time.
uintptr_t g_frames[kMaxFrames];
int g_frameCount = 0;
int g_frameIndex = 0;
uint16_t g_codeSegment = 0;

struct cExceptionNameEntry {
  uint32_t code;
  const char* name;
};

constexpr cExceptionNameEntry kExceptionNames[] = {
    {0x80000001, "EXCEPTION_GUARD_PAGE"},
    {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {0x80000003, "EXCEPTION_BREAKPOINT"},
    {0x80000004, "EXCEPTION_SINGLE_STEP"},
    {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
    {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
    {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
    {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
    {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
    {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
    {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
    {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
    {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
    {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
    {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
    {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
};

// Holds "log_directory" for the configuration and keeps a copy in a fixed
// buffer for the handler. Never freed: the binding may outlive every static.
class cCrashSettings {
 public:
  std::string GetLogDirectory() const { return m_logDirectory; }
  void SetLogDirectory(const std::string& folder) {
    m_logDirectory = folder;
    CrashText(g_logDirectory, sizeof g_logDirectory).Add(folder.c_str());
  }

 private:
  std::string m_logDirectory;
};

cCrashSettings* g_settings = nullptr;

// One line of the crash block in the logger's layout, to the debugger output
// (standard error) and to the open log file.
void CrashLog(const char* message) {
  // Built in g_line because the message often lies in g_text, which must stay intact while it is
  // read.
  CrashText line(g_line, sizeof g_line);
  line.Add(" > ").Dec(platform::CrashThreadId()).Add(" > ").Add(message).Add("\n");
  platform::CrashWrite(2, line.Text(), line.Length());
  platform::CrashWrite(g_logFd, line.Text(), line.Length());
}

void DumpWrite(const char* text) {
  platform::CrashWrite(g_dumpFd, text, std::strlen(text));
}

// Crash lines use a descriptor of their own, opened from the logger's file name. Without an open,
// named log it stays -1.
void OpenCrashLog() {
  g_logFd = -1;
  cLogger* logger = cLogger::Existing();
  if (logger && logger->IsOpened() && !logger->GetFileName().empty())
    g_logFd = platform::CrashOpenFile(logger->GetFileName().c_str(), true);
}

void AppendSymbol(CrashText& text, const platform::CrashSymbol& symbol) {
  if (!symbol.name) return;
  text.Add(", ").Add(symbol.name);
  // Demangled names carry their parameter list already.
  if (!std::strchr(symbol.name, '(')) text.Add("()");
  text.Add("+").Dec(static_cast<int64_t>(symbol.displacement), 4).Add(" byte(s)");
}

// Called for each module by ListLoadedModules; user points to that function's int counter.
void AppendModuleLine(uintptr_t base, const char* path, void* user) {
  CrashText text(g_text, sizeof g_text);
  text.Add("   0x").Hex(base, 16).Add(" - ").Add(path);
  CrashLog(text.Text());
  ++*static_cast<int*>(user);
}

// The frame's text; null when no module holds its address.
const char* FrameText(int index) {
  // Null ends the callers' loops, so a trace stops at the end of the capture or at the first frame
  // that has no module.
  if (index >= g_frameCount) return nullptr;
  uintptr_t pc = g_frames[index];
  // A return address may already lie in the next function: look up the call.
  uintptr_t lookup = index > 0 && pc ? pc - 1 : pc;
  platform::CrashSymbol symbol;
  if (!pc || !platform::LookUpCrashSymbol(lookup, symbol)) return nullptr;
  // The lookup used pc - 1, so the offset is measured again from the function's start to the real
  // pc. With pc 0x4010, the lookup at 0x400F gives 0xF, the start is 0x4000 and the offset becomes
  // 0x10.
  if (symbol.name) symbol.displacement = pc - (lookup - symbol.displacement);
  CrashText text(g_text, sizeof g_text);
  text.Hex(g_codeSegment, 4).Add(":").Hex(pc, 16).Add(" ").Add(platform::CrashFileName(symbol.modulePath));
  AppendSymbol(text, symbol);
  return text.Text();
}

void WriteDump(const CrashContext& context, const platform::CrashTime& time) {
  char name[64];
  FormatCrashDumpName(time, name, sizeof name);
  char path[kPathSize + 64];
  CrashText(path, sizeof path).Add(GetCrashDumpFolder()).Add("/").Add(name);
  g_dumpFd = platform::CrashOpenFile(path, false);
  // Without a dump file OnCrash still goes on to the log and the reporter.
  if (g_dumpFd < 0) return;
  CrashText text(g_text, sizeof g_text);
  uint32_t code = platform::CrashExceptionCode(context);
  text.Add("Signal: ").Dec(context.signal).Add(" (").Add(platform::CrashSignalText(context.signal)).Add(")\n");
  text.Add("Code: ").Dec(context.code).Add("\nException: 0x").Hex(code, 8).Add(" ");
  text.Add(ExceptionName(code) ? ExceptionName(code) : "-").Add("\nAddress: 0x").Hex(context.address, 16);
  text.Add("\nProgram counter: 0x").Hex(context.pc, 16).Add("\n\nRegisters:\n");
  // Must be written before FormatRegisters runs, which reuses g_text.
  DumpWrite(text.Text());
  DumpWrite(FormatRegisters(context));
  DumpWrite("\n\nFrames:\n");
  for (const char* frame = FirstStackFrameText(context); frame; frame = NextStackFrameText()) {
    DumpWrite(frame);
    DumpWrite("\n");
  }
  platform::CrashCloseFile(g_dumpFd);
  g_dumpFd = -1;
}

void WriteCrashBlock(const CrashContext& context) {
  platform::CrashTime time = platform::CrashLocalTime();
  CrashLog("==========CRASH==========");
  CrashText date(g_text, sizeof g_text);
  // Month, day and two-digit year: 2025 % 100 gives 25.
  date.Add("Date: ").Dec(time.month, 2).Add("-").Dec(time.day, 2).Add("-").Dec(time.year % 100, 2);
  date.Add(" ").Dec(time.hour, 2).Add(":").Dec(time.minute, 2).Add(":").Dec(time.second, 2);
  CrashLog(date.Text());
  ListLoadedModules();
  CrashLog(DescribeFault(context));
  CrashLog(FormatRegisters(context));
  CrashLog("Stack trace (DBGHELP.dll):");
  // Captures the stack afresh, as WriteDump's walk has already used up the shared position.
  for (const char* frame = FirstStackFrameText(context); frame; frame = NextStackFrameText())
    CrashLog(frame);
}

// Reports true only for a result of 1, which OnCrash returns; the filter gives 0 when no callback
// is set.
bool SignalCallback(const CrashContext& context) { return TopLevelExceptionFilter(context) == 1; }

void OnTerminate() {
  // Tested before the current exception: a pure virtual call made inside a catch block would
  // otherwise be blamed on the exception being handled there.
  if (g_pureCall) {
    DK_ERROR("Terminating: pure virtual function call");
  } else if (std::exception_ptr error = std::current_exception()) {
    // Rethrowing is the only way to read the pending exception's message.
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      DK_ERROR("Terminating: unhandled exception: %s", e.what());
    } catch (...) {
      DK_ERROR("Terminating: unhandled exception of unknown type");
    }
  } else {
    DK_ERROR("Terminating without an active exception");
  }
  // A terminate handler must not return.
  std::abort();
}

}  // namespace

// The C++ run-time's entry for a call of a pure virtual function; ours logs
// the cause before the terminate handler ends the program.
extern "C" [[noreturn]] void __cxa_pure_virtual() { PureCallHandler(); }

void PureCallHandler() {
  g_pureCall = true;
  DK_ERROR("Pure virtual function call");
  std::terminate();
}

// Works out the reporter's path now, while std::string can still be used, so that the crash path
// only reads a finished buffer.
bool InstallCrashHandler() {
  std::set_terminate(&OnTerminate);
  // Only the copy beside the executable may run: the working folder changes
  // during start-up and may hold anything.
  std::string folder = GetModuleFolder();
  CrashText reporter(g_reporter, sizeof g_reporter);
  // A folder of "/" gets no second slash, giving "/bin/mb.dll". If the folder is unknown, no path
  // is added.
  if (!folder.empty()) reporter.Add(folder.c_str()).Add(folder == "/" ? "" : "/").Add("bin/mb.dll");
  return InstallCrashFilter(&OnCrash);
}

// The signals are installed once and later calls only swap the callback; null removes both. The
// result tells whether the signals are in place, and a failed installation is tried again on the
// next call.
bool InstallCrashFilter(CrashCallbackFn callback) {
  if (!callback) {
    if (g_signalsInstalled) platform::InstallCrashSignals(nullptr);
    g_signalsInstalled = false;
    g_callback = nullptr;
    return true;
  }
  // Set before the signals are installed, so a crash right after that already finds its callback.
  g_callback = callback;
  if (!g_signalsInstalled) g_signalsInstalled = platform::InstallCrashSignals(&SignalCallback);
  return g_signalsInstalled;
}

int TopLevelExceptionFilter(const CrashContext& context) {
  // The stack overflow notice goes to standard error before anything else, even with no callback
  // set.
  if (context.stackOverflow) {
    platform::CrashWriteStderr("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
    platform::CrashWriteStderr("EXCEPTION_STACK_OVERFLOW occurred\n");
    platform::CrashWriteStderr("!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
  }
  if (!g_callback) return 0;
  return g_callback(context);
}

// The dump comes first because it needs no open log. The reporter starts last, when both files are
// written and closed.
int OnCrash(const CrashContext& context) {
  WriteDump(context, platform::CrashLocalTime());
  OpenCrashLog();
  WriteCrashBlock(context);
  platform::CrashCloseFile(g_logFd);
  g_logFd = -1;
  platform::StartCrashReporter(g_reporter);
  return 1;
}

// Returns null for a code outside the table; WriteDump then prints "-" and DescribeFault the
// signal's text.
const char* ExceptionName(uint32_t code) {
  for (const cExceptionNameEntry& entry : kExceptionNames)
    if (entry.code == code) return entry.name;
  return nullptr;
}

// Builds the one-line summary: program, cause, module, address and, if known, the function. An
// address outside the known modules is shown as "<UNKNOWN>". The result lies in g_text.
const char* DescribeFault(const CrashContext& context) {
  uint32_t code = platform::CrashExceptionCode(context);
  const char* name = ExceptionName(code);
  platform::CrashSymbol symbol;
  bool found = platform::LookUpCrashSymbol(context.pc, symbol);
  CrashText text(g_text, sizeof g_text);
  text.Add(platform::CrashFileName(platform::CrashExecutablePath())).Add(" caused an ");
  text.Add(name ? name : platform::CrashSignalText(context.signal)).Add(" in module ");
  text.Add(found ? platform::CrashFileName(symbol.modulePath) : "<UNKNOWN>");
  text.Add(" at ").Hex(context.registers.cs, 4).Add(":").Hex(context.pc, 16);
  if (found) AppendSymbol(text, symbol);
  return text.Text();
}

const char* FormatRegisters(const CrashContext& context) {
  const platform::CrashRegisters& r = context.registers;
  CrashText text(g_text, sizeof g_text);
  text.Add("RAX=").Hex(r.rax, 16).Add("  RBX=").Hex(r.rbx, 16).Add("  RCX=").Hex(r.rcx, 16);
  text.Add("  RDX=").Hex(r.rdx, 16).Add("  RSI=").Hex(r.rsi, 16).Add("\n");
  text.Add("RDI=").Hex(r.rdi, 16).Add("  RBP=").Hex(r.rbp, 16).Add("  RSP=").Hex(r.rsp, 16);
  text.Add("  RIP=").Hex(r.rip, 16).Add("  FLG=").Hex(r.flags, 8).Add("\n");
  text.Add("CS=").Hex(r.cs, 4).Add("   DS=").Hex(r.ds, 4).Add("  SS=").Hex(r.ss, 4);
  text.Add("  ES=").Hex(r.es, 4).Add("   FS=").Hex(r.fs, 4).Add("  GS=").Hex(r.gs, 4);
  return text.Text();
}

// Starts a new walk: captures up to kMaxFrames addresses and resets the position. Call it before
// NextStackFrameText. Every frame is printed with the code segment saved here.
const char* FirstStackFrameText(const CrashContext& context) {
  g_codeSegment = context.registers.cs;
  g_frameCount = platform::CaptureCrashFrames(context, g_frames, kMaxFrames);
  g_frameIndex = 0;
  return FrameText(0);
}

const char* NextStackFrameText() {
  if (g_frameIndex >= g_frameCount) return nullptr;
  // With three frames that all have a module, the calls give frames 1 and 2, then null. The index
  // then rests at 3, so further calls return null too.
  return FrameText(++g_frameIndex);
}

void ListLoadedModules() {
  int count = 0;
  if (!platform::ListCrashModules(&AppendModuleLine, &count, kMaxModules))
    CrashLog("Failed getting loaded modules for this process!");
  // An empty message sets the module list apart from the fault line.
  CrashLog("");
}

// The handler is installed before main, so the configured folder reaches it only through this
// binding. Repeated calls bind the same settings object.
void BindCrashHandlerSettings() {
  if (!g_settings) g_settings = new cCrashSettings();
  BindStringPropertyMethods(GetApplicationConfig()->GetValues(), "log_directory", g_settings,
                            &cCrashSettings::GetLogDirectory, &cCrashSettings::SetLogDirectory);
  platform::RefreshCrashClock();
}

// Tries the configured folder, then the log file's folder, then the working folder.
const char* GetCrashDumpFolder() {
  if (g_logDirectory[0]) return g_logDirectory;
  // Without the setting, the dump still lands beside the log.
  cLogger* logger = cLogger::Existing();
  if (logger && !logger->GetFileName().empty()) {
    const std::string& log = logger->GetFileName();
    const char* slash = std::strrchr(log.c_str(), '/');
    if (slash) {
      // Copies what precedes the last slash: "/data/logs/game.log" gives "/data/logs". For
      // "/game.log" that is empty, and the slash WriteDump adds makes it the root folder.
      CrashText(g_dumpFolder, sizeof g_dumpFolder).Add(log.c_str(), static_cast<size_t>(slash - log.c_str()));
      return g_dumpFolder;
    }
  }
  return ".";
}

const char* GetCrashReporterPath() { return g_reporter; }

// The parts run from year to second, so names sort by time. A name takes 29 characters and the
// terminator, well within WriteDump's 64 bytes.
void FormatCrashDumpName(const platform::CrashTime& time, char* out, int size) {
  CrashText text(out, static_cast<size_t>(size));
  text.Add("crash_log_").Dec(time.year, 4).Dec(time.month, 2).Dec(time.day, 2).Add("-");
  text.Dec(time.hour, 2).Dec(time.minute, 2).Dec(time.second, 2).Add(".dmp");
}

namespace {
// Static installation: the handler covers the program from before main.
const bool g_crashHandlerInstalled = InstallCrashHandler();
}  // namespace
