/*
 * Starts a real detached child and checks what reached it. The child is a shell script that writes
 * its arguments to a file, and the test polls for that file because a detached child cannot be
 * waited for here.
 */
#include "platform/PlatformShell.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Polls 500 times with 10 ms sleeps, so it gives up after about 5 seconds.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

std::string ReadShellOutput(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(PlatformShellTest, ArgumentsReachTheChildUnchangedAndFilesStayPrivate) {
  std::string dir = (fs::temp_directory_path() / "mv_spawn_XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  // An open descriptor of ours must not be inherited by the child.
  int fd = ::open((dir + "/private").c_str(), O_CREAT | O_WRONLY, 0600);
  // Descriptors 0 to 2 are the standard streams, which a child may rightly have, so the probe
  // needs a higher one.
  ASSERT_GE(fd, 3);
  std::string out = dir + "/out";
  // sh -c SCRIPT OUT ARGS...: $0 is the output file; it appears whole (mv).
  std::string script = "{ for a in \"$@\"; do printf '[%s]' \"$a\"; done; "
                       "[ -e /proc/self/fd/" + std::to_string(fd) + " ] && printf inherited; } "
                       "> \"$0.part\"; mv \"$0.part\" \"$0\"";
  ASSERT_TRUE(platform::SpawnDetached({"sh", "-c", script, out, "a b", "$(id);`x`", "*"}));
  ASSERT_TRUE(WaitForFile(out));
  // Brackets show where each argument starts and ends. An expanded "$(id)" or "*" would change the
  // text, and a leaked descriptor would append "inherited".
  EXPECT_EQ(ReadShellOutput(out), "[a b][$(id);`x`][*]");
  ::close(fd);
  EXPECT_FALSE(platform::SpawnDetached({"mv-no-such-program-here"}));
  EXPECT_FALSE(platform::SpawnDetached({}));
  fs::remove_all(dir);
}
