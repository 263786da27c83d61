#pragma once
// The system side of the crash handler: fatal signals on an alternate stack,
// the faulting thread's registers, the loaded modules, the stack frames and
// symbols. Everything below except the Install/Prepare calls runs inside a
// signal handler: it allocates nothing, takes no lock and writes with write(2).

#include <cstddef>
#include <cstdint>

namespace platform {

struct CrashRegisters {
  uint64_t rax = 0, rbx = 0, rcx = 0, rdx = 0, rsi = 0;
  uint64_t rdi = 0, rbp = 0, rsp = 0, rip = 0, flags = 0;
  uint16_t cs = 0, ds = 0, ss = 0, es = 0, fs = 0, gs = 0;
};

struct CrashContext {
  int signal = 0;
  int code = 0;            // si_code
  uintptr_t address = 0;   // si_addr: the faulting data or code address
  uintptr_t pc = 0;        // the faulting instruction
  bool stackOverflow = false;
  CrashRegisters registers;
};

// Called on the faulting thread, on the alternate stack. True lets the
// process die by its signal; false hands the signal to the handler that was
// in place before installation.
using CrashSignalCallback = bool (*)(const CrashContext& context);

// Installs the handler for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT with an
// alternate stack for the calling thread and warms up the unwinder, the symbol
// lookup and the clock. Null puts the previous handlers back.
bool InstallCrashSignals(CrashSignalCallback callback);
// Gives the calling thread its own alternate stack (the stack overflow of a
// thread without one is not reported). The installing thread has one.
bool PrepareCrashStackForThread();

// The exception code the fault is known by (0xC0000094 for an integer
// division by zero and so on), 0 when it has none.
uint32_t CrashExceptionCode(const CrashContext& context);
// The system's text for a signal ("Aborted"); never null.
const char* CrashSignalText(int signal);

// Fixed-size text being built in place; a text that does not fit is cut.
class CrashText {
 public:
  CrashText(char* buffer, size_t capacity);
  CrashText& Add(const char* text);
  CrashText& Add(const char* text, size_t length);
  CrashText& Hex(uint64_t value, int digits);           // upper case, zero-padded
  CrashText& Dec(int64_t value, int width = 0);         // zero-padded to width
  void Clear();
  const char* Text() const { return m_buffer; }
  size_t Length() const { return m_length; }
  size_t Room() const { return m_capacity - 1 - m_length; }

 private:
  char* m_buffer;
  size_t m_capacity;
  size_t m_length = 0;
};

// The local time, from the UTC offset taken when the handler was installed.
struct CrashTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
CrashTime CrashLocalTime();
// Takes the UTC offset again (daylight saving may have changed it).
void RefreshCrashClock();

// Calls `visit` for every executable mapping of the process, at most `limit`
// of them. False when the mappings cannot be read.
using CrashModuleVisitor = void (*)(uintptr_t base, const char* path, void* user);
bool ListCrashModules(CrashModuleVisitor visit, void* user, int limit);

struct CrashSymbol {
  const char* modulePath = nullptr;  // full path of the module holding the address
  uintptr_t moduleBase = 0;
  const char* name = nullptr;        // demangled when possible; null without a symbol
  uintptr_t displacement = 0;
};
// False when no module holds the address. The texts live in a shared buffer
// that the next call overwrites.
bool LookUpCrashSymbol(uintptr_t address, CrashSymbol& symbol);

// The return addresses from the faulting frame outwards.
int CaptureCrashFrames(const CrashContext& context, uintptr_t* frames, int capacity);

// The text after the last '/'.
const char* CrashFileName(const char* path);
// The running executable's full path, taken at installation.
const char* CrashExecutablePath();

void CrashWrite(int fd, const char* text, size_t length);
void CrashWriteStderr(const char* text);
// -1 on failure.
int CrashOpenFile(const char* path, bool append);
void CrashCloseFile(int fd);
int CrashThreadId();

// Starts the program with no arguments and does not wait for it. Only a
// regular file with execute permission is started. False when it was not.
bool StartCrashReporter(const char* path);
// True for a regular file the process may execute.
bool IsExecutableFile(const char* path);

}  // namespace platform
