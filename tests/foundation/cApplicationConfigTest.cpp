/*
 * Runs the application configuration against a temporary home: it loads defaults and file items,
 * binds them to variables and services, saves them back and provokes failures of both steps. The
 * fixture starts each test with new singletons and sets the short name, which Load needs for the
 * profile folder and the file name. Tests that need a file write it before Load, and the results
 * of Save are compared with the exact bytes on disk. A test that starts over destroys the
 * singletons, fetches the configuration again and repeats the short name.
 */
#include "foundation/cApplicationConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ConfigTestSupport.h"
#include "foundation/cLogger.h"

namespace fs = std::filesystem;

namespace {

const char kShortName[] = "Morvantide2CE";

// Gives the property binding a getter and setter to work with. The 0.7 start value differs from
// the 0.25 in the test file, so a changed volume shows that the setter was called.
struct SoundStandIn {
  float volume = 0.7f;
  float GetVolume() const { return volume; }
  void SetVolume(float v) { volume = v; }
};

class cApplicationConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Removes singletons that an earlier test may have left, so the configuration fetched next
    // starts from its defaults.
    SingletoneBase::DestroyAll();
    config = GetApplicationConfig();
    config->SetString("short_name", kShortName);
  }
  // Runs before the fixture's members are destroyed, so the singletons end while the temporary
  // home still exists.
  void TearDown() override { SingletoneBase::DestroyAll(); }

  fs::path ConfigFile() const { return home.ProfileFolder(kShortName) / (std::string(kShortName) + ".xml"); }
  // The items go in as raw XML, so the caller supplies tabs, line breaks and escapes. The folder
  // is created here because Load has not run yet.
  void WriteConfig(const std::string& items) {
    fs::create_directories(home.ProfileFolder(kShortName));
    cfgtest::WriteFile(ConfigFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n" + items + "</config>");
  }

  cfgtest::TempHome home;
  cApplicationConfig* config = nullptr;
};

TEST_F(cApplicationConfigTest, FirstRunCreatesAPrivateFolderAndSavesTheDefaults) {
  ASSERT_TRUE(config->Load());
  fs::path folder = home.ProfileFolder(kShortName);
  // The mask leaves out the set-id and sticky bits; what remains must be 0700, with nothing for
  // group or others.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_EQ(config->GetString("log_directory"), folder.string());
  EXPECT_EQ(config->GetString("engine_directory"), folder.string());
  // This path ends in a slash, unlike the two folders above.
  EXPECT_EQ(config->GetString("mymusic_directory"), (home.Root() / "home" / "Music").string() + "/");
  EXPECT_EQ(config->GetString("music_volume"), "0.7");
  EXPECT_EQ(config->GetString("log"), "true");

  ASSERT_TRUE(config->Save());
  // Defaults such as music_volume are in the store but not in the file, because low_quality is the
  // only saved name at this point.
  EXPECT_EQ(cfgtest::ReadFile(ConfigFile()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<config>\n"
            "\t<item id=\"low_quality\" value=\"false\"/>\n"
            "</config>");
  // Save goes through this temporary name, and a successful one must not leave it behind.
  EXPECT_FALSE(fs::exists(ConfigFile().string() + ".tmp"));
}

TEST_F(cApplicationConfigTest, LoadedItemsReachServicesThatBindLaterAndOnlySavedNamesAreWritten) {
  WriteConfig(
      "\t<item id=\"video.window\" value=\"1\"/>\n"
      "\t<item id=\"sound_volume\" value=\"0.25\"/>\n"
      "\t<item id=\"stray\" value=\"x\"/>\n"
      "\t<setting id=\"low_quality\" value=\"true\"/>\n");
  ASSERT_TRUE(config->Load());
  EXPECT_EQ(config->GetString("stray"), "x");  // kept in the store for this run
  EXPECT_EQ(config->GetString("low_quality"), "true");  // any element name is read

  bool windowed = false;
  config->AddSavedName("video.window");
  // Load ran before this variable was bound, so binding itself has to hand over the stored "1".
  BindBoolProperty(config->GetValues(), "video.window", windowed);
  SoundStandIn sound;
  config->AddSavedName("sound_volume");
  BindFloatPropertyMethods(config->GetValues(), "sound_volume", &sound, &SoundStandIn::GetVolume,
                           &SoundStandIn::SetVolume);
  config->AddSavedName("video.window");  // no repeat
  EXPECT_TRUE(windowed);
  EXPECT_FLOAT_EQ(sound.volume, 0.25f);

  ASSERT_TRUE(config->Save());
  // The names follow the order in which they were added, after low_quality. Bound values are
  // written in the form of their type: "1" comes back as "true" and "0.25" as "0.250000". The
  // stray item is left out.
  EXPECT_EQ(cfgtest::ReadFile(ConfigFile()),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<config>\n"
            "\t<item id=\"low_quality\" value=\"true\"/>\n"
            "\t<item id=\"video.window\" value=\"true\"/>\n"
            "\t<item id=\"sound_volume\" value=\"0.250000\"/>\n"
            "</config>");
}

TEST_F(cApplicationConfigTest, BrokenFilesLeaveTheDefaults) {
  // A wrong closing tag, a wrong root name and an empty file. The first two carry values that
  // differ from the defaults, so an item taken over from a rejected file would show below.
  for (const char* text : {"<config><item id=\"low_quality\" value=\"true\"></wrong>", "<other><item id=\"log\" value=\"no\"/></other>", ""}) {
    fs::create_directories(home.ProfileFolder(kShortName));
    cfgtest::WriteFile(ConfigFile(), text);
    // A new configuration for each text, so no value carries over from the case before.
    SingletoneBase::DestroyAll();
    config = GetApplicationConfig();
    config->SetString("short_name", kShortName);
    ASSERT_TRUE(config->Load()) << text;
    EXPECT_EQ(config->GetString("low_quality"), "false") << text;
    EXPECT_EQ(config->GetString("log"), "true") << text;
  }
}

TEST_F(cApplicationConfigTest, ShortNamePathChoosesTheFolderButNotTheFileName) {
  // An empty path name counts as unset, and the folder falls back to the short name.
  config->SetString("short_name_path", "");
  ASSERT_TRUE(config->Load());
  EXPECT_EQ(config->GetProfileFolder(), home.ProfileFolder(kShortName).string());

  SingletoneBase::DestroyAll();
  config = GetApplicationConfig();
  config->SetString("short_name", kShortName);
  config->SetString("short_name_path", "X");
  ASSERT_TRUE(config->Load());
  EXPECT_EQ(config->GetProfileFolder(), home.ProfileFolder("X").string());
  // The folder comes from short_name_path, the file name still from short_name.
  EXPECT_EQ(config->GetFilePath(), (home.ProfileFolder("X") / "Morvantide2CE.xml").string());
  ASSERT_TRUE(config->Save());
  EXPECT_TRUE(fs::exists(home.ProfileFolder("X") / "Morvantide2CE.xml"));
}

TEST_F(cApplicationConfigTest, AFailedSaveKeepsTheOldFileAndLogsOneError) {
  ASSERT_TRUE(config->Load());
  ASSERT_TRUE(config->Save());
  std::string before = cfgtest::ReadFile(ConfigFile());
  // Makes the new contents differ from the file on disk; otherwise the comparison at the end would
  // hold even if the save had gone through.
  config->SetString("low_quality", "true");
  // A folder where the temporary file must go stops even root.
  fs::create_directory(ConfigFile().string() + ".tmp");
  {
    cfgtest::LogCapture capture;
    EXPECT_FALSE(config->Save());
    // One line of the store (the file layer may add its own open error).
    int ours = 0;
    // Each matching line adds 1, since the condition converts to 0 or 1.
    for (const auto& line : cfgtest::LogCapture::Lines())
      ours += line.level == llError && line.message.find("Can not save configuration file") != std::string::npos;
    EXPECT_EQ(ours, 1);
  }
  EXPECT_EQ(cfgtest::ReadFile(ConfigFile()), before);
}

TEST_F(cApplicationConfigTest, AnUncreatableFolderFailsLoadAndSaysSoOnStandardError) {
  // A plain file in the place of a parent folder makes creating the data folder fail whatever the
  // user's rights are.
  cfgtest::WriteFile(home.Root() / "plain-file", "x");
  setenv("XDG_DATA_HOME", (home.Root() / "plain-file" / "data").c_str(), 1);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(config->Load());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("The folder for your saved games, " + (home.Root() / "plain-file" / "data").string()),
            std::string::npos)
      << err;
  EXPECT_EQ(config->GetString("log_directory"), "");
  // The program goes on; a save without a folder writes nothing anywhere.
  cfgtest::LogCapture capture;
  EXPECT_FALSE(config->Save());
}

// The start-up and exit steps of the game, in their order.
TEST_F(cApplicationConfigTest, StartUpLeavesTheConfigurationAndOneLogInThePrivateFolder) {
  ASSERT_TRUE(config->Load());
  GetLogger()->Open(true, true, false);
  DK_LOG("Engine is initialized.");
  config->Save();
  // The log is read after this call because its end line, checked below, belongs to the shutdown.
  SingletoneBase::DestroyAll();

  fs::path folder = home.ProfileFolder(kShortName);
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no set order, so the names are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Morvantide2CE.xml", "Morvantide2CE_0.txt"}));
  std::string log = cfgtest::ReadFile(folder / "Morvantide2CE_0.txt");
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test.
  EXPECT_EQ(log.rfind("======== Morvantide2CE Log: ", 0), 0u) << log;
  EXPECT_NE(log.find(" ========\n\n > "), std::string::npos) << log;
  EXPECT_NE(log.find("\n======== Morvantide2CE Log end: "), std::string::npos) << log;
  EXPECT_EQ(log.back(), '\n');
}

}  // namespace
