/*
 * Checks the platform file calls against real folders: wildcard matching, listing, rename,
 * copy-and-replace, user-dirs lookup and the program's own paths. Tests that need files build a
 * fresh folder with MakeTempFolder, fill it with WriteFile, read contents back with ReadFile where
 * they matter, and remove the folder as their last step. The last two tests change state shared by
 * the whole process, first the environment and then the working folder, so they save the old
 * values and put them back.
 */
#include "platform/PlatformFileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string,
// and that same string is then the folder's name. An empty result means no folder was created.
std::string MakeTempFolder(const char* base) {
  std::string pattern = std::string(base) + "/mv_platform_XXXXXX";
  if (!mkdtemp(pattern.data())) return std::string();
  return pattern;
}

// The temporary stream closes at the end of the statement, so the text is written out before the
// caller goes on. An existing file is truncated first.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(PlatformFileSystemTest, WildcardTable) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},         {"*.*", "README", true},       {"*.*", "a.b", true},
      {"*.txt", "log.txt", true},      {"*.txt", "log.TXT", false},   {"*data*", "resources_data.dat", true},
      {"*data*", "DATA", false},       {"log_?.txt", "log_1.txt", true}, {"log_?.txt", "log_12.txt", false},
      {"a*b*c", "aXbYbZc", true},      {"a*b*c", "aXbYbZ", false},    {"exact", "exact", true},
      {"exact", "exactly", false},     {"", "", true},                {"**", "", true},
  };
  // The table fixes three rules: "*.*" also matches a name without a dot, case counts, and "?"
  // takes exactly one character, so log_?.txt rejects log_12.txt.
  for (const Case& c : cases)
    EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
}

TEST(PlatformFileSystemTest, ListFolderMarksFoldersAndSkipsDots) {
  std::string dir = MakeTempFolder("/tmp");
  ASSERT_FALSE(dir.empty());
  WriteFile(dir + "/a.txt", "a");
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink((dir + "/sub").c_str(), (dir + "/link").c_str()), 0);
  std::vector<platform::DirEntry> entries;
  ASSERT_TRUE(platform::ListFolder(dir, "*", entries));
  // Folder order is unspecified, so sort by name before checking by index: a.txt, link, sub.
  std::sort(entries.begin(), entries.end(), [](auto& x, auto& y) { return x.name < y.name; });
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "a.txt");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_EQ(entries[1].name, "link");  // a link to a folder counts as a folder
  EXPECT_TRUE(entries[1].isFolder);
  EXPECT_TRUE(entries[2].isFolder);

  // Cleared so that the size check counts the entries of the next call alone.
  entries.clear();
  EXPECT_TRUE(platform::ListFolder(dir, "sub", entries));  // exact name
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].isFolder);
  entries.clear();
  EXPECT_TRUE(platform::ListFolder(dir, "..", entries));
  // No match is still success with an empty list; a folder that cannot be found gives false
  // instead.
  EXPECT_TRUE(entries.empty());
  EXPECT_FALSE(platform::ListFolder(dir + "/missing", "*", entries));
  fs::remove_all(dir);
}

TEST(PlatformFileSystemTest, RenameReplacesTarget) {
  std::string dir = MakeTempFolder("/tmp");
  WriteFile(dir + "/from", "new");
  WriteFile(dir + "/to", "old contents");
  EXPECT_TRUE(platform::RenamePath(dir + "/from", dir + "/to"));
  EXPECT_EQ(ReadFile(dir + "/to"), "new");
  EXPECT_FALSE(platform::PathExists(dir + "/from"));
  EXPECT_FALSE(platform::RenamePath(dir + "/missing", dir + "/to"));
  // A rename that fails for want of a source must leave the existing target untouched.
  EXPECT_EQ(ReadFile(dir + "/to"), "new");
  fs::remove_all(dir);
}

TEST(PlatformFileSystemTest, CopyAndReplaceKeepsModeAndLeavesNoTemporary) {
  std::string dir = MakeTempFolder("/tmp");
  std::string big(200000, 'x');
  WriteFile(dir + "/from", big);
  // Set explicitly because the umask shapes the mode of a new file; the copy must carry 0640 over
  // to a target that had its own mode.
  chmod((dir + "/from").c_str(), 0640);
  WriteFile(dir + "/to", "old");
  EXPECT_TRUE(platform::CopyAndReplace(dir + "/from", dir + "/to"));
  EXPECT_EQ(ReadFile(dir + "/to"), big);
  struct stat st {};
  stat((dir + "/to").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_FALSE(platform::PathExists(dir + "/from"));
  // With the source gone, "to" is the one entry allowed; a temporary left behind would make it 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  // A target folder that does not exist: the source stays.
  WriteFile(dir + "/from", "keep");
  EXPECT_FALSE(platform::CopyAndReplace(dir + "/from", dir + "/none/to"));
  EXPECT_EQ(ReadFile(dir + "/from"), "keep");
  fs::remove_all(dir);
}

TEST(PlatformFileSystemTest, RenameAcrossFileSystems) {
  struct stat a {}, b {};
  // A plain rename cannot cross file systems, so this needs two folders with different device
  // numbers.
  if (stat("/dev/shm", &a) != 0 || stat("/tmp", &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system";
  std::string shm = MakeTempFolder("/dev/shm");
  std::string tmp = MakeTempFolder("/tmp");
  WriteFile(shm + "/from", "moved");
  WriteFile(tmp + "/to", "old");
  EXPECT_TRUE(platform::RenamePath(shm + "/from", tmp + "/to"));
  EXPECT_EQ(ReadFile(tmp + "/to"), "moved");
  EXPECT_FALSE(platform::PathExists(shm + "/from"));
  fs::remove_all(shm);
  fs::remove_all(tmp);
}

TEST(PlatformFileSystemTest, UserDirsEntry) {
  std::string dir = MakeTempFolder("/tmp");
  // XDG_MUSIC_DIR_X comes first, so a lookup that compared only the start of the name would return
  // /wrong. The wanted line is indented, and its $HOME/Tunes becomes /home/someone/Tunes with the
  // HOME set below.
  WriteFile(dir + "/user-dirs.dirs",
            "# comment\nXDG_MUSIC_DIR_X=\"/wrong\"\n  XDG_MUSIC_DIR=\"$HOME/Tunes\"\nXDG_DOCUMENTS_DIR=\"/abs/Docs\"\n");
  std::string oldConfig = platform::GetEnv("XDG_CONFIG_HOME");
  std::string oldHome = platform::GetEnv("HOME");
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(platform::ReadUserDirsEntry("XDG_MUSIC_DIR"), "/home/someone/Tunes");
  EXPECT_EQ(platform::ReadUserDirsEntry("XDG_DOCUMENTS_DIR"), "/abs/Docs");
  EXPECT_EQ(platform::ReadUserDirsEntry("XDG_VIDEOS_DIR"), "");
  // An empty old value is taken as unset, so the variable is removed rather than left defined but
  // empty.
  if (oldConfig.empty()) unsetenv("XDG_CONFIG_HOME"); else setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
  fs::remove_all(dir);
}

TEST(PlatformFileSystemTest, ExecutableAndWorkingFolder) {
  EXPECT_NE(platform::GetExecutablePath().find("platform_tests"), std::string::npos);
  std::string old = platform::GetWorkingFolder();
  EXPECT_TRUE(platform::SetWorkingFolder("/"));
  EXPECT_EQ(platform::GetWorkingFolder(), "/");
  EXPECT_FALSE(platform::SetWorkingFolder("/definitely/missing"));
  // The failed change must leave the folder at "/", not somewhere in between.
  EXPECT_EQ(platform::GetWorkingFolder(), "/");
  EXPECT_TRUE(platform::SetWorkingFolder(old));
}
