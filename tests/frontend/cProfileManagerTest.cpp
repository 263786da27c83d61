// The profile manager: the index file, the player files it writes, the name
// operations, damaged and legacy files, safe saves and the save slots.
#include "frontend/cProfileManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProfileTestSupport.h"
#include "devtools/CheatMode.h"

namespace fs = std::filesystem;

namespace proftest {
namespace {

// The length counts characters, not bytes: 4, followed by eight bytes, low byte first.
const Bytes kAnnaWide = {4, 0, 0, 0, 'A', 0, 'n', 0, 'n', 0, 'a', 0};
// The float 0.7 as stored, low byte first (0x3F333333).
const Bytes kPointSeven = {0x33, 0x33, 0x33, 0x3F};

// Builds a stored name by hand, so the expected files do not depend on the writer under test.
// "Bob" gives the length 3 and six bytes, and an empty name just the length 0.
Bytes ProfileWide(const std::u16string& text) {
  Bytes out = U32(static_cast<uint32_t>(text.size()));
  for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
  return out;
}

// Shared payload: versions, the blocks of a new installation (id 0, the rate
// prompt never asked; id 1, no progress; id 3, 0 seconds of play time) and
// the shared data's own text.
Bytes ProfileSharedPayload(const std::string& text = "hs") {
  const Bytes ratePrompt = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
  // After the two versions comes the block count 3, then id, version, length and bytes of each:
  // block 0 has 6 bytes, block 1 has 12, block 3 has 4. The text follows with its own length.
  return Cat({U32(106), U32(1), U32(3), U32(0), U32(0), U32(6), ratePrompt, U32(1), U32(1), U32(12), U32(0), U32(0),
              U32(0), U32(3), U32(0), U32(4), U32(0), U32(uint32_t(text.size())), Bytes(text.begin(), text.end())});
}

// The unframed content of the index: mark, versions, shared data, the name list and the current
// name. Names go in as given, so a caller passes them in the order the manager writes; callers
// wrap the result with Framed. Format and game id can be varied to make an index that is intact
// but foreign.
Bytes ProfileIndexPayload(const std::vector<std::u16string>& names, const std::u16string& current,
                   uint32_t format = 106, uint32_t gameId = 30) {
  Bytes list = U32(static_cast<uint32_t>(names.size()));
  for (const auto& n : names) list = Cat({list, ProfileWide(n)});
  return Cat({Bytes{'P', 'R', 'F', 'L'}, U32(format), U32(gameId), U32(1), Bytes{1}, ProfileSharedPayload(), list,
              ProfileWide(current)});
}

std::vector<std::u16string> ProfileNames() {
  std::vector<std::u16string> names;
  GetProfileManager()->GetProfileNames(names);
  return names;
}

std::vector<std::string> ProfileFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (fs::exists(folder))
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted to make comparisons stable. A
  // missing folder gives an empty list, and subfolders are listed too.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(ProfileManagerTest, CreatingAndSelectingAnnaWritesBothFilesAsTheTablesSay) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  EXPECT_FALSE(fs::exists(IndexFile())) << "creating writes no index";
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());

  // The format and data version come first, then the settings with two floats of 0.7, a block
  // count of zero and the test profile's default text "test" with its length. The player's name is
  // not in it.
  const Bytes profilePayload =
      Cat({U32(106), U32(1), kPointSeven, kPointSeven, Bytes{0, 0, 0, 0, 0}, U32(0), U32(4), Bytes{'t', 'e', 's', 't'}});
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), Framed(profilePayload));
  // The header is spelled out byte by byte instead of using ProfileIndexPayload, which also checks
  // that helper: 0x6A is format 106 and 0x1E is game 30.
  const Bytes indexPayload = Cat({Bytes{'P', 'R', 'F', 'L', 0x6A, 0, 0, 0, 0x1E, 0, 0, 0, 1, 0, 0, 0}, Bytes{1},
                                  ProfileSharedPayload(), U32(1), kAnnaWide, kAnnaWide});
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(indexPayload));
  // The file name strings together the decimal character codes: A is 65, n is 110 twice, a is 97.
  EXPECT_EQ(ProfileFilesIn(EngineFolder()), (std::vector<std::string>{"6511011097.profile", "profiles.data"}));

  // A fresh manager reads both back: Anna current, her data and the shared data.
  bench.CurrentTestProfile()->data = "later";
  // The profile and the index are separate files, so both are saved before the restart; the new
  // manager knows only what is on disk.
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  bench.SharedData().data = "scores";
  ASSERT_TRUE(manager->SaveIndex());
  bench.RestartManager();
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Anna");
  EXPECT_EQ(bench.CurrentTestProfile()->data, "later");
  // The version stored with the data is handed back on loading; a legacy file gives -1 instead.
  EXPECT_EQ(bench.CurrentTestProfile()->loadedVersion, 1);
  EXPECT_EQ(bench.SharedData().data, "scores");
  EXPECT_EQ(bench.SharedData().loadedVersion, 1);
}

TEST(ProfileManagerTest, SwitchingSelectingAndDeletingFollowTheCurrentProfile) {
  testsupport::sBenchOptions options;  // the switch event's definition
  options.extraFolders.push_back(std::string(MV_FIXTURES_DIR) + "/profiles");
  cGameBench bench(options);
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  SwitchCountingSink sink;
  GetReportingAPI()->SetSink(&sink);
  // Counts the recorded events anew at each call, so the same name can be used after every step.
  const auto switches = [&] { return static_cast<int>(sink.events.size()); };
  ASSERT_TRUE(manager->CreateProfile(u"Bob"));
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  // The list is sorted by name although Bob was created first, while the shared data hears of the
  // players in order of creation.
  EXPECT_EQ(ProfileNames(), (std::vector<std::u16string>{u"Anna", u"Bob"}));
  EXPECT_EQ(bench.SharedData().calls, (std::vector<std::u16string>{u"created Bob", u"created Anna"}));

  ASSERT_TRUE(manager->SelectProfile(u"Bob"));
  EXPECT_EQ(bench.CurrentTestProfile()->applied, 1);
  // The first selection leaves no profile behind, so it is not a switch and sends no event.
  EXPECT_EQ(switches(), 0);
  EXPECT_FALSE(manager->SelectProfile(u"Bob")) << "reselecting the current one";
  // Neither selecting nor reselecting Bob has written his file; that happens when Anna is selected
  // below.
  EXPECT_FALSE(fs::exists(ProfileFile(u"Bob")));

  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  EXPECT_EQ(switches(), 1);
  EXPECT_TRUE(fs::exists(ProfileFile(u"Bob"))) << "the profile switched away from is saved";

  int notified = 0;
  // Messages need the exact stored name, so "anna" reaches nobody and the pointer stays null.
  manager->SendToProfile(u"anna", &notified);
  EXPECT_EQ(bench.CurrentTestProfile()->notified, nullptr);
  manager->SendToProfile(u"Anna", &notified);
  EXPECT_EQ(bench.CurrentTestProfile()->notified, &notified);

  // Deleting the current one leaves none, unsaved; the index names the first.
  ASSERT_TRUE(manager->DeleteProfile(u"Anna"));
  EXPECT_EQ(manager->GetCurrent(), nullptr);
  // Losing the current profile counts as a switch. Deleting Bob later does not, because he is
  // merely named in the index and was not current.
  EXPECT_EQ(switches(), 2);
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  // The index names Bob as current although no profile is selected now, so there is a player to
  // start with next time.
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(ProfileIndexPayload({u"Bob"}, u"Bob")));
  ASSERT_TRUE(manager->DeleteProfile(u"Bob"));
  // With nobody left, the current name is stored empty.
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(ProfileIndexPayload({}, u"")));
  EXPECT_EQ(switches(), 2);
  EXPECT_EQ(ProfileFilesIn(EngineFolder()), (std::vector<std::string>{"profiles.data"}));
}

// Names differing only in case: refused as new names, and the other
// operations need the exact stored name and change nothing otherwise.
TEST(ProfileManagerTest, CaseTable) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  // Taken before the refused calls; both files must match byte for byte afterwards.
  const Bytes index = ReadBytes(IndexFile()), file = ReadBytes(ProfileFile(u"Anna"));
  // Forgets the creation of Anna, so an empty list later proves that no refused call reached the
  // shared data.
  bench.SharedData().calls.clear();

  EXPECT_TRUE(manager->ProfileExists(u"aNNA"));
  EXPECT_FALSE(manager->CreateProfile(u"anna"));
  // Even changing the case of a player's own name is refused, because the new name already exists
  // when case is ignored.
  EXPECT_FALSE(manager->RenameProfile(u"Anna", u"anna"));
  EXPECT_FALSE(manager->DeleteProfile(u"anna"));
  EXPECT_FALSE(manager->SelectProfile(u"anna"));
  EXPECT_FALSE(manager->RenameProfile(u"anna", u"Berta"));
  EXPECT_TRUE(bench.SharedData().calls.empty());
  EXPECT_EQ(ProfileNames(), (std::vector<std::u16string>{u"Anna"}));
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Anna");
  EXPECT_EQ(ReadBytes(IndexFile()), index);
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  EXPECT_EQ(ProfileFilesIn(EngineFolder()), (std::vector<std::string>{"6511011097.profile", "profiles.data"}));

  // Case-blind through our own table, beyond ASCII too.
  ASSERT_TRUE(manager->CreateProfile(u"\u00c9mile"));
  // The two names differ in the capital and small form of an accented first letter.
  EXPECT_FALSE(manager->CreateProfile(u"\u00e9mile"));
}

TEST(ProfileManagerTest, RenamingMovesTheFileAndFollowsTheCurrentProfile) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  const Bytes file = ReadBytes(ProfileFile(u"Anna"));
  ASSERT_TRUE(manager->RenameProfile(u"Anna", u"Berta"));
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Berta");
  // The file moves with its bytes unchanged, which works because the name is part of the file name
  // and not of the content.
  EXPECT_EQ(ReadBytes(ProfileFile(u"Berta")), file);
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  EXPECT_EQ(bench.SharedData().calls.back(), u"renamed Anna Berta");
  // Renaming writes the index by itself, with the new name both in the list and as the current
  // one.
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(ProfileIndexPayload({u"Berta"}, u"Berta")));
}

// Another format or game: nothing is deleted; the index and every profile
// file move into a folder named for the reason, numbered the second time,
// and the run starts with no profiles.
TEST(ProfileManagerTest, AnotherFormatOrGameSetsTheIndexAndEveryProfileFileAside) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  // The first row differs in format, the other two in game. The third finds the folder
  // "other_game" taken by the second and has to use a number.
  const struct {
    uint32_t format, gameId;
    const char* aside;
  } cases[] = {{99, 30, "other_format"}, {106, 31, "other_game"}, {106, 31, "other_game.1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.aside);
    // The frame is intact, so the manager must refuse the index for its values and not treat it as
    // damaged.
    const Bytes index = Framed(ProfileIndexPayload({u"Anna"}, u"Anna", c.format, c.gameId));
    WriteBytes(IndexFile(), index);
    // These bytes are no valid profile and must arrive unchanged: files are moved aside without
    // being judged by content.
    WriteBytes(ProfileFile(u"Anna"), {1, 2, 3});
    // Not in the index's list, yet it must move too.
    WriteBytes(EngineFolder() / "stray.profile", {4});
    bench.RestartManager();
    EXPECT_EQ(GetProfileManager()->GetCurrent(), nullptr);
    EXPECT_TRUE(ProfileNames().empty());
    EXPECT_EQ(ReadBytes(EngineFolder() / c.aside / "profiles.data"), index);
    EXPECT_EQ(ReadBytes(EngineFolder() / c.aside / MakeProfileFileName(u"Anna", true)), (Bytes{1, 2, 3}));
    EXPECT_EQ(ReadBytes(EngineFolder() / c.aside / "stray.profile"), Bytes{4});
    EXPECT_TRUE(bench.LogHas("Profiles of another format or game moved to " + (EngineFolder() / c.aside).string()));
    // ReportDamaged returns true when it has nothing to tell; setting foreign files aside is
    // logged but is not damage.
    EXPECT_TRUE(GetProfileManager()->ReportDamaged()) << "nothing damaged to report";
  }
}

// Legacy index: no frame, no versions, raw shared data; each listed file
// holds the game data alone. All three come back framed.
TEST(ProfileManagerTest, ALegacyIndexWithThreeNamesConvertsAllThreeFiles) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  const std::vector<std::u16string> names = {u"Anna", u"Bob", u"Cid"};
  // The game id 30 directly follows the mark here, without a format number. Then come the shared
  // data with its length, the name count and the names, with the current name added last.
  Bytes legacy = Cat({Bytes{'P', 'R', 'F', 'L'}, U32(30), U32(6), Bytes{'o', 'l', 'd', 'h', 's', '!'}, U32(3)});
  for (const auto& n : names) {
    legacy = Cat({legacy, ProfileWide(n)});
    const std::string data = "data of " + WideToString(n);
    // The old player file is just a length and the text, with no settings or checksum.
    WriteBytes(ProfileFile(n), Cat({U32(uint32_t(data.size())), Bytes(data.begin(), data.end())}));
  }
  WriteBytes(IndexFile(), Cat({legacy, ProfileWide(u"Bob")}));

  cProfileManager* manager = bench.RestartManager();
  EXPECT_TRUE(manager->IsLegacyFormat());
  EXPECT_EQ(bench.SharedData().data, "oldhs!");
  // A version of -1 tells the loader that the data came without one.
  EXPECT_EQ(bench.SharedData().loadedVersion, -1);
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Bob");
  EXPECT_EQ(bench.CurrentTestProfile()->data, "data of Bob");
  EXPECT_EQ(ProfileNames(), names);

  // A fresh manager reads the index and every file as framed ones.
  bench.RestartManager();
  // The first restart has rewritten the index, so the second one no longer meets the old layout.
  EXPECT_FALSE(GetProfileManager()->IsLegacyFormat());
  EXPECT_EQ(bench.SharedData().data, "oldhs!");
  EXPECT_EQ(ProfileNames(), names);
  for (const auto& n : names) {
    cMemoryStream frame, payload;
    const Bytes bytes = ReadBytes(ProfileFile(n));
    frame.Write(bytes.data(), uint32_t(bytes.size()));
    frame.Seek(0, cStream::soBegin);
    // Checks the frame directly. Loading the profile alone would not prove the conversion, because
    // the old layout can be loaded too.
    EXPECT_TRUE(ReadChecksummedBlock(frame, payload)) << WideToString(n);
    TestProfile profile;
    // The name decides which file Load opens, so it is set first.
    profile.SetName(n);
    ASSERT_TRUE(profile.Load());
    EXPECT_EQ(profile.data, "data of " + WideToString(n));
  }
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Bob");
}

// One flipped byte in the index: it is set aside and the players come back
// from their intact files, the one saved last current with its progress; a file
// whose name is no player's name, or whose bytes are damaged, is not offered
// and moves aside at the next index write.
TEST(ProfileManagerTest, AFlippedByteInTheIndexKeepsItsPlayers) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  // Selecting a player saves the one before, so the files are last written in the order Bob, Ann,
  // Cid. Cid's is damaged below, which leaves Ann as the latest intact one.
  for (const char16_t* name : {u"Bob", u"Ann", u"Cid"}) {
    ASSERT_TRUE(manager->CreateProfile(name));
    ASSERT_TRUE(manager->SelectProfile(name));
    bench.CurrentTestProfile()->data = "progress of " + WideToString(name);
    ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  }
  Bytes cid = ReadBytes(ProfileFile(u"Cid"));
  cid.back() ^= 0x01;
  WriteBytes(ProfileFile(u"Cid"), cid);
  // The content is intact but the name cannot be turned back into a player's name, so the content
  // alone must not make it a player.
  WriteBytes(EngineFolder() / "6-5.profile", ReadBytes(ProfileFile(u"Ann")));
  Bytes index = ReadBytes(IndexFile());
  // Changes a byte inside the index, so its checksum no longer fits.
  index[20] ^= 0x01;
  WriteBytes(IndexFile(), index);

  manager = bench.RestartManager();
  EXPECT_EQ(ProfileNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Ann");
  EXPECT_EQ(bench.CurrentTestProfile()->data, "progress of Ann");
  // The call returns false while it has something to tell and true once that is done.
  EXPECT_FALSE(manager->ReportDamaged()) << "the shared data starts anew: said once";
  EXPECT_TRUE(manager->ReportDamaged());
  EXPECT_EQ(ReadBytes(EngineFolder() / "profiles.data.damaged"), index);
  EXPECT_EQ(ReadBytes(EngineFolder() / "orphaned" / MakeProfileFileName(u"Cid", true)), cid);
  EXPECT_TRUE(fs::exists(EngineFolder() / "orphaned" / "6-5.profile"));
  // The rebuilt index holds the two intact players and the shared data of a new installation,
  // since the old shared data could not be trusted.
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(ProfileIndexPayload({u"Ann", u"Bob"}, u"Ann")));
  ASSERT_TRUE(manager->SelectProfile(u"Bob"));
  EXPECT_EQ(bench.CurrentTestProfile()->data, "progress of Bob");
}

// Every index damage with no intact player file: the message once, nothing
// to rebuild; the next index write replaces the file, its copy kept.
TEST(ProfileManagerTest, ADamagedIndexWithoutPlayerFilesIsReportedOnce) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  // These bytes are neither a valid frame nor do they begin with the old layout's mark, so they
  // cannot pass as a legacy index.
  const Bytes index = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  WriteBytes(IndexFile(), index);
  manager = bench.RestartManager();
  EXPECT_EQ(manager->GetCurrent(), nullptr);
  EXPECT_TRUE(ProfileNames().empty());
  EXPECT_FALSE(manager->ReportDamaged());
  EXPECT_TRUE(manager->ReportDamaged()) << "reported once";
  // Adding a player causes the next index write; the unreadable bytes must still be found in the
  // copy afterwards.
  ASSERT_NE(bench.CreatePlayer(u"Cid"), nullptr);
  EXPECT_EQ(ReadBytes(EngineFolder() / "profiles.data.damaged"), index);
  EXPECT_EQ(ReadBytes(IndexFile()), Framed(ProfileIndexPayload({u"Cid"}, u"Cid")));
}

// One flipped byte in Anna's file: nothing applied; ReportDamaged recreates
// her from defaults under the same name and the old bytes stay beside.
TEST(ProfileManagerTest, AFlippedByteInAPlayerFileRecreatesThePlayerAndKeepsTheBytes) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  // Three different volumes show which source was used: 0.3 is in the damaged file, 0.9 is in the
  // configuration at the restart and 0.7 is the default.
  GetApplicationConfig()->SetString("sound_volume", "0.3");
  bench.CurrentTestProfile()->data = "progress";
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  Bytes file = ReadBytes(ProfileFile(u"Anna"));
  file[file.size() - 1] ^= 0x01;
  WriteBytes(ProfileFile(u"Anna"), file);

  bench.RestartServices();
  GetApplicationConfig()->SetString("sound_volume", "0.9");
  manager = bench.StartManager();
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  // The damaged profile stays current but is marked invalid and not applied, so the volume must
  // still be 0.9.
  EXPECT_FALSE(bench.CurrentTestProfile()->IsValid());
  EXPECT_EQ(bench.CurrentTestProfile()->applied, 0);
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.9");

  EXPECT_FALSE(manager->ReportDamaged());
  // The current profile is asked for again, since the report has recreated it and an earlier
  // pointer might be stale.
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Anna");
  EXPECT_TRUE(bench.CurrentTestProfile()->IsValid());
  EXPECT_EQ(bench.CurrentTestProfile()->data, "test");
  // The default of 0.7 shows that the new profile was applied, with nothing taken over from the
  // damaged file.
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.700000");
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna").string() + ".damaged"), file);
  EXPECT_TRUE(manager->ReportDamaged());
}

// A profile file of a name the list does not hold (the list was lost) is
// that player's: a new player of the name takes it with its progress.
TEST(ProfileManagerTest, ANewPlayerTakesAnIntactFileOfItsName) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  bench.CurrentTestProfile()->data = "progress";
  ASSERT_TRUE(bench.SaveProfiles());
  const Bytes anna = ReadBytes(ProfileFile(u"Anna"));
  ASSERT_TRUE(manager->DeleteProfile(u"Anna"));
  // Putting the file back after the deletion gives the state to test: an intact profile on disk
  // whose name is missing from the list.
  WriteBytes(ProfileFile(u"Anna"), anna);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  EXPECT_EQ(bench.CurrentTestProfile()->data, "progress");
  EXPECT_TRUE(bench.LogHas("The new player takes the intact profile file " + ProfileFile(u"Anna").string()));
}

// A failed write keeps the old file and moves no orphan; one error line.
TEST(ProfileManagerTest, AFailedWriteKeepsTheOldFiles) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  WriteBytes(EngineFolder() / "stray.profile", {4});
  const Bytes file = ReadBytes(ProfileFile(u"Anna")), index = ReadBytes(IndexFile());
  // Returning false from the hook makes a safe write fail at that step, so the new content is
  // written but does not replace the old file.
  SetSafeWriteHook([](eSafeWriteStep step, const std::string&) { return step != eSafeWriteStep::kWritten; });
  const int errors = bench.ErrorCount();
  bench.CurrentTestProfile()->data = "new";
  EXPECT_FALSE(bench.CurrentTestProfile()->Save());
  // Errors are counted as a difference because starting up may have logged some already.
  EXPECT_EQ(bench.ErrorCount() - errors, 1);
  EXPECT_FALSE(manager->SaveIndex());
  EXPECT_EQ(bench.ErrorCount() - errors, 2);
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  EXPECT_EQ(ReadBytes(IndexFile()), index);
  // The stray file is still in its place: orphans move aside only together with an index write
  // that succeeds. No half-written file is left over either.
  EXPECT_EQ(ProfileFilesIn(EngineFolder()), (std::vector<std::string>{"6511011097.profile", "profiles.data", "stray.profile"}));
}

// A save killed between the sync and the rename leaves the old file whole.
TEST(ProfileManagerTest, ASaveKilledBeforeTheRenameLeavesTheOldProfileWhole) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  ASSERT_TRUE(bench.CurrentTestProfile()->Save());
  const Bytes file = ReadBytes(ProfileFile(u"Anna"));
  // The child uses the pipe to say that its save has reached the wanted step, so the parent need
  // not guess with a delay.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  // Static, so that the hook's lambda can use it without a capture; it is assigned separately
  // because a static initializer runs just once.
  static int readyFd;
  readyFd = ready[1];
  // The child works on a copy of the process and its bench, so the new data set there does not
  // reach the parent's profile.
  pid_t child = fork();
  if (child == 0) {
    SetSafeWriteHook([](eSafeWriteStep step, const std::string&) {
      // The data is synced here but not yet renamed. The child reports this and then waits
      // forever, so the kill cannot come too late.
      if (step == eSafeWriteStep::kSynced) {
        (void)!write(readyFd, "x", 1);
        for (;;) pause();
      }
      return true;
    });
    // Much longer than the old content, so even a partly replaced file would differ from the bytes
    // saved above.
    bench.CurrentTestProfile()->data = std::string(100000, 'n');
    bench.CurrentTestProfile()->Save();
    // Leaves without running destructors or the rest of the test program in the child.
    _exit(0);
  }
  char byte = 0;
  // Blocks until the child stands at the step.
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  // Waits until the child is really gone before the files are read, and collects its status to
  // confirm that a signal ended it.
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  bench.RestartManager();
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  EXPECT_TRUE(bench.CurrentTestProfile()->IsValid());
  EXPECT_EQ(bench.CurrentTestProfile()->data, "test");
}

TEST(ProfileManagerTest, SaveSlotsAreRefusedWithoutCheatMode) {
  cGameBench bench;
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  std::vector<std::u16string> slots;
  // Each operation must refuse by its return value and create nothing, not even the folder.
  EXPECT_FALSE(manager->SaveToSlot(u"s1"));
  EXPECT_FALSE(manager->LoadFromSlot(u"s1"));
  EXPECT_FALSE(manager->RenameSlot(u"s1", u"s2"));
  EXPECT_FALSE(manager->DeleteSlot(u"s1"));
  EXPECT_FALSE(manager->SaveSlots());
  EXPECT_FALSE(manager->GetSaveSlotNames(slots));
  EXPECT_FALSE(fs::exists(fs::path(bench.PlayerFolder()) / "SaveSlots"));
}

TEST(ProfileManagerTest, SaveSlotsInCheatMode) {
  cGameBench bench;
  // Set before the manager starts, which is when the slot list is loaded.
  SetCheatMode(true);
  cProfileManager* manager = bench.StartManager();
  ASSERT_NE(manager, nullptr);
  // There is no list on disk yet; that counts as an empty list and not as a failure.
  ASSERT_TRUE(manager->AreSaveSlotsLoaded());
  EXPECT_FALSE(manager->SaveToSlot(u"s1")) << "no current profile";
  ASSERT_NE(bench.CreatePlayer(u"Anna"), nullptr);
  bench.CurrentTestProfile()->data = "at the gate";
  ASSERT_TRUE(manager->SaveToSlot(u"s1"));
  // A slot name in use is refused, so the first saved state is not overwritten.
  EXPECT_FALSE(manager->SaveToSlot(u"s1"));
  const fs::path slots = fs::path(bench.PlayerFolder()) / "SaveSlots";
  // Unlike the index, the slot list has no frame: mark, format, game id, count and names, without
  // a current name.
  EXPECT_EQ(ReadBytes(slots / "saveslots.data"),
            Cat({Bytes{'P', 'R', 'F', 'L'}, U32(106), U32(30), U32(1), ProfileWide(u"s1")}));
  // The name follows the same rule as player files: s is 115 and the digit 1 is 49.
  const Bytes slotFile = ReadBytes(slots / "11549.profile");
  ASSERT_GT(slotFile.size(), 8u);

  // Loading into the current profile: it keeps its name and its own file.
  bench.CurrentTestProfile()->data = "later";
  ASSERT_TRUE(manager->LoadFromSlot(u"s1"));
  EXPECT_EQ(bench.CurrentTestProfile()->data, "at the gate");
  EXPECT_EQ(bench.CurrentTestProfile()->GetName(), u"Anna");
  // Applied once by selecting and once by loading the slot, so the loaded settings take effect at
  // once.
  EXPECT_EQ(bench.CurrentTestProfile()->applied, 2);
  // Neither saving to a slot nor loading from one writes the player's own file.
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  EXPECT_FALSE(manager->LoadFromSlot(u"s9"));

  ASSERT_TRUE(manager->RenameSlot(u"s1", u"gate"));
  // The old name is free after the first rename, so there is nothing left to rename.
  EXPECT_FALSE(manager->RenameSlot(u"s1", u"x"));
  EXPECT_EQ(ReadBytes(slots / MakeProfileFileName(u"gate", true)), slotFile);
  EXPECT_FALSE(fs::exists(slots / "11549.profile"));
  ASSERT_TRUE(manager->SaveToSlot(u"s2"));
  std::vector<std::u16string> names;
  ASSERT_TRUE(manager->GetSaveSlotNames(names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"gate", u"s2"}));
  ASSERT_TRUE(manager->DeleteSlot(u"gate"));
  EXPECT_FALSE(fs::exists(slots / MakeProfileFileName(u"gate", true)));
  EXPECT_EQ(ReadBytes(slots / "saveslots.data"),
            Cat({Bytes{'P', 'R', 'F', 'L'}, U32(106), U32(30), U32(1), ProfileWide(u"s2")}));

  // A damaged slot loads nothing and leaves the player's profile valid.
  Bytes damaged = ReadBytes(slots / "11550.profile");
  // Changes one byte in the slot file of s2, whose name ends in 50 for the digit 2.
  damaged[9] ^= 1;
  WriteBytes(slots / "11550.profile", damaged);
  bench.CurrentTestProfile()->data = "mine";
  EXPECT_FALSE(manager->LoadFromSlot(u"s2"));
  EXPECT_TRUE(bench.CurrentTestProfile()->IsValid());
  // The unsaved text survives, so a failed load must not touch the current profile before the slot
  // has proved intact.
  EXPECT_EQ(bench.CurrentTestProfile()->data, "mine");
  // A damaged slot is refused on the spot and leaves nothing for the later report.
  EXPECT_TRUE(manager->ReportDamaged());

  // The list is read back by a fresh manager.
  bench.RestartManager();
  // The vector still holds two names from before, so this also shows that the call replaces its
  // content.
  ASSERT_TRUE(GetProfileManager()->GetSaveSlotNames(names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"s2"}));
}

TEST(ProfileManagerTest, ASlotListOfAnotherMagicVersionOrGameTurnsSlotsOff) {
  cGameBench bench;
  SetCheatMode(true);
  ASSERT_NE(bench.StartManager(), nullptr);
  const fs::path list = fs::path(bench.PlayerFolder()) / "SaveSlots" / "saveslots.data";
  // No slot has been saved yet, so the folder has to be made by hand.
  fs::create_directories(list.parent_path());
  // Each header is wrong in one field, in turn the mark, the format and the game id, while the
  // rest of the list is well formed.
  for (const Bytes& header : {Cat({Bytes{'P', 'R', 'F', 'X'}, U32(106), U32(30)}),
                              Cat({Bytes{'P', 'R', 'F', 'L'}, U32(99), U32(30)}),
                              Cat({Bytes{'P', 'R', 'F', 'L'}, U32(106), U32(31)})}) {
    WriteBytes(list, Cat({header, U32(1), ProfileWide(u"s1")}));
    cProfileManager* manager = bench.RestartManager();
    // The result is ignored because the player exists from the second round on; the assertion
    // below checks what matters.
    manager->CreateProfile(u"Anna");  // the first round's index has her already
    manager->SelectProfile(u"Anna");
    ASSERT_NE(bench.CurrentTestProfile(), nullptr);
    EXPECT_FALSE(manager->AreSaveSlotsLoaded());
    EXPECT_FALSE(manager->SaveToSlot(u"s2"));
    EXPECT_FALSE(manager->LoadFromSlot(u"s1"));
    // The foreign list must stay byte for byte as it was, so a refused save may not replace it
    // with a new one.
    EXPECT_EQ(ReadBytes(list), Cat({header, U32(1), ProfileWide(u"s1")}));
  }
}

}  // namespace proftest
