// The game state section of the profile: byte tables written from the
// format's layout (a new player's section and a full state), round trips,
// and damaged input (every prefix, huge counts) loading without faults.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/cMemoryStream.h"
#include "shell/cGameProfile.h"
#include "shell/cStateReader.h"
#include "support/cGameBench.h"

namespace {

// Little-endian bytes as the layout gives them; the offset of every u32
// count and length is kept for the damaged-input test.
struct SectionBytes {
  std::vector<uint8_t> bytes;
  // Offsets and not pointers, because the byte vector moves its storage as it grows.
  std::vector<size_t> countAt;

  SectionBytes& U32(uint32_t v) {
    // The lowest byte goes first, so 20 becomes 14 00 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(v >> (8 * i)));
    return *this;
  }
  SectionBytes& Count(uint32_t n) {
    // Noted before the value is appended, so the offset is that of the field's first byte.
    countAt.push_back(bytes.size());
    return U32(n);
  }
  SectionBytes& F32(float f) {
    uint32_t bits;
    // Copies the bit pattern without converting the value: 2.0f is 0x40000000 and is written as 00
    // 00 00 40.
    std::memcpy(&bits, &f, 4);
    return U32(bits);
  }
  SectionBytes& Bool(bool b) {
    bytes.push_back(b ? 1 : 0);
    return *this;
  }
  SectionBytes& Str(const std::string& s) {
    // The length goes through Count, so the damaged-input test also overwrites string lengths.
    // There is no terminator: "key" takes 4 + 3 = 7 bytes.
    Count(uint32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  SectionBytes& Raw(const std::vector<uint8_t>& raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  // A block has the layout of a string, a length and then the bytes; the separate name marks
  // opaque data in the tables below.
  SectionBytes& Block(const std::string& s) { return Str(s); }
  // A record with nothing in it but its variables.
  SectionBytes& EmptyRecord(const std::vector<std::pair<std::string, std::string>>& variables) {
    // The two empty lists in front of the variables are the ones FullSection fills with its "a.b"
    // and "door" entries. The order has to match there and here.
    Count(0).Count(0).Count(uint32_t(variables.size()));
    for (const auto& [name, value] : variables) Str(name).Str(value);
    Count(0).Str("").Str("").F32(0).U32(0).Block("").Block("").Bool(false).Count(0);
    Count(0).Count(0).Count(0);  // the object-state tree's root
    return U32(0).Count(0).Str("").Count(0);
  }
};

SectionBytes NewPlayerSection() {
  SectionBytes s;
  s.Count(0);  // inventory
  // Must equal the number of named records that follow, as the reader has no other mark for the
  // end of the list.
  s.Count(4);
  s.Str("global").EmptyRecord({{"ce_mode", "false"}, {"show_help", "true"}});
  s.Str("gpanel").EmptyRecord({{"panel_visible", "true"}});
  s.Str("locations_map").EmptyRecord({});
  s.Str("pellacorn").EmptyRecord({});
  s.Count(0).Count(0).Bool(true).Bool(false).Count(0);   // aims, tutorials, flags, loop sounds
  s.Count(0).Bool(false).U32(20);                        // cursor
  s.Count(0).Bool(false).Count(0).Count(0).Count(0).Count(0).Count(0).Bool(false);
  // The counters carry their own count, which is why a section can hold more or fewer than six of
  // them.
  s.Count(6);
  for (int i = 0; i < 6; ++i) s.U32(0);
  s.F32(0).F32(0).Count(0);  // times, reserved states
  s.Str("").Count(0);        // history
  s.Block("");               // music
  return s;
}

// Every member filled; map keys in ascending byte order.
using SectionVariables = std::vector<std::pair<std::string, std::string>>;
// Sorted by unsigned byte value: "B" is 0x42, "a" is 0x61 and the first byte of "é" is 0xC3.
// Saving writes this order, so the default section can be compared byte for byte.
const SectionVariables kSortedVariables = {{"B", "1"}, {"a", "2"}, {"\xC3\xA9", "3"}};

// The variables are a parameter so that a test can give them unsorted or with a repeated key while
// the rest of the section stays the same.
SectionBytes FullSection(const SectionVariables& variables = kSortedVariables) {
  SectionBytes s;
  s.Count(1).Str("key").U32(2);
  s.Count(1).Str("loc");
  s.Count(1).Str("a.b").Count(1).Str("open").U32(0).F32(2.0f);
  s.Count(1).Str("door").Str("a.b");
  s.Count(uint32_t(variables.size()));
  for (const auto& [name, value] : variables) s.Str(name).Str(value);
  s.Count(1).Str("fx").Bool(true).Bool(false).Bool(true).Block("\x01\x02\x03");
  s.Str("closeup").Str("parent").F32(10.0f).U32(1).Block("THRD").Block("ST").Bool(true);
  // A negative number is stored in two's complement, so -1 becomes FF FF FF FF.
  s.Count(1).Str("spirit").U32(uint32_t(-1));
  // A tree node is two name and number lists followed by a list of children, and each child's name
  // is followed at once by its own node. Here the nesting is root, "scene", "a", "b"; the 3.0 in
  // b's second list comes back as its "main" motion.
  s.Count(0).Count(0).Count(1).Str("scene");                                      // root
  s.Count(1).Str("main").F32(1.0f).Count(1).Str("main").F32(0.5f).Count(1).Str("a");  // scene
  s.Count(1).Str("main").F32(2.0f).Count(0).Count(1).Str("b");                     // a
  s.Count(0).Count(1).Str("main").F32(3.0f).Count(0);                              // b
  s.U32(8).Count(1).Str("ev").Str("theme").Count(1).Str("x").U32(1).Bool(true).U32(2);
  // The count of a wide text is in characters and not in bytes: 1 here, followed by the two bytes
  // of one UTF-16 unit.
  s.Count(1).U32(2).Str("aim1").Count(1).Raw({0xE9, 0x00});  // the aim's wide text "é"
  s.Count(1).Str("t1").Bool(true).Bool(false).Bool(true);
  s.Count(1).Str("rain");
  s.Count(1).Str("scene.key").Bool(true).U32(0);
  s.Count(1).Count(1).Str("cup").Bool(true).Bool(false).F32(1).F32(2).F32(3).Str("loc");
  s.Str("cups").Str("spirits").Bool(true);
  s.Bool(true).Count(1).Str("g1");
  s.Count(2).U32(7).U32(uint32_t(-1));
  s.Count(1).Str("r").Count(1).Str("x").Str("y").Str("z").Count(1).Str("page").Bool(true);
  s.Count(6);
  // The values 1 to 6 all differ, so counters that were swapped or shifted would show.
  for (int i = 1; i <= 6; ++i) s.U32(uint32_t(i));
  s.F32(100.0f).F32(50.0f);
  s.Count(1).Str("s").Bool(true).Bool(false).Raw({1, 2, 3, 4, 5, 6, 7, 8});
  s.Str("loc").Count(1).Str("start");
  s.Block("MU");
  return s;
}

cMemoryStream StreamOf(const std::vector<uint8_t>& bytes) {
  cMemoryStream stream;
  // The data pointer of an empty vector may be null, so nothing is written for it.
  if (!bytes.empty()) stream.Write(bytes.data(), uint32_t(bytes.size()));
  // Writing leaves the position at the end; without the rewind a load would find nothing to read.
  stream.Seek(0, cStream::soBegin);
  return stream;
}

std::vector<uint8_t> Saved(cGameProfile& profile) {
  cMemoryStream stream;
  profile.SaveData(stream);
  // Copied out because the stream and its buffer end with this function.
  return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

class GameProfileSaveTest : public ::testing::Test {
 protected:
  // Singletons outlive a single test, so they are destroyed before and after each one to keep
  // state from leaking between tests.
  void SetUp() override { SingletoneBase::DestroyAll(); }
  void TearDown() override { SingletoneBase::DestroyAll(); }
};

TEST_F(GameProfileSaveTest, ANewPlayerSavesTheResetState) {
  cGameProfile profile;
  // Nothing is loaded first, so this compares the state a profile has straight from its
  // constructor.
  EXPECT_EQ(Saved(profile), NewPlayerSection().bytes);
}

TEST_F(GameProfileSaveTest, AFullStateLoadsAndSavesByteIdentical) {
  const SectionBytes full = FullSection();
  cGameProfile profile;
  cMemoryStream in = StreamOf(full.bytes);
  ASSERT_TRUE(profile.LoadData(in, 1));
  EXPECT_EQ(in.Tell(), in.GetSize()) << "read to the end";
  // The byte comparison covers the fields that have no check of their own below.
  EXPECT_EQ(Saved(profile), full.bytes);

  const LocationFormProfile* loc = profile.FindLocation("loc");
  ASSERT_NE(loc, nullptr);
  EXPECT_EQ(profile.GetLocations().size(), 1u) << "the reset's records are replaced";
  EXPECT_EQ(loc->m_objectStates.children.at("scene").children.at("a").children.at("b").motions.at("main"), 3.0f);
  EXPECT_EQ(profile.GetAims().at(0).text, u"\u00e9");
  EXPECT_EQ(profile.GetCurrentLocation(), "loc");
  EXPECT_EQ(profile.GetCursorState().hintCounter, 0u);
  EXPECT_TRUE(profile.GetCursorState().reservedFlag);
  EXPECT_EQ(profile.GetStatsRecord().m_counters, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(GameProfileSaveTest, MapsAreWrittenInByteOrderAndALaterKeyWins) {
  cGameProfile profile;
  cMemoryStream unordered = StreamOf(FullSection({{"\xC3\xA9", "3"}, {"a", "2"}, {"B", "1"}}).bytes);
  ASSERT_TRUE(profile.LoadData(unordered, 1));
  // The input held "é", "a", "B"; the saved bytes equal the sorted section, so the order of the
  // input has no influence.
  EXPECT_EQ(Saved(profile), FullSection().bytes) << "keys written \"B\", \"a\", \"é\"";

  SectionBytes repeated = FullSection({{"a", "first"}, {"a", "later"}});
  cMemoryStream twice = StreamOf(repeated.bytes);
  ASSERT_TRUE(profile.LoadData(twice, 1));
  // Two stored entries with the key "a" collapse into one, and the value read last is kept.
  EXPECT_EQ(profile.FindLocation("loc")->m_variables.size(), 1u);
  EXPECT_EQ(profile.FindVariable("loc.a"), "later");
}

TEST_F(GameProfileSaveTest, AnEmptyStreamChangesNothingAndTheMusicStateReadsFromItsStart) {
  cGameProfile profile;
  profile.AddInventoryItem("key", 1);
  // The write leaves the music stream at its end, so the check after saving shows that the
  // position is put back to 0.
  profile.GetMusicState().Write("MUSIC", 5);
  const std::vector<uint8_t> before = Saved(profile);
  EXPECT_EQ(profile.GetMusicState().Tell(), 0u) << "after saving";
  cMemoryStream empty;
  // An empty stream counts as success, unlike a section that is cut after at least one byte.
  EXPECT_TRUE(profile.LoadData(empty, 1));
  EXPECT_EQ(Saved(profile), before);

  cMemoryStream full = StreamOf(FullSection().bytes);
  ASSERT_TRUE(profile.LoadData(full, 1));
  EXPECT_EQ(profile.GetMusicState().Tell(), 0u) << "after loading";
  // The two bytes "MU" replace the five of "MUSIC" completely, with no tail left over.
  EXPECT_EQ(profile.GetMusicState().GetSize(), 2u);
}

TEST_F(GameProfileSaveTest, StatisticsOfOtherCounterCountsLoadAsSix) {
  const struct {
    uint32_t stored;
    std::vector<int> loaded;
  } cases[] = {{4, {1, 2, 3, 4, 0, 0}}, {8, {1, 2, 3, 4, 5, 6}}, {0, {0, 0, 0, 0, 0, 0}}};
  for (const auto& c : cases) {
    SectionBytes bytes;
    bytes.Count(c.stored);
    for (uint32_t i = 1; i <= c.stored; ++i) bytes.U32(i);
    bytes.F32(7.0f).F32(8.0f);
    cMemoryStream stream = StreamOf(bytes.bytes);
    cStateReader reader(stream);
    cStatsRecord record;
    ASSERT_TRUE(record.Read(reader)) << c.stored;
    EXPECT_EQ(record.m_counters, c.loaded) << c.stored;
    // The times come right after the counters, so they are only correct if surplus counters are
    // read past: with 8 stored, the values 7 and 8 have to be consumed first.
    EXPECT_EQ(record.m_seTime, 7.0f);
    EXPECT_EQ(record.m_ceTime, 8.0f);
  }
}

// Cut sections and impossible counts stop the read: no fault, no large
// allocation, and what was read before stays.
TEST_F(GameProfileSaveTest, DamagedSectionsLoadWithoutFaults) {
  const SectionBytes full = FullSection();
  // Starts at 1 because an empty stream loads successfully, and stops one byte short of the
  // complete section.
  for (size_t size = 1; size < full.bytes.size(); ++size) {
    cGameProfile profile;
    cMemoryStream prefix = StreamOf(std::vector<uint8_t>(full.bytes.begin(), full.bytes.begin() + size));
    EXPECT_FALSE(profile.LoadData(prefix, 1)) << size;
  }
  for (size_t at : full.countAt) {
    std::vector<uint8_t> bytes = full.bytes;
    // Turns the count or length into 0xFFFFFFFF, more than the stream can hold, so the read has to
    // fail.
    std::memset(bytes.data() + at, 0xFF, 4);
    cGameProfile profile;
    cMemoryStream damaged = StreamOf(bytes);
    EXPECT_FALSE(profile.LoadData(damaged, 1)) << at;
  }
  cGameProfile profile;
  // Serves as a marker: the aims come after the cut, so this one must survive the failed load.
  profile.GetAims().emplace_back();
  // 15 bytes are exactly the first inventory entry: 4 for the count, 4 for the length, 3 for "key"
  // and 4 for the amount 2.
  cMemoryStream cut = StreamOf(std::vector<uint8_t>(full.bytes.begin(), full.bytes.begin() + 15));
  EXPECT_FALSE(profile.LoadData(cut, 1));
  ASSERT_EQ(profile.GetInventory().size(), 1u) << "the entry read before the cut stays";
  EXPECT_EQ(profile.GetInventory()[0].second, 2);
  EXPECT_EQ(profile.GetAims().size(), 1u) << "members after the cut are left as they were";
}

TEST_F(GameProfileSaveTest, DeepObjectStateTreesAreNotFollowed) {
  SectionBytes s;
  // An empty inventory and then one record, "loc", in the usual field order up to the place where
  // its object-state tree starts.
  s.Count(0).Count(1).Str("loc").Count(0).Count(0).Count(0).Count(0).Str("").Str("").F32(0).U32(0);
  s.Block("").Block("").Bool(false).Count(0);
  // Each round is a node with two empty lists and one child "n", whose node is the next round, so
  // the tree is 5000 levels deep. A reader that recursed without a limit could exhaust the stack.
  for (int depth = 0; depth < 5000; ++depth) s.Count(0).Count(0).Count(1).Str("n");
  cGameProfile profile;
  cMemoryStream stream = StreamOf(s.bytes);
  EXPECT_FALSE(profile.LoadData(stream, 1));
}

TEST_F(GameProfileSaveTest, AFullStateSurvivesTheRealProfileFile) {
  testsupport::sBenchOptions options;
  options.profileCreator = &CreateGameProfile;
  testsupport::cGameBench bench(options);
  cGameProfile* profile = bench.StartGamePlayer();
  ASSERT_NE(profile, nullptr);
  cMemoryStream full = StreamOf(FullSection().bytes);
  ASSERT_TRUE(profile->LoadData(full, 1));
  // Applying the settings after a load asks the chapter mode, which makes
  // "global.ce_mode"; ask it here too so both sides hold it.
  profile->IsCeMode();
  // Taken after the chapter mode was asked, because that call can add a variable and so change the
  // saved bytes.
  const std::vector<uint8_t> expected = Saved(*profile);
  ASSERT_TRUE(bench.SaveProfiles());

  // The restart makes the manager read the player from the file again, so the player is fetched
  // anew and the earlier pointer is left alone.
  ASSERT_NE(bench.RestartManager(), nullptr);
  cGameProfile* reloaded = GetCurrentGameProfile();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(Saved(*reloaded), expected);
}

}  // namespace
