/*
 * Runs the logger against real files in a temporary home and reads them back to check rotation,
 * line layout, threads and the fatal exit. A typical test sets the config, opens the logger,
 * writes lines, destroys the singletons and only then reads the file, because the footer is
 * written at that teardown. The config is a singleton too, so it has to be filled again after a
 * teardown that another Open follows.
 */
#include "foundation/cLogger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "ConfigTestSupport.h"
#include "foundation/Log.h"
#include "foundation/cApplicationConfig.h"
#include "platform/PlatformLog.h"

namespace fs = std::filesystem;

namespace {

class cLoggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    folder = home.Root() / "logs";
    fs::create_directories(folder);
    PrepareConfig();
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }

  void PrepareConfig() {
    GetApplicationConfig()->SetString("short_name", "s");
    GetApplicationConfig()->SetString("log_directory", folder.string());
  }
  // One run of the program: open, log, tear down (which writes the footer).
  void Run(const std::string& message = "run") {
    PrepareConfig();
    GetLogger()->Open(true, true, false);
    DK_LOG("%s", message.c_str());
    SingletoneBase::DestroyAll();
  }
  fs::path Log(int n) const { return folder / ("s_" + std::to_string(n) + ".txt"); }
  void MakeLogs(int count) {
    for (int i = 0; i < count; ++i) cfgtest::WriteFile(Log(i), "old " + std::to_string(i));
  }
  int CountLogs() const {
    int count = 0;
    // Counts by file type, not by name, and is_regular_file follows links, so a link to a file
    // would count as well.
    for (const auto& entry : fs::directory_iterator(folder)) count += entry.is_regular_file();
    return count;
  }
  std::string Tid() const { return std::to_string(platform::GetThreadId()); }

  cfgtest::TempHome home;
  fs::path folder;
};

TEST_F(cLoggerTest, RotationKeepsFiveFilesAndTheNewestHasTheHighestNumber) {
  MakeLogs(5);
  // With five logs present, Open drops s_0.txt, moves s_1 to s_4 down by one and starts the new
  // log as s_4.txt.
  GetLogger()->Open(true, true, false);
  EXPECT_EQ(GetLogger()->GetFileName(), Log(4).string());
  SingletoneBase::DestroyAll();
  EXPECT_EQ(CountLogs(), 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(cfgtest::ReadFile(Log(i)), "old " + std::to_string(i + 1));
  EXPECT_EQ(cfgtest::ReadFile(Log(4)).rfind("======== s Log: ", 0), 0u);
}

TEST_F(cLoggerTest, RotationWithFewFilesRenamesNothing) {
  MakeLogs(3);
  // Returns a bare file name with the count of logs as its number: three logs, 0 to 2, give
  // s_3.txt. It creates no file, so the second call below gives the same name.
  EXPECT_EQ(RotateLogFiles("s", folder.string()), "s_3.txt");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cfgtest::ReadFile(Log(i)), "old " + std::to_string(i));
  // Other names in the folder are not the logger's business.
  cfgtest::WriteFile(folder / "s.txt", "x");
  cfgtest::WriteFile(folder / "other_0.txt", "x");
  EXPECT_EQ(RotateLogFiles("s", folder.string()), "s_3.txt");
}

// A link among the logs is no log: not counted, and a link at the new log's
// name is replaced by a fresh file, never written through.
TEST_F(cLoggerTest, ALinkAmongTheLogsIsNeitherCountedNorWrittenThrough) {
  MakeLogs(1);
  const fs::path theirs = home.Root() / "theirs";
  cfgtest::WriteFile(theirs, "theirs");
  // Only s_0.txt is a real log, so the next number is 1, the name this link holds. Counting links
  // too would give 3.
  fs::create_symlink(theirs, Log(1));
  fs::create_symlink(theirs, Log(3));
  EXPECT_EQ(RotateLogFiles("s", folder.string()), "s_1.txt");
  Run("mine");
  EXPECT_FALSE(fs::is_symlink(Log(1)));
  EXPECT_NE(cfgtest::ReadFile(Log(1)).find("> mine\n"), std::string::npos);
  EXPECT_EQ(cfgtest::ReadFile(theirs), "theirs");
  EXPECT_EQ(cfgtest::ReadFile(Log(0)), "old 0");
}

TEST_F(cLoggerTest, SixRunsLeaveExactlyFiveFiles) {
  // The sixth run finds five files and pushes out run 0, so s_0.txt holds run 1 and s_4.txt holds
  // run 5.
  for (int run = 0; run < 6; ++run) Run("run " + std::to_string(run));
  fs::remove(folder / "ignored");
  EXPECT_EQ(CountLogs(), 5);
  EXPECT_NE(cfgtest::ReadFile(Log(0)).find("> run 1\n"), std::string::npos);
  EXPECT_NE(cfgtest::ReadFile(Log(4)).find("> run 5\n"), std::string::npos);
}

TEST_F(cLoggerTest, HeaderLinesAndFooterHaveTheirLayout) {
  testing::internal::CaptureStderr();
  DK_LOG("before open");
  GetLogger()->Open(true, true, false);
  DK_LOG("msg");
  DK_WARNING("msg");
  GetLogger()->Log(llError, "file", 12, "msg %d", 7);
  // The level and source set here go with the next Print; the expected layout shows other(3) on
  // the pair line alone.
  GetLogger()->SetLocation(llError, "other", 3);
  GetLogger()->Print("pair");
  DK_VERIFY(1 == 2);
  DK_VERIFY(2 == 2);
  // A text of 1500 characters is cut to 999 in the file.
  GetLogger()->Log(llInfo, "file", 1, "%s", std::string(1500, 'a').c_str());
  std::string err = testing::internal::GetCapturedStderr();
  SingletoneBase::DestroyAll();

  std::string text = cfgtest::ReadFile(Log(0));
  std::string t = Tid();
  std::regex layout(
      "======== s Log: \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} ========\n\n"
      " > " + t + " > msg\n"
      " > " + t + " > Warning: msg\n"
      " > " + t + " > file\\(12\\): Error: msg 7\n"
      " > " + t + " > other\\(3\\): Error: pair\n"
      " > " + t + " > DK_VERIFY FAILED: 1 == 2\n"
      " > " + t + " > a{999}\n"
      "\n======== s Log end: \\w{3} \\w{3} [ \\d]\\d \\d\\d:\\d\\d:\\d\\d \\d{4} ========\n");
  // regex_match has to cover the whole file, so a stray line, such as one from the check that
  // holds or the one before Open, would fail it.
  EXPECT_TRUE(std::regex_match(text, layout)) << text;
  // Before Open a line reaches only the debugger output.
  EXPECT_NE(err.find("before open"), std::string::npos);
  EXPECT_NE(err.find(" > " + t + " > Warning: msg\n"), std::string::npos);
}

TEST_F(cLoggerTest, TimestampsPrefixTheTimeAndTheMilliseconds) {
  GetLogger()->Open(true, true, true);
  DK_LOG("stamped");
  SingletoneBase::DestroyAll();
  // Seven spaces or digits and then at least one digit: the milliseconds are padded to eight
  // places.
  std::regex line("\\d\\d:\\d\\d:\\d\\d [ \\d]{7}\\d+ > \\d+ > stamped");
  std::string text = cfgtest::ReadFile(Log(0));
  std::smatch found;
  EXPECT_TRUE(std::regex_search(text, found, line)) << text;
}

TEST_F(cLoggerTest, WithoutTheFolderOrFileLoggingNothingIsWritten) {
  GetApplicationConfig()->SetString("log_directory", (home.Root() / "missing").string());
  GetLogger()->Open(true, true, false);
  DK_LOG("nowhere");
  EXPECT_EQ(GetLogger()->GetFileName(), "");
  SingletoneBase::DestroyAll();
  EXPECT_FALSE(fs::exists(home.Root() / "missing"));

  // DestroyAll dropped the config with the missing folder, so the second half sets an existing
  // folder and turns off file logging instead.
  PrepareConfig();
  GetLogger()->Open(false, true, false);
  DK_LOG("nowhere");
  SingletoneBase::DestroyAll();
  EXPECT_EQ(CountLogs(), 0);
}

TEST_F(cLoggerTest, WorkingFolderLogWhenTheLogFolderIsNotUsed) {
  fs::path cwd = fs::current_path();
  fs::current_path(folder);
  GetLogger()->Open(true, false, false);
  DK_LOG("here");
  SingletoneBase::DestroyAll();
  // The current folder is shared by the whole process, so it is put back once the log is closed.
  fs::current_path(cwd);
  EXPECT_NE(cfgtest::ReadFile(Log(0)).find("> here\n"), std::string::npos);
}

TEST_F(cLoggerTest, LinesOfSeveralThreadsKeepTheirOwnLevelAndSource) {
  GetLogger()->Open(true, true, false);
  auto warn = [] { for (int i = 0; i < 300; ++i) DK_WARNING("w"); };
  auto fail = [] { for (int i = 0; i < 300; ++i) GetLogger()->Log(llError, "file", 12, "e"); };
  std::thread a(warn), b(fail);
  a.join();
  b.join();
  SingletoneBase::DestroyAll();
  std::istringstream lines(cfgtest::ReadFile(Log(0)));
  std::regex good(" > \\d+ > (Warning: w|file\\(12\\): Error: e)");
  int count = 0;
  for (std::string line; std::getline(lines, line);) {
    // Skips the header, the footer and blank lines, so 2 x 300 log lines remain.
    if (line.rfind(" > ", 0) != 0) continue;
    EXPECT_TRUE(std::regex_match(line, good)) << line;
    ++count;
  }
  EXPECT_EQ(count, 600);
}

using cLoggerDeathTest = cLoggerTest;

// gtest runs suites named DeathTest ahead of others. The block runs in a child process, and the
// parent then reads the file it left; the second Log is never reached because the fatal one exits.
TEST_F(cLoggerDeathTest, FatalLineEndsTheProcessWithCodeThreeAfterLineAndFooter) {
  EXPECT_EXIT(
      {
        GetLogger()->Open(true, true, false);
        GetLogger()->Log(llFatal, "file", 12, "boom");
        GetLogger()->Log(llInfo, "file", 13, "never");
      },
      ::testing::ExitedWithCode(cLogger::kExitCodeFatal), "PROGRAM ABORTING! boom");
  std::string text = cfgtest::ReadFile(Log(0));
  std::regex tail(" > \\d+ > file\\(12\\): PROGRAM ABORTING! boom\n\n======== s Log end: [^\n]* ========\n$");
  EXPECT_TRUE(std::regex_search(text, tail)) << text;
  EXPECT_EQ(text.find("never"), std::string::npos);
}

}  // namespace
