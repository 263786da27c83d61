/*
 * Runs the start-up path in a temporary folder tree: picking the working folder, reading the
 * language, calling the game's main function and destroying the singletons. The working folder,
 * language, selected localization and pictures hook belong to the whole process, so the fixture
 * restores or resets them around each test. Tests place files by relative name, which works
 * because SetUp makes the work folder current.
 */
#include "foundation/ProgramEntry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/FileSystem.h"
#include "foundation/SingletoneBase.h"

namespace fs = std::filesystem;

namespace {

// A temporary root with "exe" (the faked executable folder) and "work" (the
// starting working folder).
class ProgramEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_oldFolder = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "mv_entry_XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and
    // pattern holds the real path only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
    fs::create_directories(m_root + "/exe");
    fs::create_directories(m_root + "/work");
    fs::current_path(m_root + "/work");
    ResetLanguage();
  }
  void TearDown() override {
    // Leave the tree before deleting it, or the process would be left in a folder that no longer
    // exists.
    fs::current_path(m_oldFolder);
    fs::remove_all(m_root);
    ResetLanguage();
    SetSelectedLocalization("");
    SetAddEditorPicturesHook(nullptr);
  }
  // Creates the entry in the current folder, so callers must switch folders first.
  void MakeEntry(const std::string& name, bool folder) {
    if (folder)
      fs::create_directory(name);
    else
      std::ofstream(name) << "x";
  }

  std::string m_root;
  std::string m_oldFolder;
};

}  // namespace

TEST_F(ProgramEntryTest, WorkingFolderChoiceTable) {
  struct Entry {
    const char* name;
    bool folder;
  };
  struct Case {
    std::vector<Entry> entries;
    // True when the working folder is kept, false when the executable's folder replaces it. Part
    // of a name is enough, as my_data_files shows, and files and folders count alike.
    bool stays;
  } cases[] = {
      {{}, false},
      {{{"data", true}}, false},  // passes the first test, fails the second
      {{{"resources.dat", false}, {"localization.en", false}}, true},
      {{{"data", true}, {"localization", true}}, true},
      {{{"my_data_files", false}, {"old_localization_x", true}}, true},
      {{{"resources.dat", true}, {"localization", false}}, true},
      {{{"DATA", true}, {"localization", true}}, false},  // case-sensitive
      {{{"localization", true}}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // A new folder for each case keeps the entries of earlier cases from affecting the choice.
    std::string work = m_root + "/work" + std::to_string(i);
    fs::create_directory(work);
    fs::current_path(work);
    for (const Entry& e : cases[i].entries) MakeEntry(e.name, e.folder);
    ChooseWorkingFolder(m_root + "/exe");
    EXPECT_EQ(GetCurrentFolder(), cases[i].stays ? work : m_root + "/exe") << "case " << i;
  }
}

TEST_F(ProgramEntryTest, LanguageFromCommandLine) {
  // One is a folder and the other a file: either form makes the language available.
  MakeEntry("localization.de", true);
  MakeEntry("localization.fr", false);
  // "en" is what remains when the option is absent, differs in case, lacks a value or names a
  // language with no localization entry. Of two options, the first wins.
  struct Case {
    const char* line;
    const char* language;
  } cases[] = {
      {"-loc de", "de"},
      {"-LOC de", "en"},
      {"x -loc", "en"},
      {"x -loc de -loc fr", "de"},
      {"\"-loc\" fr", "fr"},
      {"-loc it", "en"},  // no localization.it here
      {"-loc *", "en"},   // the language is an exact name, not a mask
      {"", "en"},
      {nullptr, "en"},
  };
  for (const Case& c : cases) {
    // Without this, the "de" of one case could still be set when the next one expects "en".
    ResetLanguage();
    ReadRequestedLanguage(c.line);
    EXPECT_EQ(GetLanguage(), c.language) << (c.line ? c.line : "(null)");
  }
}

TEST_F(ProgramEntryTest, SetLanguageForcesTheChoice) {
  // This test makes no localization.de, so the request is refused. SetLanguage does no such check
  // and takes the same name.
  ReadRequestedLanguage("-loc de");
  EXPECT_EQ(GetLanguage(), "en");
  SetLanguage("de");
  EXPECT_EQ(GetLanguage(), "de");
  SetLanguage("");
  EXPECT_EQ(GetLanguage(), "en");
}

namespace {

// Created inside the fake main function, so finding it dead afterwards shows that ProgramEntry did
// the teardown.
struct cEntryProbe : public cSingleton<cEntryProbe> {};

struct EntryRecord {
  std::string folder;
  std::string language;
  std::string commandLine;
  int showCommand = 0;
  bool singleInstance = false;
  // Starts as non-null so that the later null check proves the value came from the start
  // parameters.
  void* parent = reinterpret_cast<void*>(1);
} g_record;

int FakeGameMain(cAppStartParams& params) {
  g_record.folder = GetCurrentFolder();
  g_record.language = GetLanguage();
  // The command line may be null, and a std::string cannot be built from a null pointer.
  g_record.commandLine = params.commandLine ? params.commandLine : "(null)";
  g_record.showCommand = params.showCommand;
  g_record.singleInstance = params.singleInstance;
  g_record.parent = params.parentWindow;
  cEntryProbe::Instance();
  // An arbitrary result that the test expects ProgramEntry to hand back unchanged.
  return 7;
}

}  // namespace

TEST_F(ProgramEntryTest, EntryRunsGameMainThenDestroysServices) {
  // The work folder is empty, so the entry moves to exe, and localization.de exists only there.
  // Getting "de" therefore shows that the folder is chosen before the language is read.
  fs::create_directory(m_root + "/exe/data");
  fs::create_directory(m_root + "/exe/localization.de");
  SetLanguage("fr");  // a forced flag left from before is cleared by the entry
  int result = ProgramEntry("-loc de", 3, m_root + "/exe", FakeGameMain);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(g_record.folder, m_root + "/exe");
  EXPECT_EQ(g_record.language, "de");
  EXPECT_EQ(g_record.commandLine, "-loc de");
  EXPECT_EQ(g_record.showCommand, 3);
  EXPECT_TRUE(g_record.singleInstance);
  EXPECT_EQ(g_record.parent, nullptr);
  EXPECT_FALSE(cEntryProbe::IsAlive());
  EXPECT_EQ(SingletoneBase::RegisteredCount(), 0);

  // A second run after a full teardown must work too.
  EXPECT_EQ(ProgramEntry(nullptr, 1, m_root + "/exe", FakeGameMain), 7);
  EXPECT_EQ(g_record.commandLine, "(null)");
}

TEST_F(ProgramEntryTest, WallpapersPackFollowsLocalization) {
  struct Case {
    const char* localization;
    const char* pack;
  } cases[] = {
      {"localization", "wallpapers"},
      {"localization.de", "wallpapers.de"},
      {"localization.pt-br", "wallpapers.pt-br"},
  };
  for (const Case& c : cases) {
    // Whatever follows "localization" is carried over to the pack name, including a suffix with a
    // hyphen.
    SetSelectedLocalization(c.localization);
    EXPECT_EQ(GetWallpapersPack(), c.pack);
  }
}

namespace {

// Kept outside the test because RecordMount is a plain function with no object to store paths in.
std::vector<std::string> g_mounted;
bool RecordMount(const std::string& path) {
  g_mounted.push_back(path);
  return true;
}

}  // namespace

TEST_F(ProgramEntryTest, EditorPicturesOnlyWithUseEditorFile) {
  g_mounted.clear();
  SetAddEditorPicturesHook(RecordMount);
  AddEditorPictures();
  MakeEntry("use_editor", true);  // a folder is not the file
  AddEditorPictures();
  EXPECT_TRUE(g_mounted.empty());
  // The folder has to go first, since a file of the same name cannot be created beside it.
  fs::remove("use_editor");
  MakeEntry("use_editor", false);
  AddEditorPictures();
  EXPECT_EQ(g_mounted, std::vector<std::string>{"../resources/editor/pictures"});
  SetAddEditorPicturesHook(nullptr);
  AddEditorPictures();  // no resource manager yet: nothing happens
  EXPECT_EQ(g_mounted.size(), 1u);
}
