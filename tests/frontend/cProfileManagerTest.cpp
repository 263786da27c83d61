// The profile manager: the index file, the player files it writes, the name
// operations, damaged and legacy files, safe saves and the save slots.
#include "frontend/cProfileManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProfileTestSupport.h"

namespace fs = std::filesystem;

namespace proftest {
namespace {

const Bytes kAnnaWide = {4, 0, 0, 0, 'A', 0, 'n', 0, 'n', 0, 'a', 0};
const Bytes kPointSeven = {0x33, 0x33, 0x33, 0x3F};

Bytes ProfileWide(const std::u16string& text) {
  Bytes out = U32(static_cast<uint32_t>(text.size()));
  for (char16_t c : text) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8)});
  return out;
}

// Shared payload: versions, the play-time block (id 3, version 0, 0 seconds)
// and the shared data's own text.
Bytes ProfileSharedPayload(const std::string& text = "hs") {
  return Cat({U32(106), U32(1), U32(1), U32(3), U32(0), U32(4), U32(0), U32(uint32_t(text.size())),
              Bytes(text.begin(), text.end())});
}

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
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(ProfileTest, CreatingAndSelectingAnnaWritesBothFilesAsTheTablesSay) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  EXPECT_FALSE(fs::exists(Index())) << "creating writes no index";
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(Current()->Save());

  const Bytes profilePayload =
      Cat({U32(106), U32(1), kPointSeven, kPointSeven, Bytes{0, 0, 0, 0, 0}, U32(0), U32(4), Bytes{'t', 'e', 's', 't'}});
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), Framed(profilePayload));
  const Bytes indexPayload = Cat({Bytes{'P', 'R', 'F', 'L', 0x6A, 0, 0, 0, 0x1E, 0, 0, 0, 1, 0, 0, 0}, Bytes{1},
                                  ProfileSharedPayload(), U32(1), kAnnaWide, kAnnaWide});
  EXPECT_EQ(ReadBytes(Index()), Framed(indexPayload));
  EXPECT_EQ(ProfileFilesIn(m_engine), (std::vector<std::string>{"6511011097.profile", "profiles.data"}));

  // A fresh manager reads both back: Anna current, her data and the shared data.
  Current()->data = "later";
  ASSERT_TRUE(Current()->Save());
  m_shared.data = "scores";
  ASSERT_TRUE(manager->SaveIndex());
  RestartManager();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->GetName(), u"Anna");
  EXPECT_EQ(Current()->data, "later");
  EXPECT_EQ(Current()->loadedVersion, 1);
  EXPECT_EQ(m_shared.data, "scores");
  EXPECT_EQ(m_shared.loadedVersion, 1);
}

TEST_F(ProfileTest, SwitchingSelectingAndDeletingFollowTheCurrentProfile) {
  CountSwitches();
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Bob"));
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  EXPECT_EQ(ProfileNames(), (std::vector<std::u16string>{u"Anna", u"Bob"}));
  EXPECT_EQ(m_shared.calls, (std::vector<std::u16string>{u"created Bob", u"created Anna"}));

  ASSERT_TRUE(manager->SelectProfile(u"Bob"));
  EXPECT_EQ(Current()->applied, 1);
  EXPECT_EQ(Switches(), 0);
  EXPECT_FALSE(manager->SelectProfile(u"Bob")) << "reselecting the current one";
  EXPECT_FALSE(fs::exists(ProfileFile(u"Bob")));

  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  EXPECT_EQ(Switches(), 1);
  EXPECT_TRUE(fs::exists(ProfileFile(u"Bob"))) << "the profile switched away from is saved";

  int notified = 0;
  manager->SendToProfile(u"anna", &notified);
  EXPECT_EQ(Current()->notified, nullptr);
  manager->SendToProfile(u"Anna", &notified);
  EXPECT_EQ(Current()->notified, &notified);

  // Deleting the current one leaves none, unsaved; the index names the first.
  ASSERT_TRUE(manager->DeleteProfile(u"Anna"));
  EXPECT_EQ(manager->GetCurrent(), nullptr);
  EXPECT_EQ(Switches(), 2);
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  EXPECT_EQ(ReadBytes(Index()), Framed(ProfileIndexPayload({u"Bob"}, u"Bob")));
  ASSERT_TRUE(manager->DeleteProfile(u"Bob"));
  EXPECT_EQ(ReadBytes(Index()), Framed(ProfileIndexPayload({}, u"")));
  EXPECT_EQ(Switches(), 2);
  EXPECT_EQ(ProfileFilesIn(m_engine), (std::vector<std::string>{"profiles.data"}));
}

// Names differing only in case: refused as new names, and the other
// operations need the exact stored name and change nothing otherwise.
TEST_F(ProfileTest, CaseTable) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(Current()->Save());
  const Bytes index = ReadBytes(Index()), file = ReadBytes(ProfileFile(u"Anna"));
  m_shared.calls.clear();

  EXPECT_TRUE(manager->ProfileExists(u"aNNA"));
  EXPECT_FALSE(manager->CreateProfile(u"anna"));
  EXPECT_FALSE(manager->RenameProfile(u"Anna", u"anna"));
  EXPECT_FALSE(manager->DeleteProfile(u"anna"));
  EXPECT_FALSE(manager->SelectProfile(u"anna"));
  EXPECT_FALSE(manager->RenameProfile(u"anna", u"Berta"));
  EXPECT_TRUE(m_shared.calls.empty());
  EXPECT_EQ(ProfileNames(), (std::vector<std::u16string>{u"Anna"}));
  EXPECT_EQ(Current()->GetName(), u"Anna");
  EXPECT_EQ(ReadBytes(Index()), index);
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  EXPECT_EQ(ProfileFilesIn(m_engine), (std::vector<std::string>{"6511011097.profile", "profiles.data"}));

  // Case-blind through our own table, beyond ASCII too.
  ASSERT_TRUE(manager->CreateProfile(u"\u00c9mile"));
  EXPECT_FALSE(manager->CreateProfile(u"\u00e9mile"));
}

TEST_F(ProfileTest, RenamingMovesTheFileAndFollowsTheCurrentProfile) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(Current()->Save());
  const Bytes file = ReadBytes(ProfileFile(u"Anna"));
  ASSERT_TRUE(manager->RenameProfile(u"Anna", u"Berta"));
  EXPECT_EQ(Current()->GetName(), u"Berta");
  EXPECT_EQ(ReadBytes(ProfileFile(u"Berta")), file);
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  EXPECT_EQ(m_shared.calls.back(), u"renamed Anna Berta");
  EXPECT_EQ(ReadBytes(Index()), Framed(ProfileIndexPayload({u"Berta"}, u"Berta")));
}

TEST_F(ProfileTest, AnotherFormatOrGameDeletesTheIndexAndEveryProfileFile) {
  for (auto [format, gameId] : {std::pair<uint32_t, uint32_t>{99, 30}, {106, 31}}) {
    WriteBytes(Index(), Framed(ProfileIndexPayload({u"Anna"}, u"Anna", format, gameId)));
    WriteBytes(ProfileFile(u"Anna"), {1, 2, 3});
    WriteBytes(m_engine / "stray.profile", {4});
    RestartManager();
    EXPECT_EQ(GetProfileManager()->GetCurrent(), nullptr) << format;
    EXPECT_TRUE(ProfileNames().empty()) << format;
    EXPECT_TRUE(ProfileFilesIn(m_engine).empty()) << format;
    EXPECT_TRUE(GetProfileManager()->ReportDamaged()) << "nothing damaged to report";
  }
}

// Legacy index: no frame, no versions, raw shared data; each listed file
// holds the game data alone. All three come back framed.
TEST_F(ProfileTest, ALegacyIndexWithThreeNamesConvertsAllThreeFiles) {
  const std::vector<std::u16string> names = {u"Anna", u"Bob", u"Cid"};
  Bytes legacy = Cat({Bytes{'P', 'R', 'F', 'L'}, U32(30), U32(6), Bytes{'o', 'l', 'd', 'h', 's', '!'}, U32(3)});
  for (const auto& n : names) {
    legacy = Cat({legacy, ProfileWide(n)});
    const std::string data = "data of " + WideToString(n);
    WriteBytes(ProfileFile(n), Cat({U32(uint32_t(data.size())), Bytes(data.begin(), data.end())}));
  }
  WriteBytes(Index(), Cat({legacy, ProfileWide(u"Bob")}));

  cProfileManager* manager = RestartManager();
  EXPECT_TRUE(manager->IsLegacyFormat());
  EXPECT_EQ(m_shared.data, "oldhs!");
  EXPECT_EQ(m_shared.loadedVersion, -1);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->GetName(), u"Bob");
  EXPECT_EQ(Current()->data, "data of Bob");
  EXPECT_EQ(ProfileNames(), names);

  // A fresh manager reads the index and every file as framed ones.
  RestartManager();
  EXPECT_FALSE(GetProfileManager()->IsLegacyFormat());
  EXPECT_EQ(m_shared.data, "oldhs!");
  EXPECT_EQ(ProfileNames(), names);
  for (const auto& n : names) {
    cMemoryStream frame, payload;
    const Bytes bytes = ReadBytes(ProfileFile(n));
    frame.Write(bytes.data(), uint32_t(bytes.size()));
    frame.Seek(0, cStream::soBegin);
    EXPECT_TRUE(ReadChecksummedBlock(frame, payload)) << WideToString(n);
    TestProfile profile;
    profile.SetName(n);
    ASSERT_TRUE(profile.Load());
    EXPECT_EQ(profile.data, "data of " + WideToString(n));
  }
  EXPECT_EQ(Current()->GetName(), u"Bob");
}

// One flipped byte in the index: the message once, nothing rebuilt; the next
// index write moves the unlisted files aside and the old index is kept.
TEST_F(ProfileTest, AFlippedByteInTheIndexLosesNoPlayerFile) {
  cProfileManager* manager = StartManager();
  for (const char16_t* name : {u"Ann", u"Bob"}) {
    ASSERT_TRUE(manager->CreateProfile(name));
    ASSERT_TRUE(manager->SelectProfile(name));
    ASSERT_TRUE(Current()->Save());
  }
  const Bytes ann = ReadBytes(ProfileFile(u"Ann")), bob = ReadBytes(ProfileFile(u"Bob"));
  Bytes index = ReadBytes(Index());
  index[20] ^= 0x01;
  WriteBytes(Index(), index);

  manager = RestartManager();
  EXPECT_EQ(manager->GetCurrent(), nullptr);
  EXPECT_TRUE(ProfileNames().empty());
  EXPECT_FALSE(manager->ReportDamaged());
  EXPECT_TRUE(manager->ReportDamaged()) << "reported once";

  ASSERT_TRUE(manager->CreateProfile(u"Cid"));
  ASSERT_TRUE(manager->SelectProfile(u"Cid"));
  EXPECT_EQ(ReadBytes(m_engine / "orphaned" / MakeProfileFileName(u"Ann", true)), ann);
  EXPECT_EQ(ReadBytes(m_engine / "orphaned" / MakeProfileFileName(u"Bob", true)), bob);
  EXPECT_EQ(ReadBytes(m_engine / "profiles.data.damaged"), index);
  EXPECT_EQ(ReadBytes(Index()), Framed(ProfileIndexPayload({u"Cid"}, u"Cid")));
  EXPECT_TRUE(manager->ReportDamaged());
}

// One flipped byte in Anna's file: nothing applied; ReportDamaged recreates
// her from defaults under the same name and the old bytes stay beside.
TEST_F(ProfileTest, AFlippedByteInAPlayerFileRecreatesThePlayerAndKeepsTheBytes) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  GetApplicationConfig()->SetString("sound_volume", "0.3");
  Current()->data = "progress";
  ASSERT_TRUE(Current()->Save());
  Bytes file = ReadBytes(ProfileFile(u"Anna"));
  file[file.size() - 1] ^= 0x01;
  WriteBytes(ProfileFile(u"Anna"), file);

  ForgetServices();
  GetApplicationConfig()->SetString("sound_volume", "0.9");
  manager = StartManager();
  ASSERT_NE(Current(), nullptr);
  EXPECT_FALSE(Current()->IsValid());
  EXPECT_EQ(Current()->applied, 0);
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.9");

  EXPECT_FALSE(manager->ReportDamaged());
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->GetName(), u"Anna");
  EXPECT_TRUE(Current()->IsValid());
  EXPECT_EQ(Current()->data, "test");
  EXPECT_EQ(GetApplicationConfig()->GetString("sound_volume"), "0.700000");
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna").string() + ".damaged"), file);
  EXPECT_TRUE(manager->ReportDamaged());
}

// A failed write keeps the old file and moves no orphan; one error line.
TEST_F(ProfileTest, AFailedWriteKeepsTheOldFiles) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(Current()->Save());
  WriteBytes(m_engine / "stray.profile", {4});
  const Bytes file = ReadBytes(ProfileFile(u"Anna")), index = ReadBytes(Index());
  SetSafeWriteHook([](eSafeWriteStep step, const std::string&) { return step != eSafeWriteStep::kWritten; });
  ErrorLines().clear();
  Current()->data = "new";
  EXPECT_FALSE(Current()->Save());
  EXPECT_EQ(ErrorLines().size(), 1u);
  EXPECT_FALSE(manager->SaveIndex());
  EXPECT_EQ(ErrorLines().size(), 2u);
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  EXPECT_EQ(ReadBytes(Index()), index);
  EXPECT_EQ(ProfileFilesIn(m_engine), (std::vector<std::string>{"6511011097.profile", "profiles.data", "stray.profile"}));
}

// A save killed between the sync and the rename leaves the old file whole.
TEST_F(ProfileTest, ASaveKilledBeforeTheRenameLeavesTheOldProfileWhole) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  ASSERT_TRUE(Current()->Save());
  const Bytes file = ReadBytes(ProfileFile(u"Anna"));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  static int readyFd;
  readyFd = ready[1];
  pid_t child = fork();
  if (child == 0) {
    SetSafeWriteHook([](eSafeWriteStep step, const std::string&) {
      if (step == eSafeWriteStep::kSynced) {
        (void)!write(readyFd, "x", 1);
        for (;;) pause();
      }
      return true;
    });
    Current()->data = std::string(100000, 'n');
    Current()->Save();
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(ReadBytes(ProfileFile(u"Anna")), file);
  RestartManager();
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(Current()->IsValid());
  EXPECT_EQ(Current()->data, "test");
}

TEST_F(ProfileTest, SaveSlotsAreRefusedWithoutCheatMode) {
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  std::vector<std::u16string> slots;
  EXPECT_FALSE(manager->SaveToSlot(u"s1"));
  EXPECT_FALSE(manager->LoadFromSlot(u"s1"));
  EXPECT_FALSE(manager->RenameSlot(u"s1", u"s2"));
  EXPECT_FALSE(manager->DeleteSlot(u"s1"));
  EXPECT_FALSE(manager->SaveSlots());
  EXPECT_FALSE(manager->GetSaveSlotNames(slots));
  EXPECT_FALSE(fs::exists(m_root / "SaveSlots"));
}

TEST_F(ProfileTest, SaveSlotsInCheatMode) {
  CheatMode() = true;
  cProfileManager* manager = StartManager();
  ASSERT_TRUE(manager->AreSaveSlotsLoaded());
  EXPECT_FALSE(manager->SaveToSlot(u"s1")) << "no current profile";
  ASSERT_TRUE(manager->CreateProfile(u"Anna"));
  ASSERT_TRUE(manager->SelectProfile(u"Anna"));
  Current()->data = "at the gate";
  ASSERT_TRUE(manager->SaveToSlot(u"s1"));
  EXPECT_FALSE(manager->SaveToSlot(u"s1"));
  const fs::path slots = m_root / "SaveSlots";
  EXPECT_EQ(ReadBytes(slots / "saveslots.data"),
            Cat({Bytes{'P', 'R', 'F', 'L'}, U32(106), U32(30), U32(1), ProfileWide(u"s1")}));
  const Bytes slotFile = ReadBytes(slots / "11549.profile");
  ASSERT_GT(slotFile.size(), 8u);

  // Loading into the current profile: it keeps its name and its own file.
  Current()->data = "later";
  ASSERT_TRUE(manager->LoadFromSlot(u"s1"));
  EXPECT_EQ(Current()->data, "at the gate");
  EXPECT_EQ(Current()->GetName(), u"Anna");
  EXPECT_EQ(Current()->applied, 2);
  EXPECT_FALSE(fs::exists(ProfileFile(u"Anna")));
  EXPECT_FALSE(manager->LoadFromSlot(u"s9"));

  ASSERT_TRUE(manager->RenameSlot(u"s1", u"gate"));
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
  damaged[9] ^= 1;
  WriteBytes(slots / "11550.profile", damaged);
  Current()->data = "mine";
  EXPECT_FALSE(manager->LoadFromSlot(u"s2"));
  EXPECT_TRUE(Current()->IsValid());
  EXPECT_EQ(Current()->data, "mine");
  EXPECT_TRUE(manager->ReportDamaged());

  // The list is read back by a fresh manager.
  RestartManager();
  ASSERT_TRUE(GetProfileManager()->GetSaveSlotNames(names));
  EXPECT_EQ(names, (std::vector<std::u16string>{u"s2"}));
}

TEST_F(ProfileTest, ASlotListOfAnotherMagicVersionOrGameTurnsSlotsOff) {
  CheatMode() = true;
  const fs::path list = m_root / "SaveSlots" / "saveslots.data";
  fs::create_directories(list.parent_path());
  for (const Bytes& header : {Cat({Bytes{'P', 'R', 'F', 'X'}, U32(106), U32(30)}),
                              Cat({Bytes{'P', 'R', 'F', 'L'}, U32(99), U32(30)}),
                              Cat({Bytes{'P', 'R', 'F', 'L'}, U32(106), U32(31)})}) {
    WriteBytes(list, Cat({header, U32(1), ProfileWide(u"s1")}));
    cProfileManager* manager = RestartManager();
    manager->CreateProfile(u"Anna");  // the first round's index has her already
    manager->SelectProfile(u"Anna");
    ASSERT_NE(Current(), nullptr);
    EXPECT_FALSE(manager->AreSaveSlotsLoaded());
    EXPECT_FALSE(manager->SaveToSlot(u"s2"));
    EXPECT_FALSE(manager->LoadFromSlot(u"s1"));
    EXPECT_EQ(ReadBytes(list), Cat({header, U32(1), ProfileWide(u"s1")}));
  }
}

}  // namespace proftest
