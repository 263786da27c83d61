// The player's files under faults, one table: links planted at the
// temporaries of the safe saves, a damaged index, an index of another game,
// a profile damaged twice, an exit whose saves fail, folders in place of the
// files. Each row starts the headless game on two saved players (Ann at the
// gate, current; Bob in the hall), plants its fault, starts the game again
// and checks the files and what the game offers; no file outside the
// per-user folder may change.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "frontend/ProfileTestSupport.h"
#include "shell/Game.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace proftest {
namespace {

struct sEntry {
  bool link = false;
  Bytes bytes;
  bool operator==(const sEntry&) const = default;
};

std::map<std::string, sEntry> Snapshot(const fs::path& folder) {
  std::map<std::string, sEntry> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    entries[e.path().string()] = {e.is_symlink(), e.is_regular_file() ? ReadBytes(e.path()) : Bytes()};
  return entries;
}

std::vector<std::u16string> OfferedNames() {
  std::vector<std::u16string> names;
  GetProfileManager()->GetProfileNames(names);
  return names;
}

std::string CurrentProgress(cGameBench& bench) {
  TestProfile* current = bench.CurrentTestProfile();
  return current ? WideToString(current->GetName()) + ":" + current->data : "none";
}

void FlipLastByte(const fs::path& path) {
  Bytes bytes = ReadBytes(path);
  bytes.back() ^= 0x01;
  WriteBytes(path, bytes);
}

// The index as the game writes it, but for another game: the checksum fits.
void MakeIndexOfAnotherGame() {
  Bytes index = ReadBytes(IndexFile());
  index[16] = 31;  // the game id, the third u32 of the payload
  const Bytes payload(index.begin() + 8, index.end());
  WriteBytes(IndexFile(), Framed(payload));
}

struct sFaultRow {
  const char* id;
  const char* fault;
  std::function<void(const fs::path& outside)> plant;
  std::function<void(cGameBench& bench)> check;
};

// The exit's saves after a change of Ann's progress; what a restart reads.
void ExitSavingAnnAt(cGameBench& bench, const char* progress) {
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  bench.CurrentTestProfile()->data = progress;
  const int saved = bench.LogCount("Saved on Exit");
  EXPECT_TRUE(bench.GetGame()->SaveOnExit());
  EXPECT_EQ(bench.LogCount("Saved on Exit"), saved + 1);
  bench.RestartManager();
  EXPECT_EQ(CurrentProgress(bench), std::string("Ann:") + progress);
}

fs::path ConfigFile() { return GetApplicationConfig()->GetFilePath(); }

const sFaultRow kRows[] = {
    {"LinkAtProfileTemporary", "a link at the profile's temporary",
     [](const fs::path& outside) { fs::create_symlink(outside / "kept", ProfileFile(u"Ann").string() + ".tmp"); },
     [](cGameBench& bench) {
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_FALSE(fs::is_symlink(ProfileFile(u"Ann")));
     }},
    {"DanglingLinkAtIndexTemporary", "a dangling link at the index's temporary",
     [](const fs::path& outside) { fs::create_symlink(outside / "new", IndexFile().string() + ".tmp"); },
     [](cGameBench& bench) {
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_FALSE(fs::is_symlink(IndexFile()));
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
     }},
    {"LinkAtConfigurationTemporary", "a link at the configuration's temporary",
     [](const fs::path& outside) { fs::create_symlink(outside / "kept", ConfigFile().string() + ".tmp"); },
     [](cGameBench& bench) {
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_FALSE(fs::is_symlink(ConfigFile()));
       EXPECT_TRUE(fs::is_regular_file(ConfigFile()));
     }},
    {"DamagedIndex", "a damaged index with two intact profiles", [](const fs::path&) { FlipLastByte(IndexFile()); },
     [](cGameBench& bench) {
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
       EXPECT_TRUE(GetProfileManager()->ReportDamaged()) << "nothing lost to report";
       EXPECT_FALSE(fs::exists(EngineFolder() / "orphaned"));
       EXPECT_TRUE(fs::exists(EngineFolder() / "profiles.data.damaged"));
       bench.RestartManager();
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       EXPECT_EQ(CurrentProgress(bench), "Bob:in the hall");
     }},
    {"IndexOfAnotherGame", "an index of another game with a valid checksum",
     [](const fs::path&) { MakeIndexOfAnotherGame(); },
     [](cGameBench& bench) {
       EXPECT_TRUE(OfferedNames().empty());
       EXPECT_EQ(CurrentProgress(bench), "none");
       for (const std::string& file : {std::string("profiles.data"), MakeProfileFileName(u"Ann", true),
                                      MakeProfileFileName(u"Bob", true)})
         EXPECT_TRUE(fs::is_regular_file(EngineFolder() / "other_game" / file)) << file;
       EXPECT_FALSE(fs::exists(ProfileFile(u"Ann")));
     }},
    {"ProfileDamagedTwice", "two successive damages of one profile",
     [](const fs::path&) { FlipLastByte(ProfileFile(u"Ann")); },
     [](cGameBench& bench) {
       const Bytes first = ReadBytes(ProfileFile(u"Ann"));
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       EXPECT_EQ(CurrentProgress(bench), "Ann:test") << "started again from defaults";
       bench.CurrentTestProfile()->data = "at the gate again";
       ASSERT_TRUE(bench.SaveProfiles());
       FlipLastByte(ProfileFile(u"Ann"));
       const Bytes second = ReadBytes(ProfileFile(u"Ann"));
       bench.RestartManager();
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged"), first);
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged.1"), second);
     }},
    {"ExitWhoseSavesFail", "an exit whose saves fail", [](const fs::path&) {},
     [](cGameBench& bench) {
       const Bytes profile = ReadBytes(ProfileFile(u"Ann")), index = ReadBytes(IndexFile());
       bench.CurrentTestProfile()->data = "at the well";
       const int saved = bench.LogCount("Saved on Exit");
       SetSafeWriteHook([](eSafeWriteStep, const std::string&) { return false; });
       EXPECT_FALSE(bench.GetGame()->SaveOnExit());
       SetSafeWriteHook(nullptr);
       EXPECT_EQ(bench.LogCount("Saved on Exit"), saved);
       EXPECT_TRUE(bench.LogHas("Not saved on exit: the player's profile, the profile list, the configuration"));
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann")), profile);
       EXPECT_EQ(ReadBytes(IndexFile()), index);
     }},
    {"FolderInPlaceOfIndex", "a folder in place of the index",
     [](const fs::path&) {
       fs::remove(IndexFile());
       fs::create_directory(IndexFile());
     },
     [](cGameBench& bench) {
       EXPECT_EQ(bench.LogCount("Can not read " + IndexFile().string() + ": Is a directory"), 1);
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
     }},
    {"FolderInPlaceOfProfile", "a folder in place of a profile",
     [](const fs::path&) {
       fs::remove(ProfileFile(u"Bob"));
       fs::create_directory(ProfileFile(u"Bob"));
     },
     [](cGameBench& bench) {
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       EXPECT_EQ(bench.LogCount("Can not read profile file " + ProfileFile(u"Bob").string() + ": Is a directory"), 1);
     }},
};

void PrintTo(const sFaultRow& row, std::ostream* out) { *out << row.fault; }

class PlayerFilesFaultTest : public testing::TestWithParam<sFaultRow> {};

TEST_P(PlayerFilesFaultTest, KeepsThePlayersAndWritesNothingElsewhere) {
  const sFaultRow& row = GetParam();
  const std::string outsideFolder = testfolders::MakeProcessFolder("outside");
  ASSERT_FALSE(outsideFolder.empty());
  const fs::path outside = outsideFolder;
  WriteBytes(outside / "kept", {'k', 'e', 'p', 't'});
  cGameBench bench;
  ASSERT_TRUE(bench.Start());
  ASSERT_NE(bench.StartManager(), nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Bob"), nullptr);
  bench.CurrentTestProfile()->data = "in the hall";
  ASSERT_NE(bench.CreatePlayer(u"Ann"), nullptr);
  bench.CurrentTestProfile()->data = "at the gate";
  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_TRUE(GetApplicationConfig()->Save());
  const auto before = Snapshot(outside);

  row.plant(outside);
  ASSERT_NE(bench.RestartManager(), nullptr);
  bench.Step();
  row.check(bench);
  EXPECT_EQ(Snapshot(outside), before) << "a file outside the player's folder changed";
}

INSTANTIATE_TEST_SUITE_P(Faults, PlayerFilesFaultTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<sFaultRow>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace proftest
