/*
 * Catches five fatal signals on an alternate stack, describes the fault in a CrashContext and lets
 * a callback decide whether the process dies or the earlier handler gets the signal.
 * InstallCrashSignals has to run first: it warms up the system services, keeps the earlier
 * handlers in g_previous and routes the signals to OnSignal. One thread at a time owns
 * g_handlerThread while it reports, and the helpers for symbols and modules rely on that, because
 * they share static buffers. The remaining helpers build text, compute the local time, write files
 * and start a reporter program with plain system calls.
 */
#include "platform/CrashSignals.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace platform {
namespace {

// The order is shared with g_previous: IndexOf turns a signal into the slot that holds its earlier
// handler.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
// Large enough for the unwinder, dladdr and the demangler's own stack use.
constexpr size_t kAltStackSize = 256 * 1024;
// A fault this close to the stack pointer is a push or a frame that ran off
// the end of the stack.
constexpr uintptr_t kOverflowReach = 64 * 1024;

CrashSignalCallback g_callback = nullptr;
struct sigaction g_previous[kSignalCount];
// While this is set, a further install must not record the handlers again, or OnSignal would be
// stored as its own predecessor and chaining would call it endlessly.
bool g_installed = false;
// The thread writing the crash report; 0 while none is. Lock-free, so safe
// to touch inside the handler.
std::atomic<int> g_handlerThread{0};

char g_executable[4096];
long g_utcOffset = 0;

// Demangler output: malloc'ed at installation so that the usual name fits
// without a new allocation inside the handler.
char* g_demangleBuffer = nullptr;
size_t g_demangleSize = 0;
char g_symbolName[1024];

int IndexOf(int signal) {
  for (int i = 0; i < kSignalCount; ++i)
    if (kSignals[i] == signal) return i;
  return -1;
}

void FillRegisters(const ucontext_t* uc, CrashContext& context) {
#if defined(__x86_64__)
  const greg_t* g = uc->uc_mcontext.gregs;
  CrashRegisters& r = context.registers;
  r.rax = g[REG_RAX]; r.rbx = g[REG_RBX]; r.rcx = g[REG_RCX]; r.rdx = g[REG_RDX];
  r.rsi = g[REG_RSI]; r.rdi = g[REG_RDI]; r.rbp = g[REG_RBP]; r.rsp = g[REG_RSP];
  r.rip = g[REG_RIP]; r.flags = g[REG_EFL];
  // cs, gs, fs and (on newer kernels) ss share one slot; ds and es are not kept.
  uint64_t segments = static_cast<uint64_t>(g[REG_CSGSFS]);
  // The lowest 16 bits hold cs and the highest ss: a slot of 0x002B000000000033 gives cs 0x33, ss
  // 0x2B, and zero for gs and fs.
  r.cs = segments & 0xFFFF;
  r.gs = (segments >> 16) & 0xFFFF;
  r.fs = (segments >> 32) & 0xFFFF;
  r.ss = (segments >> 48) & 0xFFFF;
  context.pc = r.rip;
#else
  (void)uc;
#endif
}

// With the stack pointer at 0x70000000, a fault at 0x6FFFFFF8 counts as an overflow and a null
// access at 0x10 does not. The reach is added on both sides rather than subtracted, so a small
// address cannot wrap below zero.
bool IsStackOverflow(const CrashContext& context) {
  if (context.signal != SIGSEGV) return false;
  uintptr_t sp = context.registers.rsp;
  uintptr_t address = context.address;
  return address + kOverflowReach > sp && address < sp + kOverflowReach;
}

void ResetToDefault(int signal) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// Hands the signal to whatever was installed before us.
void ChainToPrevious(int signal, siginfo_t* info, void* uc) {
  int index = IndexOf(signal);
  const struct sigaction& previous = g_previous[index];
  // The flag tells which member of the handler union was filled in, so it has to be tested before
  // either is read.
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(signal, info, uc);
    return;
  }
  if (previous.sa_handler == SIG_IGN) return;
  if (previous.sa_handler != SIG_DFL) {
    previous.sa_handler(signal);
    return;
  }
  ResetToDefault(signal);
  raise(signal);
}

// Only one thread reports: a fault inside the handler ends the process at
// once, and a second thread faulting meanwhile waits until the first is done
// (normally the process then dies with the first one's signal).
bool EnterHandler(int signal) {
  int self = static_cast<int>(syscall(SYS_gettid));
  for (;;) {
    // A failed exchange writes the present owner into expected, so it must be zeroed again on each
    // round. That owner then tells a fault inside the report from one on another thread.
    int expected = 0;
    if (g_handlerThread.compare_exchange_strong(expected, self)) return true;
    if (expected == self) {
      ResetToDefault(signal);
      raise(signal);
      return false;
    }
    struct timespec pause = {0, 100 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

void OnSignal(int signal, siginfo_t* info, void* uc) {
  if (!EnterHandler(signal)) return;
  CrashContext context;
  context.signal = signal;
  context.code = info ? info->si_code : 0;
  context.address = info ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
  if (uc) FillRegisters(static_cast<const ucontext_t*>(uc), context);
  // This needs the signal, the address and the stack pointer, so it comes after the registers are
  // filled in.
  context.stackOverflow = IsStackOverflow(context);
  bool die = g_callback ? g_callback(context) : false;
  if (!die) {
    // The slot is freed before chaining because the earlier handler need not return; a waiting
    // thread can then report. On the fatal path it stays taken, so no second report begins while
    // the process dies.
    g_handlerThread.store(0);
    ChainToPrevious(signal, info, uc);
    return;
  }
  // The signal stays blocked until the handler returns; then the default
  // action ends the process with it (also for a SIGABRT sent from outside).
  ResetToDefault(signal);
  raise(signal);
}

bool SetUpAltStack() {
  stack_t current;
  // A large enough stack that the thread already has is kept; a smaller one is replaced.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) &&
      current.ss_size >= kAltStackSize)
    return true;
  void* memory = mmap(nullptr, kAltStackSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return false;
  stack_t stack;
  stack.ss_sp = memory;
  stack.ss_size = kAltStackSize;
  stack.ss_flags = 0;
  // From here on the kernel uses the mapping as this thread's signal stack, so it is unmapped only
  // when the call was refused.
  if (sigaltstack(&stack, nullptr) == 0) return true;
  munmap(memory, kAltStackSize);
  return false;
}

// The first backtrace loads the unwinder and the first dladdr and demangling
// may allocate: do them now, not inside the handler.
void WarmUp() {
  void* frames[4];
  backtrace(frames, 4);
  Dl_info info;
  dladdr(reinterpret_cast<void*>(&WarmUp), &info);
  if (!g_demangleBuffer) {
    g_demangleSize = 4096;
    g_demangleBuffer = static_cast<char*>(std::malloc(g_demangleSize));
  }
  // readlink adds no terminator, so one byte is held back for it. A failure returns -1 and leaves
  // an empty path.
  ssize_t length = readlink("/proc/self/exe", g_executable, sizeof g_executable - 1);
  g_executable[length > 0 ? length : 0] = '\0';
  RefreshCrashClock();
}

}  // namespace

bool PrepareCrashStackForThread() { return SetUpAltStack(); }

bool InstallCrashSignals(CrashSignalCallback callback) {
  if (!callback) {
    if (g_installed)
      for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
    g_callback = nullptr;
    return true;
  }
  // The callback is set before the handlers, so a signal arriving during installation finds it. A
  // later call with another callback stops after this exchange.
  g_callback = callback;
  if (g_installed) return true;
  WarmUp();
  bool ok = SetUpAltStack();
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = &OnSignal;
  // SA_ONSTACK moves the handler to the alternate stack; after a stack overflow there would be no
  // room to run it on the normal one.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < kSignalCount; ++i)
    ok = sigaction(kSignals[i], &action, &g_previous[i]) == 0 && ok;
  g_installed = true;
  return ok;
}

// SIGSEGV is divided by the stackOverflow flag that OnSignal set, the other signals by their
// si_code. SIGABRT has no case and gives 0.
uint32_t CrashExceptionCode(const CrashContext& context) {
  switch (context.signal) {
    case SIGFPE:
      switch (context.code) {
        case FPE_INTDIV: return 0xC0000094;
        case FPE_INTOVF: return 0xC0000095;
        case FPE_FLTDIV: return 0xC000008E;
        case FPE_FLTOVF: return 0xC0000091;
        case FPE_FLTUND: return 0xC0000093;
        case FPE_FLTRES: return 0xC000008F;
        case FPE_FLTINV: return 0xC0000090;
        default: return 0;
      }
    case SIGSEGV: return context.stackOverflow ? 0xC00000FD : 0xC0000005;
    case SIGILL: return context.code == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
    case SIGBUS: return context.code == BUS_ADRALN ? 0x80000002 : 0;
    default: return 0;
  }
}

const char* CrashSignalText(int signal) {
  // Unlike strsignal, sigdescr_np neither allocates nor touches the locale.
  const char* text = sigdescr_np(signal);
  return text ? text : "Unknown signal";
}

CrashText::CrashText(char* buffer, size_t capacity) : m_buffer(buffer), m_capacity(capacity) {
  if (m_capacity) m_buffer[0] = '\0';
}

void CrashText::Clear() {
  m_length = 0;
  if (m_capacity) m_buffer[0] = '\0';
}

// Keeps m_length at most m_capacity - 1, so the terminator fits. The capacity is tested first
// because Room() would wrap to a huge number for an empty buffer.
CrashText& CrashText::Add(const char* text, size_t length) {
  if (!m_capacity || !text) return *this;
  size_t count = length < Room() ? length : Room();
  std::memcpy(m_buffer + m_length, text, count);
  m_length += count;
  m_buffer[m_length] = '\0';
  return *this;
}

CrashText& CrashText::Add(const char* text) { return text ? Add(text, std::strlen(text)) : *this; }

// The digit count is held to 1..16 and then grows with the value: 0xA with 4 digits gives "000A",
// 0x1234 with 2 digits gives "1234". Since the count stays below 16 in the test, the shift never
// reaches 64.
CrashText& CrashText::Hex(uint64_t value, int digits) {
  char out[17];
  int count = digits < 1 ? 1 : (digits > 16 ? 16 : digits);
  // Wider values keep all their digits, as printf would.
  while (count < 16 && (value >> (4 * count)) != 0) ++count;
  for (int i = count - 1; i >= 0; --i, value >>= 4) out[i] = "0123456789ABCDEF"[value & 0xF];
  return Add(out, count);
}

// Fills the buffer from its end, lowest digit first. The width counts digits without the sign, so
// -7 with width 3 gives "-007"; 20 digits and a sign fit in the 24 bytes.
CrashText& CrashText::Dec(int64_t value, int width) {
  char out[24];
  int length = 0;
  bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
  // counterpart does not fit the signed type.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    out[sizeof out - 1 - length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude && length < 20);
  while (length < width && length < 20) out[sizeof out - 1 - length++] = '0';
  if (negative) out[sizeof out - 1 - length++] = '-';
  return Add(out + sizeof out - length, length);
}

void RefreshCrashClock() {
  tzset();
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) g_utcOffset = local.tm_gmtoff;
}

CrashTime CrashLocalTime() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  int64_t seconds = static_cast<int64_t>(now.tv_sec) + g_utcOffset;
  // Rounds down, not towards zero, for times before 1970: -1 second gives day -1 and a rest of
  // 86399, which is 23:59:59.
  int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
  int64_t rest = seconds - days * 86400;
  CrashTime time;
  time.hour = static_cast<int>(rest / 3600);
  time.minute = static_cast<int>(rest / 60 % 60);
  time.second = static_cast<int>(rest % 60);
  // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
  int64_t z = days + 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  time.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  time.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
  return time;
}

namespace {

// Moves the caller's pointer to the first character that is not a lower-case hex digit. Without
// digits it returns 0 and leaves the pointer alone.
uintptr_t ParseHex(const char*& p, const char* end) {
  uintptr_t value = 0;
  for (; p < end; ++p) {
    char c = *p;
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + static_cast<uintptr_t>(digit);
  }
  return value;
}

// One line of /proc/self/maps: "start-end perms offset dev inode   path".
bool VisitMapsLine(char* line, char* end, CrashModuleVisitor visit, void* user) {
  const char* p = line;
  uintptr_t start = ParseHex(p, end);
  if (p >= end || *p != '-') return false;
  ++p;
  ParseHex(p, end);
  // The pointer stands on the space before the permissions, as in " r-xp ", so p[3] is the execute
  // flag and six characters lead to the offset.
  if (end - p < 6) return false;
  bool executable = p[3] == 'x';
  p += 6;
  uintptr_t offset = ParseHex(p, end);
  for (int field = 0; field < 2; ++field) {  // dev and inode
    while (p < end && *p == ' ') ++p;
    while (p < end && *p != ' ') ++p;
  }
  while (p < end && *p == ' ') ++p;
  if (!executable || p >= end) return false;
  *end = '\0';
  // Subtracting the file offset gives the module's base: a start of 7f0000028000 with offset 28000
  // yields 7f0000000000. The path points into the read buffer, so the visitor must copy it to keep
  // it.
  visit(start - offset, p, user);
  return true;
}

}  // namespace

bool ListCrashModules(CrashModuleVisitor visit, void* user, int limit) {
  int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Static to keep 8 KB off the signal stack; two calls must therefore not overlap.
  static char buffer[8192];
  size_t filled = 0;
  int count = 0;
  for (;;) {
    ssize_t got = read(fd, buffer + filled, sizeof buffer - 1 - filled);
    if (got <= 0) break;
    filled += static_cast<size_t>(got);
    char* lineStart = buffer;
    char* newline;
    while (count < limit &&
           (newline = static_cast<char*>(std::memchr(lineStart, '\n', buffer + filled - lineStart)))) {
      if (VisitMapsLine(lineStart, newline, visit, user)) ++count;
      lineStart = newline + 1;
    }
    if (count >= limit) break;
    filled -= static_cast<size_t>(lineStart - buffer);
    // The unfinished last line moves to the front, and the next read completes it.
    std::memmove(buffer, lineStart, filled);
    if (filled == sizeof buffer - 1) filled = 0;  // a line longer than the buffer is dropped
  }
  close(fd);
  return true;
}

bool LookUpCrashSymbol(uintptr_t address, CrashSymbol& symbol) {
  Dl_info info;
  symbol = CrashSymbol();
  if (!dladdr(reinterpret_cast<void*>(address), &info) || !info.dli_fname) return false;
  symbol.modulePath = info.dli_fname;
  symbol.moduleBase = reinterpret_cast<uintptr_t>(info.dli_fbase);
  if (!info.dli_sname) return true;
  const char* name = info.dli_sname;
  int status = -1;
  if (g_demangleBuffer) {
    size_t size = g_demangleSize;
    char* demangled = abi::__cxa_demangle(info.dli_sname, g_demangleBuffer, &size, &status);
    if (status == 0 && demangled) {
      g_demangleBuffer = demangled;  // it may have grown the buffer
      g_demangleSize = size > g_demangleSize ? size : g_demangleSize;
      name = demangled;
    }
  }
  // The copy gives the name a fixed home, whether it came from the demangler or from the module's
  // own table. Longer names are cut at 1023 characters.
  CrashText(g_symbolName, sizeof g_symbolName).Add(name);
  symbol.name = g_symbolName;
  symbol.displacement = address - reinterpret_cast<uintptr_t>(info.dli_saddr);
  return true;
}

int CaptureCrashFrames(const CrashContext& context, uintptr_t* frames, int capacity) {
  if (capacity <= 0) return 0;
  void* raw[128];
  int count = backtrace(raw, 128);
  // Skip the handler's own frames: the walk through the signal frame gives
  // the faulting instruction itself.
  int first = -1;
  for (int i = 0; i < count && first < 0; ++i)
    if (reinterpret_cast<uintptr_t>(raw[i]) == context.pc) first = i;
  int written = 0;
  // When the walk does not pass through the faulting instruction, it is reported alone: setting
  // first to count drops the handler's own frames.
  if (first < 0) {
    frames[written++] = context.pc;
    first = count;
  }
  for (int i = first; i < count && written < capacity; ++i)
    frames[written++] = reinterpret_cast<uintptr_t>(raw[i]);
  return written;
}

const char* CrashFileName(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

const char* CrashExecutablePath() { return g_executable; }

// Repeats after a partial write or an interruption and gives up on other errors. A negative
// descriptor is ignored, so the result of a failed CrashOpenFile can be passed in.
void CrashWrite(int fd, const char* text, size_t length) {
  while (fd >= 0 && length > 0) {
    ssize_t written = write(fd, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text += written;
    length -= static_cast<size_t>(written);
  }
}

void CrashWriteStderr(const char* text) { CrashWrite(STDERR_FILENO, text, std::strlen(text)); }

// Appending does not create the file: without O_CREAT it fails when there is none.
int CrashOpenFile(const char* path, bool append) {
  int flags = O_WRONLY | O_CLOEXEC | (append ? O_APPEND : O_CREAT | O_TRUNC);
  return open(path, flags, 0600);
}

void CrashCloseFile(int fd) {
  if (fd >= 0) close(fd);
}

int CrashThreadId() { return static_cast<int>(syscall(SYS_gettid)); }

bool IsExecutableFile(const char* path) {
  struct stat info;
  return path && path[0] && stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
         access(path, X_OK) == 0;
}

// True means that the child process was made; an execve that fails in the child is not seen here.
bool StartCrashReporter(const char* path) {
  if (!IsExecutableFile(path)) return false;
  // _Fork runs no fork handlers, so it is safe inside a signal handler.
  pid_t child = _Fork();
  if (child < 0) return false;
  if (child == 0) {
    // The signal mask survives fork and execve, so without this the reporter would start with the
    // crash signal blocked.
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    char* const argv[] = {const_cast<char*>(path), nullptr};
    execve(path, argv, environ);
    _exit(127);
  }
  return true;
}

}  // namespace platform
