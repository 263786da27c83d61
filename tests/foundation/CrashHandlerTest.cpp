/*
 * Checks the crash handler from outside and from inside. The fixture's tests start a crash program
 * as a child process, let it die, and examine its exit status, log, dump, stderr and the marker
 * files of reporter scripts. The plain tests call the handler's functions in this process without
 * raising a fault. Some of those change process-wide state, the installed filter and the log
 * directory setting, so their order and clean-up matter.
 */
#include "foundation/CrashHandler.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/FileSystem.h"
#include "foundation/cApplicationConfig.h"

namespace fs = std::filesystem;

namespace {

std::string ReadCrashOutput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Finds each text after the previous one; returns the first one missing.
std::string FirstMissingInOrder(const std::string& text, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    size_t found = text.find(part, at);
    if (found == std::string::npos) return part;
    // Moving past the match enforces the order and makes a text listed twice need two occurrences.
    // An empty result means that all were found.
    at = found + part.size();
  }
  return std::string();
}

// Builds the dump name expected for a given second. The struct tm fields count years from 1900 and
// months from 0, hence the two corrections.
std::string DumpNameAt(time_t when) {
  struct tm local;
  localtime_r(&when, &local);
  platform::CrashTime time{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour, local.tm_min, local.tm_sec};
  char name[64];
  FormatCrashDumpName(time, name, sizeof name);
  return name;
}

void WriteReporter(const fs::path& path, const fs::path& marker, bool executable = true) {
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // can be started.
  std::ofstream(path) << "#!/bin/sh\necho ran > '" << marker.string() << "'\n";
  fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
}

// What one run leaves to examine. The status is waitpid's raw value, to be taken apart with the
// WIF macros; the two times enclose the run in whole seconds.
struct cChildRun {
  int status = 0;
  time_t started = 0;
  time_t ended = 0;
  std::string stderrText;
};

// Runs the crash program with the log folder, in the working folder, with
// ASan leaving the fatal signals to the program's own handler.
cChildRun RunChild(const std::string& program, const std::string& mode, const fs::path& logFolder,
                   const fs::path& workFolder) {
  cChildRun run;
  fs::path errors = logFolder / "stderr.txt";
  // Taken before the fork, as ended is taken after the wait, so the second of the fault lies
  // between them.
  run.started = time(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    // The child leaves with _exit, so it neither runs the test program's exit handlers nor flushes
    // its copied buffers. The codes 120 to 122 tell which step of the set-up failed.
    if (chdir(workFolder.c_str()) != 0) _exit(120);
    int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Descriptor 2 stays redirected across execl, so the file receives whatever the crash program
    // writes to stderr.
    if (fd < 0 || dup2(fd, 2) < 0) _exit(121);
    // Set in the child alone, and before execl, because the sanitizer reads its options when the
    // new program starts.
    setenv("ASAN_OPTIONS",
           "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0:"
           "allow_user_segv_handler=1:detect_leaks=0",
           1);
    // The log folder becomes the program's second argument, which it sets as its log directory.
    // execl returns only on failure.
    execl(program.c_str(), program.c_str(), mode.c_str(), logFolder.c_str(), static_cast<char*>(nullptr));
    _exit(122);
  }
  // Waits for the crash program itself; a reporter it has started may still be running afterwards.
  waitpid(pid, &run.status, 0);
  run.ended = time(nullptr);
  run.stderrText = ReadCrashOutput(errors);
  return run;
}

// Gives each test a folder of its own. Logs and working folder are kept apart, so a file found
// through the working folder can be told from one found elsewhere.
class CrashHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mv_crash_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the string has to be writable and holds the
    // real path only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    m_logs = m_root / "logs";
    m_work = m_root / "work";
    fs::create_directories(m_logs);
    fs::create_directories(m_work);
  }
  void TearDown() override { fs::remove_all(m_root); }

  cChildRun Run(const std::string& mode, const std::string& program = MV_CRASH_CHILD) {
    return RunChild(program, mode, m_logs, m_work);
  }
  std::string Log() const { return ReadCrashOutput(m_logs / "crash_0.txt"); }
  // The dump named after a second of the run, empty when there is none.
  std::string DumpName(const cChildRun& run) const {
    // Dump names have a resolution of one second and the exact second of the fault is unknown, so
    // each second of the run is tried.
    for (time_t t = run.started; t <= run.ended; ++t)
      if (fs::exists(m_logs / DumpNameAt(t))) return DumpNameAt(t);
    return std::string();
  }

  fs::path m_root, m_logs, m_work;
};

TEST_F(CrashHandlerTest, DivisionByZeroWritesBlockAndDumpAndDiesBySignal) {
  cChildRun run = Run("divide");
  // Death by the signal itself is required: a handler that ended the process with an exit code
  // would fail here.
  ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
  EXPECT_EQ(WTERMSIG(run.status), SIGFPE);
  std::string log = Log();
  EXPECT_EQ(FirstMissingInOrder(log, {"==========CRASH==========", "> Date: ", "   0x",
                                      " - /", "/crash_child\n", "crash_child caused an "
                                      "EXCEPTION_INT_DIVIDE_BY_ZERO in module crash_child at ",
                                      "CrashDivideByZero", "RAX=", "RIP=", "CS=",
                                      "Stack trace (DBGHELP.dll):", "crash_child, CrashDivideByZero"}),
            "")
      << log;
  // Module addresses carry 16 hex digits.
  size_t module = log.find("   0x");
  ASSERT_NE(module, std::string::npos);
  // The found text is 5 characters long, so with 16 digits the separator must start at offset 5 +
  // 16 = 21.
  EXPECT_EQ(log.substr(module + 21, 3), " - ");

  std::string dump = DumpName(run);
  ASSERT_FALSE(dump.empty()) << "no dump named after the fault's local time";
  std::string dumpText = ReadCrashOutput(m_logs / dump);
  // The dump is checked as text too; 8 is the number of SIGFPE on Linux.
  EXPECT_EQ(FirstMissingInOrder(dumpText, {"Signal: 8", "EXCEPTION_INT_DIVIDE_BY_ZERO", "RAX=",
                                           "Frames:", "CrashDivideByZero"}),
            "")
      << dumpText;
}

// Null write and recursion both die by SIGSEGV, so the description is what tells them apart. The
// same SIGABRT ends a plain abort and a pure virtual call.
TEST_F(CrashHandlerTest, EveryFaultKindWritesTheBlock) {
  struct Case {
    const char* mode;
    int signal;
    const char* description;
  };
  const Case cases[] = {
      {"null", SIGSEGV, "caused an EXCEPTION_ACCESS_VIOLATION in module crash_child"},
      {"recursion", SIGSEGV, "caused an EXCEPTION_STACK_OVERFLOW in module crash_child"},
      {"abort", SIGABRT, "caused an Aborted in module"},
      {"pure", SIGABRT, "caused an Aborted in module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Emptied for each mode, or the block and dump of the previous one could satisfy the checks.
    fs::remove_all(m_logs);
    fs::create_directories(m_logs);
    cChildRun run = Run(c.mode);
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), c.signal);
    std::string log = Log();
    EXPECT_EQ(FirstMissingInOrder(log, {"==========CRASH==========", "Date: ", c.description, "RAX=",
                                        "Stack trace (DBGHELP.dll):"}),
              "")
        << log;
    EXPECT_FALSE(DumpName(run).empty());
  }
}

TEST_F(CrashHandlerTest, StackOverflowWritesDebuggerLinesFirst) {
  cChildRun run = Run("recursion");
  const std::string bang = "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n";
  // The handler's notice goes to stderr framed by two marker lines, and the crash block must
  // follow it there.
  EXPECT_EQ(FirstMissingInOrder(run.stderrText, {bang + "EXCEPTION_STACK_OVERFLOW occurred\n" + bang,
                                                 "==========CRASH=========="}),
            "")
      << run.stderrText;
  // The trace has to name the recursing function even though its stack was used up.
  EXPECT_NE(Log().find("crash_child, CrashRecurse(int)"), std::string::npos);
}

TEST_F(CrashHandlerTest, PureVirtualCallLogsTheCauseBeforeTheBlock) {
  // The child's base constructor calls a virtual method before the derived part exists, which ends
  // in the runtime's pure call handler. Both messages must be logged ahead of the block.
  Run("pure");
  EXPECT_EQ(FirstMissingInOrder(Log(), {"Pure virtual function call",
                                        "Terminating: pure virtual function call",
                                        "==========CRASH=========="}),
            "");
}

// In the child, two threads wait for each other and then both write through null. The handler has
// to let one of them report while the process still dies by the signal.
TEST_F(CrashHandlerTest, TwoThreadsFaultingTogetherWriteOneBlock) {
  cChildRun run = Run("threads");
  ASSERT_TRUE(WIFSIGNALED(run.status));
  EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
  std::string log = Log();
  size_t first = log.find("==========CRASH==========");
  ASSERT_NE(first, std::string::npos) << log;
  // Searching from one past the first header finds a second block if there is one.
  EXPECT_EQ(log.find("==========CRASH==========", first + 1), std::string::npos) << log;
  EXPECT_NE(log.find("CrashNullWrite"), std::string::npos);
}

TEST_F(CrashHandlerTest, NoFaultNoBlock) {
  cChildRun run = Run("none");
  ASSERT_TRUE(WIFEXITED(run.status));
  // The search is case-sensitive, so the program's own start line with "crash_child" does not
  // match.
  EXPECT_EQ(Log().find("CRASH"), std::string::npos);
  EXPECT_TRUE(DumpName(run).empty());
}

// Only the reporter beside the executable runs, never one in the working
// folder.
TEST_F(CrashHandlerTest, StartsOnlyTheReporterBesideTheExecutable) {
  fs::path app = m_root / "app";
  fs::create_directories(app);
  fs::path program = app / "crash_child";
  // The program is copied so that a reporter can be put beside it without touching the build
  // folder.
  fs::copy_file(MV_CRASH_CHILD, program);
  fs::permissions(program, fs::perms(0755));
  fs::path besideMarker = m_root / "beside_ran";
  fs::path workMarker = m_root / "work_ran";
  WriteReporter(app / "bin" / "mb.dll", besideMarker);
  // Both scripts have the same relative path but separate markers, which shows which folder was
  // used.
  WriteReporter(m_work / "bin" / "mb.dll", workMarker);

  cChildRun run = Run("divide", program.string());
  ASSERT_TRUE(WIFSIGNALED(run.status));
  // The reporter is not waited for.
  for (int i = 0; i < 100 && !fs::exists(besideMarker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The loop above allows up to 100 * 50 ms = 5 seconds and stops early once the marker appears.
  EXPECT_TRUE(fs::exists(besideMarker));
  EXPECT_FALSE(fs::exists(workMarker));
}

TEST_F(CrashHandlerTest, ReporterInTheWorkingFolderAloneNeverRuns) {
  fs::path marker = m_root / "work_ran";
  WriteReporter(m_work / "bin" / "mb.dll", marker);
  cChildRun run = Run("divide");
  ASSERT_TRUE(WIFSIGNALED(run.status));
  EXPECT_FALSE(fs::exists(marker));
  // Only a regular executable file is started.
  WriteReporter(m_root / "plain", marker, false);
  // A file without execute permission is refused, and so is a folder, although folders carry
  // execute bits too.
  EXPECT_FALSE(platform::IsExecutableFile((m_root / "plain").c_str()));
  EXPECT_FALSE(platform::IsExecutableFile(m_root.c_str()));
  EXPECT_TRUE(platform::IsExecutableFile((m_work / "bin" / "mb.dll").c_str()));
}

TEST(CrashHandler, ReporterPathIsBesideTheExecutable) {
  EXPECT_EQ(std::string(GetCrashReporterPath()), GetModuleFolder() + "/bin/mb.dll");
}

// Counts calls, so the test can tell whether a removed callback is still reached.
int g_filterCalls = 0;
int CountingFilter(const platform::CrashContext&) {
  ++g_filterCalls;
  return 0;
}

// The filter: overflow lines first, the callback's verdict, 0 without one;
// removing it puts the previous signal handlers back.
TEST(CrashHandler, FilterInstallAndRemoval) {
  struct sigaction installed;
  // Read before any install here, so the test relies on the handler being in place already.
  // SA_ONSTACK matters for overflows, as the handler cannot run on an exhausted stack.
  sigaction(SIGFPE, nullptr, &installed);
  EXPECT_TRUE(installed.sa_flags & SA_ONSTACK);
  EXPECT_TRUE(installed.sa_flags & SA_SIGINFO);

  platform::CrashContext overflow;
  overflow.signal = SIGSEGV;
  overflow.stackOverflow = true;
  EXPECT_TRUE(InstallCrashFilter(&CountingFilter));
  testing::internal::CaptureStderr();
  // The filter is called directly with a made-up context, so no signal is raised and stderr can be
  // captured.
  EXPECT_EQ(TopLevelExceptionFilter(overflow), 0);
  std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(lines, "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\nEXCEPTION_STACK_OVERFLOW occurred\n"
                   "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\n");
  EXPECT_EQ(g_filterCalls, 1);

  // Null removes the filter. The action for SIGFPE must then differ from the first one, and the
  // counter must stay at 1.
  EXPECT_TRUE(InstallCrashFilter(nullptr));
  struct sigaction removed;
  sigaction(SIGFPE, nullptr, &removed);
  EXPECT_NE(removed.sa_sigaction, installed.sa_sigaction);
  overflow.stackOverflow = false;
  EXPECT_EQ(TopLevelExceptionFilter(overflow), 0);
  EXPECT_EQ(g_filterCalls, 1);

  // Puts the regular callback back for the tests that follow, and checks that the same signal
  // handler returns with it.
  EXPECT_TRUE(InstallCrashFilter(&OnCrash));
  sigaction(SIGFPE, nullptr, &removed);
  EXPECT_EQ(removed.sa_sigaction, installed.sa_sigaction);
}

TEST(CrashHandler, ExceptionNames) {
  EXPECT_STREQ(ExceptionName(0xC0000094), "EXCEPTION_INT_DIVIDE_BY_ZERO");
  EXPECT_STREQ(ExceptionName(0xC00000FD), "EXCEPTION_STACK_OVERFLOW");
  EXPECT_STREQ(ExceptionName(0x80000002), "EXCEPTION_DATATYPE_MISALIGNMENT");
  // A code without a name gives null, not a substitute text, so callers have to test for it.
  EXPECT_EQ(ExceptionName(0xC0000001), nullptr);
  EXPECT_EQ(ExceptionName(0), nullptr);
}

// The same SEGV_MAPERR maps to two codes, depending on the stackOverflow flag. An expected 0 marks
// a signal without a matching exception code, such as SIGABRT.
TEST(CrashHandler, SignalCodesMapToExceptionCodes) {
  struct Case {
    int signal, code;
    bool overflow;
    uint32_t expected;
  };
  const Case cases[] = {
      {SIGFPE, FPE_INTDIV, false, 0xC0000094}, {SIGFPE, FPE_INTOVF, false, 0xC0000095},
      {SIGFPE, FPE_FLTDIV, false, 0xC000008E}, {SIGFPE, FPE_FLTINV, false, 0xC0000090},
      {SIGFPE, FPE_FLTUND, false, 0xC0000093}, {SIGFPE, FPE_FLTSUB, false, 0},
      {SIGSEGV, SEGV_MAPERR, false, 0xC0000005}, {SIGSEGV, SEGV_MAPERR, true, 0xC00000FD},
      {SIGILL, ILL_PRVOPC, false, 0xC0000096}, {SIGILL, ILL_ILLOPC, false, 0xC000001D},
      {SIGBUS, BUS_ADRALN, false, 0x80000002}, {SIGBUS, BUS_ADRERR, false, 0},
      {SIGABRT, 0, false, 0},
  };
  for (const Case& c : cases) {
    platform::CrashContext context;
    context.signal = c.signal;
    context.code = c.code;
    context.stackOverflow = c.overflow;
    EXPECT_EQ(platform::CrashExceptionCode(context), c.expected) << c.signal << "/" << c.code;
  }
  EXPECT_STREQ(platform::CrashSignalText(SIGABRT), "Aborted");
}

TEST(CrashHandler, FixedBufferTextsAndDumpName) {
  // 16 bytes hold 15 characters and the terminator. The first text takes 12, so just "too" of the
  // next one fits; the rest is cut without an overrun.
  char buffer[16];
  platform::CrashText text(buffer, sizeof buffer);
  text.Hex(0xAB, 4).Add(":").Dec(7, 3).Add(" ").Dec(-12);
  EXPECT_STREQ(text.Text(), "00AB:007 -12");
  text.Add("too long for the rest");
  EXPECT_EQ(text.Length(), 15u);
  EXPECT_STREQ(text.Text(), "00AB:007 -12too");
  text.Clear();
  // The width is a minimum: nine digits are written in full although 4 were asked for.
  EXPECT_STREQ(text.Hex(0x123456789ULL, 4).Text(), "123456789");

  char name[64];
  FormatCrashDumpName({2026, 3, 4, 5, 6, 7}, name, sizeof name);
  EXPECT_STREQ(name, "crash_log_20260304-050607.dmp");
}

TEST(CrashHandler, LocalTimeMatchesTheSystemClock) {
  platform::RefreshCrashClock();
  // The same clock as the crash time: time() may read a coarser clock that
  // lags a few milliseconds behind at a second's turn.
  const auto realSeconds = [] {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec;
  };
  // The tested call lies between two clock readings. If the second turns in between, the name may
  // match either of them, so the loop accepts each one in the range.
  time_t before = realSeconds();
  platform::CrashTime now = platform::CrashLocalTime();
  time_t after = realSeconds();
  bool matched = false;
  for (time_t t = before; t <= after; ++t) matched = matched || DumpNameAt(t) == [&] {
    char name[64];
    FormatCrashDumpName(now, name, sizeof name);
    return std::string(name);
  }();
  EXPECT_TRUE(matched);
}

TEST(CrashHandler, DumpFolderFollowsTheLogDirectory) {
  BindCrashHandlerSettings();
  // Set after the binding, to show that the dump folder follows a later change of the setting. The
  // value remains in the configuration when the test ends.
  GetApplicationConfig()->SetString("log_directory", "/tmp/crash-logs-here");
  EXPECT_STREQ(GetCrashDumpFolder(), "/tmp/crash-logs-here");
  EXPECT_EQ(GetApplicationConfig()->GetString("log_directory"), "/tmp/crash-logs-here");
}

}  // namespace
