/*
 * Checks path splitting, directory listings, file operations, saving through a temporary, the
 * working-folder stack, the user's folders and opening a URL, mostly on real files. Apart from the
 * path table, the tests use a fixture that makes a fresh temporary folder the working folder, so
 * the relative names they create land there and go away with it. The fixture restores the working
 * folder and the environment, but not the hooks or the log sink, so a test that sets those clears
 * them itself. The URL test puts a fake launcher first in PATH and reads back what it recorded.
 */
#include "foundation/FileSystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "foundation/Log.h"
#include "foundation/cDirectoryListing.h"
#include "foundation/cPath.h"

namespace fs = std::filesystem;

namespace {

void WriteListedFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string ReadListedFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fresh temporary folder made the working folder; the old working folder
// and the environment variables touched are restored afterwards.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldFolder = fs::current_path().string();
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
    // string; afterwards it holds the name of the new folder.
    std::string pattern = (fs::temp_directory_path() / "mv_fs_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    fs::current_path(m_root);
  }
  void TearDown() override {
    // Step out of the temporary folder before it is deleted, so the process is not left in a
    // working folder that no longer exists.
    fs::current_path(m_oldFolder);
    for (auto& [name, value] : m_savedEnv) {
      if (value.second)
        setenv(name.c_str(), value.first.c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    fs::remove_all(m_root);
  }
  // Changes a variable for one test; an empty value removes it. The original is saved only on the
  // first change of a name, so setting XDG_DATA_HOME three times still restores what was there
  // before the test.
  void SetEnv(const char* name, const std::string& value) {
    if (!m_savedEnv.count(name)) {
      const char* old = getenv(name);
      m_savedEnv[name] = {old ? old : "", old != nullptr};
    }
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  }

  std::string m_root;
  std::string m_oldFolder;
  // Variable name to its original value and whether it was set at all; the flag tells a variable
  // that was empty from one that was missing, which TearDown must unset.
  std::map<std::string, std::pair<std::string, bool>> m_savedEnv;
};

std::vector<std::string> FileNames(const cDirectoryListing& listing) {
  std::vector<std::string> names;
  for (const cPath& p : listing.GetFiles()) names.push_back(p.GetPath());
  return names;
}

}  // namespace

TEST(PathTest, SplitTable) {
  struct Case {
    const char* path;
    const char* full;
    const char* extension;
    const char* directory;
    const char* name;
    const char* directoryAndName;
    const char* fileName;
  } cases[] = {
      {"a.b\\c", "a.b/c", "", "a.b", "c", "a.b/c", "c"},
      {"archive.tar.gz", "archive.tar.gz", "gz", "", "archive.tar", "/archive.tar", "archive.tar.gz"},
      {"..\\data\\Scene.XML", "../data/Scene.XML", "xml", "../data", "Scene", "../data/Scene", "Scene.XML"},
      {"readme", "readme", "", "", "readme", "/readme", "readme"},
      {"mixed/sep\\File.Png", "mixed/sep/File.Png", "png", "mixed/sep", "File", "mixed/sep/File", "File.Png"},
      {"folder/", "folder/", "", "folder", "", "folder/", ""},
  };
  // Backslashes become slashes, and only the extension is lowercased: Scene.XML gives "xml" but
  // keeps its file name. A dot in a folder name starts no extension, as "a.b\\c" shows. The joined
  // form puts a slash after an empty directory too, so "readme" gives "/readme".
  for (const Case& c : cases) {
    cPath p(c.path);
    SCOPED_TRACE(c.path);
    EXPECT_EQ(p.GetPath(), c.full);
    EXPECT_EQ(p.GetExtension(), c.extension);
    EXPECT_EQ(p.GetDirectory(), c.directory);
    EXPECT_EQ(p.GetName(), c.name);
    EXPECT_EQ(p.GetDirectoryAndName(), c.directoryAndName);
    EXPECT_EQ(p.GetFileName(), c.fileName);
  }
}

TEST_F(FileSystemTest, FullPath) {
  EXPECT_EQ(cPath("readme").GetFullPath(), GetCurrentFolder() + "/readme");
  // Only a bare name gets the current folder in front. A path that has a directory comes back
  // relative and without its extension.
  EXPECT_EQ(cPath("data\\Scene.xml").GetFullPath(), "data/Scene");
  // Absolute paths are already full.
  EXPECT_EQ(cPath("/readme").GetFullPath(), "/readme");
  // In the root folder the current folder already ends in a slash; joining it blindly would give
  // "//readme".
  ChangeDirectory("/");
  EXPECT_EQ(cPath("readme").GetFullPath(), "/readme");
}

TEST_F(FileSystemTest, ListingSeparatesFilesAndFoldersSorted) {
  for (const char* name : {"b.txt", "README", "a.txt", "B.txt", "\xC3\xA9.txt"}) WriteListedFile(name, "x");
  fs::create_directory("sub");
  fs::create_directory("data");

  cDirectoryListing all("*");
  // The order is by byte value, not by language: 'B' (0x42), 'R' (0x52), 'a' (0x61), 'b' (0x62),
  // then 0xC3. Having both b.txt and B.txt needs a case-sensitive file system.
  EXPECT_EQ(FileNames(all), (std::vector<std::string>{"B.txt", "README", "a.txt", "b.txt", "\xC3\xA9.txt"}));
  EXPECT_EQ(all.GetFolderNames(), (std::vector<std::string>{"data", "sub"}));

  cDirectoryListing dotStar("*.*");
  EXPECT_EQ(dotStar.Count(), all.Count());  // "*.*" matches names without a dot too

  EXPECT_EQ(FileNames(cDirectoryListing("*.txt")).size(), 4u);
  EXPECT_EQ(FileNames(cDirectoryListing("?.TXT")).size(), 0u);  // case-sensitive
  EXPECT_TRUE(cDirectoryListing("missing/*").IsEmpty());
  EXPECT_TRUE(cDirectoryListing("nothing*").IsEmpty());
}

TEST_F(FileSystemTest, ListingMaskFolderAndPrefix) {
  fs::create_directories("sub/deeper");
  WriteListedFile("sub/one.xml", "x");
  WriteListedFile("sub/two.xml", "x");
  cDirectoryListing slash("sub/*.xml");
  cDirectoryListing backslash("sub\\*.xml");
  EXPECT_EQ(FileNames(slash), (std::vector<std::string>{"one.xml", "two.xml"}));
  EXPECT_EQ(FileNames(backslash), FileNames(slash));

  cDirectoryListing prefixed("sub\\*", true);
  std::string prefix = GetCurrentFolder() + "/";
  // The prefix is the current folder, not the folder of the mask: "sub" is missing from the
  // expected paths. Folder names get no prefix.
  EXPECT_EQ(FileNames(prefixed), (std::vector<std::string>{prefix + "one.xml", prefix + "two.xml"}));
  EXPECT_EQ(prefixed.GetFolderNames(), std::vector<std::string>{"deeper"});

  // Refresh sees later changes; an exact name is an existence test.
  WriteListedFile("sub/three.xml", "x");
  slash.Refresh();
  EXPECT_EQ(slash.GetFiles().size(), 3u);
  EXPECT_EQ(cDirectoryListing("sub/three.xml").GetFiles().size(), 1u);
  // Without a wildcard the mask names the folder itself, so the result is the one entry "sub" and
  // not the files inside it.
  EXPECT_EQ(cDirectoryListing("sub").GetFolderNames().size(), 1u);
}

TEST_F(FileSystemTest, CreateDirectories) {
  EXPECT_TRUE(CreateDirectories("a/b/c"));
  EXPECT_TRUE(fs::is_directory("a/b/c"));
  EXPECT_TRUE(CreateDirectories("a\\b\\d"));
  EXPECT_TRUE(fs::is_directory("a/b/d"));
  EXPECT_TRUE(CreateDirectories("a/b/c"));  // already there
  EXPECT_TRUE(CreateDirectories(""));
  EXPECT_TRUE(CreateDirectories(m_root + "/abs/x"));
  WriteListedFile("plain", "x");
  // A plain file blocks the path both as its last part and as a parent of it.
  EXPECT_FALSE(CreateDirectories("plain"));
  EXPECT_FALSE(CreateDirectories("plain/below"));
}

TEST_F(FileSystemTest, RemoveAndRenameFiles) {
  WriteListedFile("from", "new");
  WriteListedFile("to", "old and longer");
  EXPECT_TRUE(RenameFile("from", "to"));
  // The replaced file was longer than the new one, so any bytes left over from it would show up
  // here.
  EXPECT_EQ(ReadListedFile("to"), "new");
  EXPECT_FALSE(fs::exists("from"));
  EXPECT_FALSE(RenameFile("from", "to"));
  fs::create_directory("d");
  EXPECT_TRUE(RenameFile("to", "d\\moved"));
  EXPECT_EQ(ReadListedFile("d/moved"), "new");
  EXPECT_TRUE(RemoveFile("d\\moved"));
  EXPECT_FALSE(RemoveFile("d/moved"));
}

// The seam fails the save after the write and after the sync: the old file
// stays, no temporary is left; a clean save replaces the file whole.
TEST_F(FileSystemTest, SafeWriteKeepsTheOldFileWhenAStepFails) {
  // The lambda below captures nothing and can use these two only because they are static.
  static eSafeWriteStep failAt;
  static std::vector<std::string> seen;
  SetSafeWriteHook([](eSafeWriteStep step, const std::string& temp) {
    seen.push_back(temp + (step == eSafeWriteStep::kWritten ? " written" : " synced"));
    return step != failAt;
  });
  WriteFile("save", "old contents");
  const std::string full = m_root + "/save";
  for (eSafeWriteStep step : {eSafeWriteStep::kWritten, eSafeWriteStep::kSynced}) {
    failAt = step;
    EXPECT_FALSE(WriteFileSafely(full, "new", 3));
    EXPECT_EQ(ReadFile("save"), "old contents");
    EXPECT_FALSE(fs::exists("save.tmp"));
  }
  // Failing at kWritten ends the first save before its sync, which leaves one entry; the second
  // save passes kWritten and fails at kSynced, which leaves two.
  EXPECT_EQ(seen, (std::vector<std::string>{full + ".tmp written", full + ".tmp written", full + ".tmp synced"}));
  // failAt still holds kSynced, so with the hook left in place the saves below would fail as well.
  SetSafeWriteHook(nullptr);
  EXPECT_TRUE(WriteFileSafely(full, "new", 3));
  EXPECT_EQ(ReadFile("save"), "new");
  EXPECT_TRUE(WriteFileSafely(m_root + "/empty", "", 0));
  EXPECT_TRUE(fs::exists("empty") && fs::file_size("empty") == 0);
  // A missing folder fails without creating anything.
  EXPECT_FALSE(WriteFileSafely(m_root + "/missing/save", "x", 1));
  EXPECT_FALSE(fs::exists("missing"));
}

// A link planted at the temporary, to a file or to nothing, is replaced by
// a new file: nothing is written where it points.
TEST_F(FileSystemTest, SafeWriteNeverWritesThroughALinkAtTheTemporary) {
  const std::string full = m_root + "/save";
  WriteFile("elsewhere", "theirs");
  for (const char* pointsTo : {"elsewhere", "nothing"}) {
    SCOPED_TRACE(pointsTo);
    // create_symlink throws if the name is taken, so the second pass also depends on the first
    // save having cleared save.tmp.
    fs::create_symlink(m_root + "/" + pointsTo, "save.tmp");
    EXPECT_TRUE(WriteFileSafely(full, "mine", 4));
    EXPECT_EQ(ReadFile("save"), "mine");
    EXPECT_FALSE(fs::is_symlink("save"));
    // symlink_status looks at the link itself. A plain exists would follow it and report a
    // leftover dangling link as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status("save.tmp")));
  }
  EXPECT_EQ(ReadFile("elsewhere"), "theirs");
  EXPECT_FALSE(fs::exists("nothing"));
}

// Missing (a dangling link too), a file with its bytes, a folder, a FIFO
// (read without waiting for a writer); a numbered name skips whatever stands
// at a name, a dangling link too; setting aside renames to the free name.
TEST_F(FileSystemTest, ReadPlayerFileFreeNumberedPathAndSetFileAside) {
  WriteFile("file", "x");
  fs::create_directory("folder");
  fs::create_symlink(m_root + "/gone", "link");
  ASSERT_EQ(mkfifo((m_root + "/fifo").c_str(), 0600), 0);
  std::string reason;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(ReadPlayerFile(m_root + "/missing", bytes, reason), eFileState::kMissing);
  EXPECT_EQ(ReadPlayerFile(m_root + "/link", bytes, reason), eFileState::kMissing);
  EXPECT_EQ(ReadPlayerFile(m_root + "/file", bytes, reason), eFileState::kFile);
  EXPECT_EQ(bytes, std::vector<uint8_t>{'x'});
  EXPECT_EQ(ReadPlayerFile(m_root + "/folder", bytes, reason), eFileState::kFolder);
  EXPECT_EQ(reason, "Is a directory");
  EXPECT_EQ(ReadPlayerFile(m_root + "/fifo", bytes, reason), eFileState::kUnreadable);
  EXPECT_EQ(FreeNumberedPath(m_root + "/missing"), m_root + "/missing");
  EXPECT_EQ(FreeNumberedPath(m_root + "/file"), m_root + "/file.1");
  fs::create_symlink(m_root + "/gone", "file.1");
  WriteFile("file.2", "x");
  // The name itself, file.1 (a dangling link) and file.2 are all taken, so the first free number
  // is 3.
  EXPECT_EQ(FreeNumberedPath(m_root + "/file"), m_root + "/file.3");
  WriteFile("kept.damaged", "old");
  WriteFile("kept", "new");
  // The suffix comes first and the number after it: kept.damaged is taken, so the file moves to
  // kept.damaged.1.
  EXPECT_EQ(SetFileAside(m_root + "/kept", ".damaged"), m_root + "/kept.damaged.1");
  EXPECT_EQ(ReadFile("kept.damaged.1"), "new");
  EXPECT_FALSE(fs::exists("kept"));
  // The file was moved away just above; with nothing to rename the result is an empty string.
  EXPECT_EQ(SetFileAside(m_root + "/kept", ".damaged"), "");
}

TEST_F(FileSystemTest, WorkingFolderStack) {
  fs::create_directories("x/y");
  std::string start = GetCurrentFolder();
  PopCurrentDirectory();  // nothing stacked: no change
  EXPECT_EQ(GetCurrentFolder(), start);

  PushCurrentDirectory("x");
  EXPECT_EQ(GetCurrentFolder(), start + "/x");
  PushCurrentDirectory("missing");  // fails but still stacks
  EXPECT_EQ(GetCurrentFolder(), start + "/x");
  PushCurrentDirectory("y");
  EXPECT_EQ(GetCurrentFolder(), start + "/x/y");
  // The stack holds start, start/x (from the failed push) and start/x (from the push of "y"). Two
  // pops therefore end in start/x; had the failed push not been stacked, they would already be
  // back at start.
  PopCurrentDirectory();
  PopCurrentDirectory();
  EXPECT_EQ(GetCurrentFolder(), start + "/x");
  PopCurrentDirectory();
  EXPECT_EQ(GetCurrentFolder(), start);
  ChangeDirectory("x\\y");
  EXPECT_EQ(GetCurrentFolder(), start + "/x/y");
  ChangeDirectory("missing");
  EXPECT_EQ(GetCurrentFolder(), start + "/x/y");
}

TEST_F(FileSystemTest, SpecialFolders) {
  SetEnv("HOME", m_root + "/home");
  // Remove the user's own settings first, so that the defaults under the HOME set above decide the
  // results.
  SetEnv("XDG_DATA_HOME", "");
  SetEnv("XDG_CONFIG_HOME", "");
  SetEnv("XDG_DOCUMENTS_DIR", "");
  SetEnv("XDG_MUSIC_DIR", "");
  EXPECT_EQ(GetAppDataFolder(), m_root + "/home/.local/share");
  EXPECT_EQ(GetDocumentsFolder(), m_root + "/home/Documents");
  EXPECT_EQ(GetMusicFolder(), m_root + "/home/Music");
  // Nothing existed under home before, so the calls above must have created the folders they
  // returned.
  EXPECT_TRUE(fs::is_directory(m_root + "/home/.local/share"));
  EXPECT_TRUE(fs::is_directory(m_root + "/home/Music"));

  // A trailing slash is dropped from the result.
  SetEnv("XDG_DATA_HOME", m_root + "/data/");
  EXPECT_EQ(GetAppDataFolder(), m_root + "/data");
  SetEnv("XDG_DATA_HOME", "relative/is/ignored");
  EXPECT_EQ(GetAppDataFolder(), m_root + "/home/.local/share");

  fs::create_directories(m_root + "/home/.config");
  // The same call gave home/Music before this file existed, so the setting is looked up anew on
  // each call, and $HOME in it is replaced by the variable's value.
  WriteListedFile(m_root + "/home/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
  EXPECT_EQ(GetMusicFolder(), m_root + "/home/Tunes");
  SetEnv("XDG_DOCUMENTS_DIR", m_root + "/docs");
  EXPECT_EQ(GetDocumentsFolder(), m_root + "/docs");
  EXPECT_TRUE(fs::is_directory(m_root + "/docs"));
}

TEST_F(FileSystemTest, ModuleFolderAndOrientation) {
  // Relies on the test program being named foundation_tests; renaming the build target breaks this
  // check.
  EXPECT_TRUE(fs::exists(GetModuleFolder() + "/foundation_tests"));
  EXPECT_EQ(GetDisplayOrientation(), 1);
}

namespace {

std::vector<std::string> g_logLines;
void CaptureLog(int, const char*, int, const char* message) { g_logLines.push_back(message); }

int g_activationCalls = 0;
// Counts only calls with false; calls with true pass without a trace. A total of 1 thus says that
// one launch reported one deactivation.
void CountActivation(bool active) {
  if (!active) ++g_activationCalls;
}

// Polls for a non-empty file, as the launcher is a separate process and may finish after OpenUrl
// returns. Gives up after 500 waits of 10 ms, about 5 seconds.
bool WaitForFile(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path) && fs::file_size(path) > 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

TEST_F(FileSystemTest, OpenUrlPassesOneArgumentWithoutShell) {
  // A fake launcher that records its arguments, one per line, then a marker.
  std::string bin = m_root + "/bin";
  fs::create_directory(bin);
  std::string record = m_root + "/argv.txt";
  // The script writes to a .part file and renames it at the end, so the record never shows up half
  // written. The "end" line proves that no further argument followed the URL.
  WriteListedFile(bin + "/xdg-open",
            "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + record + ".part\"\n"
            "echo end >> \"" + record + ".part\"\nmv \"" + record + ".part\" \"" + record + "\"\n");
  fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
  // The fake comes first and hides an installed xdg-open; the old PATH stays behind it because the
  // script itself needs mv.
  SetEnv("PATH", bin + ":" + std::string(getenv("PATH") ? getenv("PATH") : "/usr/bin:/bin"));
  g_logLines.clear();
  g_activationCalls = 0;
  SetLogSink(CaptureLog);
  SetOpenUrlActivationHook(CountActivation);

  // A shell would cut this at the semicolon and run id; the record must show the text unchanged.
  const std::string url = "https://example.org/a?b=1;$(id)";
  EXPECT_TRUE(OpenUrl(url));
  ASSERT_TRUE(WaitForFile(record));
  EXPECT_EQ(ReadListedFile(record), url + "\nend\n");
  EXPECT_EQ(g_activationCalls, 1);
  EXPECT_TRUE(g_logLines.empty());
  // Remove the record, so that finding one after the loop could only mean that a refused address
  // was launched.
  fs::remove(record);

  // Other schemes, an option-like text, a missing host, a line break and an empty string: each is
  // refused with exactly one log line and without a call of the activation hook.
  for (const char* bad : {"file:///etc/passwd", "-e", "https://", "https:///x", "http://a\nb", "javascript:x", ""}) {
    g_logLines.clear();
    EXPECT_FALSE(OpenUrl(bad)) << bad;
    EXPECT_EQ(g_logLines.size(), 1u) << bad;
  }
  EXPECT_EQ(g_activationCalls, 1);
  // Give a launcher started by mistake time to write its record before checking that there is
  // none.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(fs::exists(record));  // nothing was spawned

  SetOpenUrlActivationHook(nullptr);
  SetLogSink(nullptr);
}
