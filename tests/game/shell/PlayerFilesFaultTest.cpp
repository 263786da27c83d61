// The player's files under faults, one table: links planted at the
// temporaries of the safe saves and at the log, a damaged, missing, cut or
// unreadable index, an index of another game, damaged and unreadable
// profiles (on a full disk too), an exit whose saves fail, folders in place
// of the files, a FIFO among the profiles, a per-user folder reached through
// a link or writable by others. Each row starts the headless game on two
// saved players (Ann at the gate, current; Bob in the hall), plants its
// fault, starts the game again and checks the files and what the game
// offers. Every profile's bytes as they were after the fault are still in the
// per-user folder after the start (in place or set aside), and no file
// outside it may change.
//
// The tests run as root, whom no permission stops: an unreadable file is a
// file whose open the read seam refuses (SetPlayerFileOpenHook) besides its
// mode 000.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <map>

#include "foundation/cLogger.h"
#include "frontend/MessageBoxes.h"
#include "frontend/ProfileTestSupport.h"
#include "frontend/cMessageWindow.h"
#include "scene/cGameText.h"
#include "shell/Game.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace proftest {
namespace {

// Equality covers the link flag as well as the bytes, so a file replaced by a link to an equal
// file counts as a change.
struct sEntry {
  bool link = false;
  Bytes bytes;
  bool operator==(const sEntry&) const = default;
};

// Entries are keyed by full path, so an added, removed or renamed file makes two snapshots differ.
// Folders are kept with empty bytes, while a link to a file holds the bytes of its target.
std::map<std::string, sEntry> Snapshot(const fs::path& folder) {
  std::map<std::string, sEntry> entries;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    entries[e.path().string()] = {e.is_symlink(), e.is_regular_file() ? ReadBytes(e.path()) : Bytes()};
  return entries;
}

fs::path UserFolder() { return GetApplicationConfig()->GetProfileFolder(); }

// The bytes of every profile file of the engine folder.
std::vector<Bytes> ProfileBytes() {
  std::vector<Bytes> all;
  // is_regular_file() follows links, so the link test is needed to leave out a link that points at
  // a regular file.
  for (const auto& e : fs::directory_iterator(EngineFolder()))
    if (e.path().extension() == ".profile" && e.is_regular_file() && !e.is_symlink()) all.push_back(ReadBytes(e.path()));
  return all;
}

// Whether some file of the per-user folder (set aside or in place) holds
// exactly these bytes.
bool StillHeld(const fs::path& userFolder, const Bytes& bytes) {
  // The search goes by content and not by name, and it descends into subfolders, so a profile
  // moved to "orphaned" or renamed to "*.damaged" is still found.
  for (const auto& e : fs::recursive_directory_iterator(userFolder))
    if (e.is_regular_file() && !e.is_symlink() && ReadBytes(e.path()) == bytes) return true;
  return false;
}

std::vector<std::u16string> OfferedNames() {
  std::vector<std::u16string> names;
  GetProfileManager()->GetProfileNames(names);
  return names;
}

// Gives name and progress in one string, such as "Ann:at the gate", or "none" without a current
// player, so one comparison checks both who plays and what was read.
std::string CurrentProgress(cGameBench& bench) {
  TestProfile* current = bench.CurrentTestProfile();
  return current ? WideToString(current->GetName()) + ":" + current->data : "none";
}

// Flips a single bit and keeps the length: a last byte of 0x41 becomes 0x40. A second call on the
// same bytes would undo the damage, and the file must not be empty because back() needs a byte.
void FlipLastByte(const fs::path& path) {
  Bytes bytes = ReadBytes(path);
  bytes.back() ^= 0x01;
  WriteBytes(path, bytes);
}

// The index as the game writes it, but for another game: the checksum fits.
void MakeIndexOfAnotherGame() {
  // The payload starts after 8 bytes of frame, so its third u32 lies at 8 + 2 * 4 = 16. The old
  // frame is dropped and Framed() builds a new one over the changed payload; writing the changed
  // bytes back as they are would only give a damaged index.
  Bytes index = ReadBytes(IndexFile());
  index[16] = 31;  // the game id, the third u32 of the payload
  const Bytes payload(index.begin() + 8, index.end());
  WriteBytes(IndexFile(), Framed(payload));
}

// What a row's plant leaves for its check.
struct sFaultContext {
  // Links planted by the rows point into this folder, and the test compares it before and after.
  fs::path outside;
  fs::path userFolder;  // as the first start found it
  std::map<std::string, Bytes> kept;  // bytes by name, as planted
  std::string standardError;          // of a start that stops
};

// The plant runs after both players are saved and before the restart, the check after the restart.
// The id becomes part of the test's name, so it must be unique and made of letters and digits; the
// fault is the text printed for a failing row.
struct sFaultRow {
  const char* id;
  const char* fault;
  std::function<void(cGameBench& bench, sFaultContext& context)> plant;
  std::function<void(cGameBench& bench, sFaultContext& context)> check;
  bool stops = false;  // the game stops at the start instead of running
};

// Refuses the opens of Ann's file, as a missing permission does for a user
// whom permissions stop.
bool RefuseAnn(const std::string& path) { return path != ProfileFile(u"Ann").string(); }

// The OK window shows these texts a little after it was asked for.
std::string ShownMessage(cGameBench& bench) {
  // The result is "title|text". "none" means that no window is up, and "-" stands for a part that
  // is absent or is not a text, so the two cases can be told apart in a failure.
  bench.Run(0.5);
  cMessageWindow* ok = GetMessageWindows().ok;
  if (!ok || !ok->IsVisible()) return "none";
  auto shown = [ok](const char* part) {
    auto* text = dynamic_cast<cGameText*>(ok->Part(part));
    return text ? WideToString(text->GetTextComponent().GetText()) : std::string("-");
  };
  return shown("text_title") + "|" + shown("text_window");
}

// The exit's saves after a change of Ann's progress; what a restart reads.
void ExitSavingAnnAt(cGameBench& bench, const char* progress) {
  // A failed ASSERT leaves only this helper; the calling row goes on with its own checks.
  ASSERT_NE(bench.CurrentTestProfile(), nullptr);
  bench.CurrentTestProfile()->data = progress;
  // The count is taken first, so that only the line written by this exit is measured.
  const int saved = bench.LogCount("Saved on Exit");
  EXPECT_TRUE(bench.GetGame()->SaveOnExit());
  EXPECT_EQ(bench.LogCount("Saved on Exit"), saved + 1);
  // The restart makes the progress come from the files; without it the comparison would only see
  // the value set in memory above.
  bench.RestartManager();
  EXPECT_EQ(CurrentProgress(bench), std::string("Ann:") + progress);
}

fs::path ConfigFile() { return GetApplicationConfig()->GetFilePath(); }

// The table is built before any test runs, when no game has been started. Paths that come from the
// configuration must therefore be worked out inside the lambdas and not in the row itself.
const sFaultRow kRows[] = {
    {"LinkAtProfileTemporary", "a link at the profile's temporary",
     [](cGameBench&, sFaultContext& c) { fs::create_symlink(c.outside / "kept", ProfileFile(u"Ann").string() + ".tmp"); },
     [](cGameBench& bench, sFaultContext&) {
       // A save that wrote through the planted link would change "kept", which the snapshot at the
       // end of the test shows. A save that renamed the link into place would leave the profile
       // itself a link, which the next line shows.
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_FALSE(fs::is_symlink(ProfileFile(u"Ann")));
     }},
    {"DanglingLinkAtIndexTemporary", "a dangling link at the index's temporary",
     [](cGameBench&, sFaultContext& c) { fs::create_symlink(c.outside / "new", IndexFile().string() + ".tmp"); },
     [](cGameBench& bench, sFaultContext&) {
       // The link's target does not exist, so writing through it would create "new" outside, and
       // the final snapshot would have one entry too many.
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_FALSE(fs::is_symlink(IndexFile()));
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
     }},
    {"LinkAtConfigurationTemporary", "a link at the configuration's temporary",
     [](cGameBench&, sFaultContext& c) { fs::create_symlink(c.outside / "kept", ConfigFile().string() + ".tmp"); },
     [](cGameBench& bench, sFaultContext&) {
       ExitSavingAnnAt(bench, "at the well");
       // Both checks are needed, because is_regular_file() follows links and would also accept a
       // link to a regular file.
       EXPECT_FALSE(fs::is_symlink(ConfigFile()));
       EXPECT_TRUE(fs::is_regular_file(ConfigFile()));
     }},
    {"DamagedIndex", "a damaged index with two intact profiles", [](cGameBench&, sFaultContext&) { FlipLastByte(IndexFile()); },
     [](cGameBench& bench, sFaultContext&) {
       // The index can not be read, so these names have to come from the profile files themselves.
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
       // False means that there was something to report. The report is given once: a second call
       // returns true, as the row with Bob playing checks.
       EXPECT_FALSE(GetProfileManager()->ReportDamaged()) << "the high scores start anew";
       EXPECT_FALSE(fs::exists(EngineFolder() / "orphaned"));
       EXPECT_TRUE(fs::exists(EngineFolder() / "profiles.data.damaged"));
       // A second start must find the same players, so the recovery has to last beyond the start
       // that made it.
       bench.RestartManager();
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       EXPECT_EQ(CurrentProgress(bench), "Bob:in the hall");
     }},
    {"IndexOfAnotherGame", "an index of another game with a valid checksum",
     [](cGameBench&, sFaultContext&) { MakeIndexOfAnotherGame(); },
     [](cGameBench& bench, sFaultContext&) {
       // The profiles belong to the other game's index, so they are moved away with it and not
       // offered here. The row with the damaged index expects the opposite: there the profiles
       // stay in place.
       EXPECT_TRUE(OfferedNames().empty());
       EXPECT_EQ(CurrentProgress(bench), "none");
       for (const std::string& file : {std::string("profiles.data"), MakeProfileFileName(u"Ann", true),
                                      MakeProfileFileName(u"Bob", true)})
         EXPECT_TRUE(fs::is_regular_file(EngineFolder() / "other_game" / file)) << file;
       EXPECT_FALSE(fs::exists(ProfileFile(u"Ann")));
     }},
    {"ProfileDamagedTwice", "two successive damages of one profile",
     [](cGameBench&, sFaultContext&) { FlipLastByte(ProfileFile(u"Ann")); },
     [](cGameBench& bench, sFaultContext&) {
       // Ann is the current player, so the start has already read her file and set it aside. These
       // bytes are kept for the comparison after the second damage.
       const Bytes first = ReadBytes(ProfileFile(u"Ann").string() + ".damaged");
       EXPECT_FALSE(fs::exists(ProfileFile(u"Ann"))) << "set aside when read";
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       EXPECT_EQ(CurrentProgress(bench), "Ann:test") << "started again from defaults";
       // A new profile has to be saved first, since the damaged one is no longer in place and
       // there would be no file to damage.
       bench.CurrentTestProfile()->data = "at the gate again";
       ASSERT_TRUE(bench.SaveProfiles());
       FlipLastByte(ProfileFile(u"Ann"));
       const Bytes second = ReadBytes(ProfileFile(u"Ann"));
       bench.RestartManager();
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       // The second copy takes the next free name, ".damaged.1", and the first keeps its bytes;
       // reusing the name would lose the earlier one.
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged"), first);
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged.1"), second);
     }},
    {"ExitWhoseSavesFail", "an exit whose saves fail", [](cGameBench&, sFaultContext&) {},
     [](cGameBench& bench, sFaultContext&) {
       // Taken before the exit, to show that failed saves leave the old files whole and not cut or
       // half written.
       const Bytes profile = ReadBytes(ProfileFile(u"Ann")), index = ReadBytes(IndexFile());
       bench.CurrentTestProfile()->data = "at the well";
       const int saved = bench.LogCount("Saved on Exit");
       // Refusing each step makes all safe writes fail, whichever file they are for.
       SetSafeWriteHook([](eSafeWriteStep, const std::string&) { return false; });
       EXPECT_FALSE(bench.GetGame()->SaveOnExit());
       // The hook is global, so it is cleared before anything else in this process needs to save.
       SetSafeWriteHook(nullptr);
       EXPECT_EQ(bench.LogCount("Saved on Exit"), saved);
       // The line names all three files, so the failure of the first save must not keep the others
       // from being reported.
       EXPECT_TRUE(bench.LogHas("Not saved on exit: the player's profile, the profile list, the configuration"));
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann")), profile);
       EXPECT_EQ(ReadBytes(IndexFile()), index);
     }},
    {"FolderInPlaceOfIndex", "a folder in place of the index",
     [](cGameBench&, sFaultContext&) {
       // The file has to go first, as a folder can not be created where a file of that name
       // stands.
       fs::remove(IndexFile());
       fs::create_directory(IndexFile());
     },
     [](cGameBench& bench, sFaultContext&) {
       EXPECT_EQ(bench.LogCount("Can not read " + IndexFile().string() + ": Is a directory"), 1);
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
     }},
    {"FolderInPlaceOfProfile", "a folder in place of a profile",
     [](cGameBench&, sFaultContext&) {
       fs::remove(ProfileFile(u"Bob"));
       fs::create_directory(ProfileFile(u"Bob"));
     },
     [](cGameBench& bench, sFaultContext&) {
       // Bob is not the current player, so his file is first needed when he is selected. Selecting
       // him succeeds even though nothing can be read, and the reason is logged once.
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       EXPECT_EQ(bench.LogCount("Can not read profile file " + ProfileFile(u"Bob").string() + ": Is a directory"), 1);
     }},
    {"MissingIndex", "a missing index beside two profiles, then Ann's name typed again",
     [](cGameBench&, sFaultContext&) { fs::remove(IndexFile()); },
     [](cGameBench& bench, sFaultContext&) {
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       // The window is checked after ReportDamaged(), which is the call that asks for it.
       EXPECT_EQ(ShownMessage(bench), "Players kept|High scores start anew");
       EXPECT_FALSE(GetProfileManager()->CreateProfile(u"Ann")) << "the prompt refuses a name that is there";
       EXPECT_FALSE(fs::exists(EngineFolder() / "orphaned"));
     }},
    {"DamagedIndexAndProfilesThenANameTyped", "a damaged index and damaged profiles, then Ann's name typed again",
     [](cGameBench&, sFaultContext& c) {
       FlipLastByte(IndexFile());
       FlipLastByte(ProfileFile(u"Ann"));
       FlipLastByte(ProfileFile(u"Bob"));
       // Read after the flips, so these are the damaged bytes, which must be kept exactly as they
       // are.
       c.kept["Ann"] = ReadBytes(ProfileFile(u"Ann"));
       c.kept["Bob"] = ReadBytes(ProfileFile(u"Bob"));
     },
     [](cGameBench& bench, sFaultContext& c) {
       // With the index and both profiles damaged there is no intact source left for a name,
       // unlike the rows where the profiles alone bring the players back.
       EXPECT_TRUE(OfferedNames().empty());
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       ASSERT_NE(bench.CreatePlayer(u"Ann"), nullptr);
       EXPECT_EQ(CurrentProgress(bench), "Ann:test");
       // Typing Ann's name again must not write over her old file: it ends beside the new one as
       // ".damaged", while Bob's, whose name was not typed, lies under "orphaned".
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged"), c.kept["Ann"]);
       EXPECT_EQ(ReadBytes(EngineFolder() / "orphaned" / MakeProfileFileName(u"Bob", true)), c.kept["Bob"]);
     }},
    {"UnreadableProfile", "Ann's intact profile unreadable (mode 000, its open refused)",
     [](cGameBench&, sFaultContext& c) {
       c.kept["Ann"] = ReadBytes(ProfileFile(u"Ann"));
       fs::permissions(ProfileFile(u"Ann"), fs::perms::none);
       // Stays set through the restart, so that the start itself meets the refused open; the check
       // removes it first.
       SetPlayerFileOpenHook(&RefuseAnn);
     },
     [](cGameBench& bench, sFaultContext& c) {
       SetPlayerFileOpenHook(nullptr);
       EXPECT_TRUE(bench.LogHas("Can not read profile file " + ProfileFile(u"Ann").string() + ": Permission denied"));
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       EXPECT_EQ(ShownMessage(bench), "Damaged|Starting again");
       EXPECT_EQ(CurrentProgress(bench), "Ann:test");
       // The file gets a suffix of its own, since its content is intact and only the open failed.
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".unreadable"), c.kept["Ann"]);
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       EXPECT_EQ(CurrentProgress(bench), "Bob:in the hall");
     }},
    {"DamagedProfileOnAFullDisk", "Ann's profile damaged while no file can be written",
     [](cGameBench&, sFaultContext& c) {
       FlipLastByte(ProfileFile(u"Ann"));
       c.kept["Ann"] = ReadBytes(ProfileFile(u"Ann"));
       // Set before the restart, so the start has to deal with the damage while no safe write
       // succeeds.
       SetSafeWriteHook([](eSafeWriteStep, const std::string&) { return false; });
     },
     [](cGameBench& bench, sFaultContext& c) {
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       SetSafeWriteHook(nullptr);
       EXPECT_EQ(CurrentProgress(bench), "Ann:test");
       // The old bytes are set aside all the same, so keeping them must not depend on a safe
       // write.
       EXPECT_EQ(ReadBytes(ProfileFile(u"Ann").string() + ".damaged"), c.kept["Ann"]);
       EXPECT_TRUE(StillHeld(c.userFolder, c.kept["Ann"]));
     }},
    {"DamagedIndexWhileBobPlays", "a damaged index while Bob, who sorts last, plays; high scores set",
     [](cGameBench& bench, sFaultContext&) {
       ASSERT_TRUE(GetProfileManager()->SelectProfile(u"Bob"));
       bench.CurrentTestProfile()->data = "in the cellar";
       bench.SharedData().data = "Bob 900, Ann 300";
       ASSERT_TRUE(bench.SaveProfiles());
       // Ann played last a minute before Bob (file times are too coarse for
       // saves a moment apart).
       fs::last_write_time(ProfileFile(u"Ann"), fs::last_write_time(ProfileFile(u"Bob")) - std::chrono::minutes(1));
       // The flip comes after the last save, which would otherwise write an intact index over the
       // damage.
       FlipLastByte(IndexFile());
     },
     [](cGameBench& bench, sFaultContext&) {
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       // Ann comes first by name but her file is a minute older, so Bob is current only if the
       // choice goes by the time of the last save.
       EXPECT_EQ(CurrentProgress(bench), "Bob:in the cellar");
       EXPECT_EQ(bench.SharedData().data, "hs") << "the high scores were in the index alone";
       EXPECT_FALSE(GetProfileManager()->ReportDamaged());
       EXPECT_EQ(ShownMessage(bench), "Players kept|High scores start anew");
       EXPECT_TRUE(GetProfileManager()->ReportDamaged()) << "said once";
     }},
    {"UserFolderThroughALink", "the per-user folder moved elsewhere and linked, as a player does",
     [](cGameBench& bench, sFaultContext&) {
       const fs::path moved = fs::path(bench.PlayerFolder()) / "other-disk";
       fs::rename(UserFolder(), moved);
       // The link takes the old path, so the configured folder still leads to the files while they
       // lie elsewhere.
       fs::create_symlink(moved, UserFolder());
     },
     [](cGameBench& bench, sFaultContext&) {
       // The start must accept the link and leave it in place, and the saves below must go through
       // it into the moved folder.
       EXPECT_TRUE(fs::is_symlink(UserFolder()));
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       ExitSavingAnnAt(bench, "at the well");
       EXPECT_TRUE(fs::is_regular_file(fs::path(bench.PlayerFolder()) / "other-disk" / "profiles.data"));
       EXPECT_FALSE(fs::exists("profiles.data")) << "nothing in the working folder";
     }},
    {"UserFolderOthersMayWrite", "a per-user folder that other users may write to",
     [](cGameBench&, sFaultContext&) {
       fs::permissions(UserFolder(), fs::perms::group_write, fs::perm_options::add);
     },
     [](cGameBench&, sFaultContext& c) {
       // The game has stopped here, so the check works from the path noted before the restart and
       // from the captured error text.
       EXPECT_NE(c.standardError.find("The folder for your saved games, " + c.userFolder.string()),
                 std::string::npos) << c.standardError;
       EXPECT_NE(c.standardError.find("other users may write to it"), std::string::npos) << c.standardError;
       EXPECT_FALSE(fs::exists("profiles.data")) << "nothing in the working folder";
       // Takes back the permission that the plant added, so the folder is left as it was found.
       fs::permissions(c.userFolder, fs::perms::group_write, fs::perm_options::remove);
     },
     true},
    {"LinkAtTheNextLogName", "a link at the next log's name beside a real log",
     [](cGameBench&, sFaultContext& c) {
       WriteBytes(UserFolder() / (GetApplicationConfig()->GetString("short_name") + "_0.txt"), {'o', 'l', 'd'});
       fs::create_symlink(c.outside / "kept", UserFolder() / (GetApplicationConfig()->GetString("short_name") + "_2.txt"));
     },
     [](cGameBench&, sFaultContext&) {
       GetLogger()->Open(true, true, false);
       DK_LOG("a line of the log");
       const std::string prefix = (UserFolder() / GetApplicationConfig()->GetString("short_name")).string();
       // The real log has number 0 and the link number 2. The new log becomes 1, the number after
       // the real one, and not 3, which would follow the link.
       EXPECT_EQ(GetLogger()->GetFileName(), prefix + "_1.txt") << "a link is no log";
       EXPECT_TRUE(fs::is_symlink(prefix + "_2.txt"));
       EXPECT_EQ(ReadBytes(prefix + "_0.txt"), (Bytes{'o', 'l', 'd'}));
       const Bytes text = ReadBytes(prefix + "_1.txt");
       EXPECT_NE(std::string(text.begin(), text.end()).find("a line of the log"), std::string::npos);
     }},
    {"FifoAmongTheProfilesOfADamagedIndex", "a FIFO named like a profile beside a damaged index",
     [](cGameBench&, sFaultContext&) {
       // Opening a FIFO to read waits until someone opens it to write, so a recovery that opened
       // everything named like a profile would hang here. Cid must not be offered either.
       ASSERT_EQ(mkfifo((EngineFolder() / MakeProfileFileName(u"Cid", true)).c_str(), 0600), 0);
       FlipLastByte(IndexFile());
     },
     [](cGameBench& bench, sFaultContext&) {
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
     }},
    {"OldFormatIndexCutAfterItsMagic", "an index of the old format cut right after its magic",
     [](cGameBench&, sFaultContext&) { WriteBytes(IndexFile(), {'P', 'R', 'F', 'L'}); },
     [](cGameBench& bench, sFaultContext&) {
       // Nothing follows the four bytes of the magic, so no game id can be read from them. The
       // file has to count as damaged and not as another game's, which would move both profiles
       // away.
       EXPECT_FALSE(fs::exists(EngineFolder() / "other_game"));
       EXPECT_EQ(OfferedNames(), (std::vector<std::u16string>{u"Ann", u"Bob"}));
       EXPECT_EQ(CurrentProgress(bench), "Ann:at the gate");
       EXPECT_EQ(ReadBytes(EngineFolder() / "profiles.data.damaged"), (Bytes{'P', 'R', 'F', 'L'}));
     }},
};

// GoogleTest finds this function through the row's namespace, so it must stay beside the type.
// Without it a failure would print the row as raw bytes.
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
  // Bob is created first and Ann last, which makes Ann the current player. Each progress is set
  // right after its player is created, because CurrentTestProfile() reaches only the current one.
  ASSERT_NE(bench.CreatePlayer(u"Bob"), nullptr);
  bench.CurrentTestProfile()->data = "in the hall";
  ASSERT_NE(bench.CreatePlayer(u"Ann"), nullptr);
  bench.CurrentTestProfile()->data = "at the gate";
  ASSERT_TRUE(bench.SaveProfiles());
  ASSERT_TRUE(GetApplicationConfig()->Save());
  // Taken before the plant, so that a write outside by the start, the check or the plant itself is
  // noticed.
  const auto before = Snapshot(outside);

  sFaultContext context;
  context.outside = outside;
  context.userFolder = UserFolder();
  row.plant(bench, context);
  // Read after the plant, so a damaged profile is expected back with its damage, and one that the
  // row removed is not expected at all.
  const std::vector<Bytes> planted = ProfileBytes();
  // The capture covers the restart alone and is ended right after it; a row that goes on keeps its
  // error output visible.
  if (row.stops) testing::internal::CaptureStderr();
  cProfileManager* manager = bench.RestartManager();
  if (row.stops) {
    context.standardError = testing::internal::GetCapturedStderr();
    EXPECT_EQ(manager, nullptr) << "the game stops";
  } else {
    ASSERT_NE(manager, nullptr);
    bench.Step();
  }
  // This has to come before the row's check, because several checks save new progress and so
  // rightly replace the planted bytes.
  for (const Bytes& bytes : planted) EXPECT_TRUE(StillHeld(context.userFolder, bytes)) << "a profile's bytes are gone after the start";
  row.check(bench, context);
  // Compared last, so that saves made by the row's check are covered as well as the start.
  EXPECT_EQ(Snapshot(outside), before) << "a file outside the player's folder changed";
}

// The row's id ends the test's name, as in
// "Faults/PlayerFilesFaultTest.KeepsThePlayersAndWritesNothingElsewhere/DamagedIndex", so a single
// row can be run by a filter.
INSTANTIATE_TEST_SUITE_P(Faults, PlayerFilesFaultTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<sFaultRow>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace proftest
