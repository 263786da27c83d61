/*
 * Checks how the registry writes its data blocks as one section and gives them back. A section is
 * a block count, then id, version, length and bytes for each block. An empty name addresses the
 * shared blocks, a player's name the per-player ones. TestBlock saves fixed bytes and records each
 * call, so tests compare both the exact stream and what each block received. The registry is a
 * singleton, destroyed around each test so that registrations do not carry over.
 */
#include "frontend/cProfileDataRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/SingletoneBase.h"
#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"
#include "frontend/cProfileDataBlock.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Saves fixed bytes; records what it is handed back. readLimit bytes are
// read on Load (-1: all of them; larger than the data: tries to read past it).
class TestBlock : public cProfileDataBlock {
 public:
  explicit TestBlock(Bytes saved, int readLimit = -1) : m_saved(std::move(saved)), m_readLimit(readLimit) {}
  void Load(const std::u16string& name, cStream& stream, int version) override {
    // The stream given to a block has the size of that block's data, so reading its whole size
    // yields "AB" and nothing of the next block.
    const uint32_t want = m_readLimit < 0 ? stream.GetSize() : static_cast<uint32_t>(m_readLimit);
    Bytes got(want);
    // Cut to what Read delivered, so a block asking for too much records just the bytes it got;
    // with nothing wanted, Read is not called.
    got.resize(want ? stream.Read(got.data(), want) : 0);
    loads.push_back(got);
    versions.push_back(version);
    names.push_back(name);
  }
  void Save(const std::u16string& name, cStream& stream) override {
    names.push_back(name);
    if (!m_saved.empty()) stream.Write(m_saved.data(), static_cast<uint32_t>(m_saved.size()));
  }
  void Reset(const std::u16string& name) override {
    ++resets;
    names.push_back(name);
  }

  // Forgets the recorded calls but keeps the bytes to save, so one block can serve several table
  // rows.
  void Clear() {
    loads.clear();
    versions.clear();
    names.clear();
    resets = 0;
  }

  std::vector<Bytes> loads;
  std::vector<int> versions;
  std::vector<std::u16string> names;
  int resets = 0;

 private:
  Bytes m_saved;
  int m_readLimit;
};

Bytes Of(const cMemoryStream& stream) { return Bytes(stream.GetData(), stream.GetData() + stream.GetSize()); }

cMemoryStream StreamOf(const Bytes& bytes) {
  cMemoryStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // Writing leaves the position at the end, and a reader has to start at the first byte.
  stream.Seek(0, cStream::soBegin);
  return stream;
}

// The section of the test blocks 1 (version 1, "AB") and 3 (version 0, 4 bytes).
const Bytes kSection = {2, 0, 0, 0,                                              //
                        1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B',            //
                        3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 9, 8, 7, 6};
const Bytes kFour = {9, 8, 7, 6};

class ProfileDataRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override { SingletoneBase::DestroyAll(); }
  void TearDown() override {
    SingletoneBase::DestroyAll();
    // The switch is global; restoring it here covers a test that ends early.
    BigEndianSwitch = false;
  }
  // Registered in the order 3, 1 so that a section sorted by id differs from one in registration
  // order. After the block come the shared flag, the per-player flag and the version to write.
  void RegisterBoth() {
    GetProfileDataRegistry()->Register(3, &three, true, false, 0);
    GetProfileDataRegistry()->Register(1, &one, true, false, 1);
  }
  TestBlock one{{'A', 'B'}};
  TestBlock three{kFour};
};

TEST_F(ProfileDataRegistryTest, WritesTheSectionInIdOrderAndReadsItBack) {
  RegisterBoth();
  cMemoryStream out;
  GetProfileDataRegistry()->Write(u"", out);
  EXPECT_EQ(Of(out), kSection);

  out.Seek(0, cStream::soBegin);
  EXPECT_TRUE(GetProfileDataRegistry()->Read(u"", out, 106));
  // Reading must end exactly behind the section, because other data may follow it in the same
  // stream.
  EXPECT_EQ(out.GetPosition(), out.GetSize());
  EXPECT_EQ(one.loads, std::vector<Bytes>{Bytes({'A', 'B'})});
  EXPECT_EQ(one.versions, std::vector<int>{1});
  EXPECT_EQ(three.loads, std::vector<Bytes>{kFour});
  EXPECT_EQ(three.versions, std::vector<int>{0});
  EXPECT_EQ(one.resets + three.resets, 0);
}

// In each row a block is either loaded once or reset once, so none keeps data from before the
// read.
struct ReadCase {
  const char* what;
  Bytes bytes;
  int format;
  bool intact;
  std::vector<Bytes> oneLoads;  // what block 1 was handed
  std::vector<int> oneVersions;
  std::vector<Bytes> threeLoads;
  int oneResets, threeResets;
  // Where the stream must stand afterwards: behind an intact section, or at the end of the data
  // when it is damaged.
  uint32_t endPosition;
};

TEST_F(ProfileDataRegistryTest, ReadsSectionsOfEveryLayoutAndDamage) {
  const Bytes ab = {'A', 'B'};
  // Damage keeps the blocks read before it. In the row with the oversized length, block 1 is
  // loaded from its 14 bytes, then block 3 claims more than the two bytes left, so it is reset and
  // the read reports failure. An unknown id is no damage: its length is used to step over it.
  const std::vector<ReadCase> cases = {
      {"format 106", kSection, 106, true, {ab}, {1}, {kFour}, 0, 0, 34},
      {"format 102 has no block versions",
       {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 3, 0, 0, 0, 4, 0, 0, 0, 9, 8, 7, 6}, 102, true,
       {ab}, {0}, {kFour}, 0, 0, 26},
      {"format 101 has no section", kSection, 101, true, {}, {}, {}, 1, 1, 0},
      {"count 0", {0, 0, 0, 0}, 106, true, {}, {}, {}, 1, 1, 4},
      {"unknown id skipped",
       {2, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'Z', 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B'},
       106, true, {ab}, {1}, {}, 0, 1, 31},
      {"length beyond the data",
       {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 3, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
        0x7f, 1, 2},
       106, false, {ab}, {1}, {}, 0, 1, 32},
      {"count beyond the data",
       {0xff, 0xff, 0xff, 0x7f, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B', 3, 0}, 106, false, {ab}, {1},
       {}, 0, 1, 20},
      {"missing count", {}, 106, false, {}, {}, {}, 1, 1, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    SingletoneBase::DestroyAll();
    one.Clear();
    three.Clear();
    RegisterBoth();
    cMemoryStream in = StreamOf(c.bytes);
    EXPECT_EQ(GetProfileDataRegistry()->Read(u"", in, c.format), c.intact);
    EXPECT_EQ(in.GetPosition(), c.endPosition);
    EXPECT_EQ(one.loads, c.oneLoads);
    EXPECT_EQ(one.versions, c.oneVersions);
    EXPECT_EQ(three.loads, c.threeLoads);
    EXPECT_EQ(one.resets, c.oneResets);
    EXPECT_EQ(three.resets, c.threeResets);
  }
}

TEST_F(ProfileDataRegistryTest, ABlockReadingTooLittleOrTooMuchLeavesTheNextIntact) {
  // Block 1 holds two bytes; one round reads a single byte, the other asks for 100. The registry
  // must go on by the stored length, not by what the block consumed.
  for (int limit : {1, 100}) {
    SCOPED_TRACE(limit);
    SingletoneBase::DestroyAll();
    TestBlock first({'A', 'B'}, limit);
    TestBlock second(kFour);
    GetProfileDataRegistry()->Register(1, &first, true, false, 1);
    GetProfileDataRegistry()->Register(3, &second, true, false, 0);
    cMemoryStream in = StreamOf(kSection);
    EXPECT_TRUE(GetProfileDataRegistry()->Read(u"", in, 106));
    EXPECT_EQ(second.loads, std::vector<Bytes>{kFour});
    EXPECT_EQ(second.resets, 0);
  }
}

TEST_F(ProfileDataRegistryTest, GroupsRegistrationAndDefaults) {
  cProfileDataRegistry* registry = GetProfileDataRegistry();
  cMemoryStream empty;
  registry->Write(u"", empty);
  // Without blocks the section is still written, as a count of zero.
  EXPECT_EQ(Of(empty), Bytes({0, 0, 0, 0}));
  EXPECT_FALSE(registry->HasSharedBlocks());

  TestBlock perPlayer({'P'});
  TestBlock second({'X'});
  registry->Register(1, &one, true, false, 1);
  // Shared and per-player ids are separate sets, so this block is turned away from the first but
  // still becomes Anna's block 1, with version 5.
  registry->Register(1, &second, true, true, 5);  // the shared id 1 keeps its first block
  registry->Register(2, &perPlayer, false, true, 0);
  EXPECT_TRUE(registry->HasSharedBlocks());

  cMemoryStream shared;
  registry->Write(u"", shared);
  EXPECT_EQ(Of(shared), Bytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 'A', 'B'}));
  cMemoryStream anna;
  registry->Write(u"Anna", anna);
  EXPECT_EQ(Of(anna), Bytes({2, 0, 0, 0, 1, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 'X',  //
                             2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'P'}));
  EXPECT_EQ(one.names, std::vector<std::u16string>{u""});
  EXPECT_EQ(perPlayer.names, std::vector<std::u16string>{u"Anna"});

  // A player's name resets the per-player blocks and an empty name the shared ones; neither call
  // touches the other set.
  registry->ResetBlocks(u"Anna");
  EXPECT_EQ(one.resets, 0);
  EXPECT_EQ(second.resets, 1);
  EXPECT_EQ(perPlayer.resets, 1);
  registry->ResetBlocks(u"");
  EXPECT_EQ(one.resets, 1);
  EXPECT_EQ(perPlayer.resets, 1);

  EXPECT_FALSE(registry->GetDefaultWindowed());
  EXPECT_FALSE(registry->GetDefaultWidescreen());
  // The two defaults are set one at a time to show that they do not influence each other.
  registry->SetDefaultWindowed(true);
  EXPECT_TRUE(registry->GetDefaultWindowed());
  EXPECT_FALSE(registry->GetDefaultWidescreen());
  registry->SetDefaultWidescreen(true);
  EXPECT_TRUE(registry->GetDefaultWidescreen());
}

TEST_F(ProfileDataRegistryTest, ABlockThatDiesLeavesTheRegistry) {
  {
    TestBlock shortLived({'S'});
    // Registered in both sets, so its end must clear both: the shared one is checked by
    // HasSharedBlocks, the per-player one by the empty section for Anna.
    GetProfileDataRegistry()->Register(4, &shortLived, true, true, 0);
    EXPECT_TRUE(GetProfileDataRegistry()->HasSharedBlocks());
  }
  EXPECT_FALSE(GetProfileDataRegistry()->HasSharedBlocks());
  cMemoryStream out;
  GetProfileDataRegistry()->Write(u"Anna", out);
  EXPECT_EQ(Of(out), Bytes({0, 0, 0, 0}));
}

TEST_F(ProfileDataRegistryTest, CountsAndLengthsFollowTheByteOrderSwitch) {
  GetProfileDataRegistry()->Register(1, &one, true, false, 1);
  BigEndianSwitch = true;
  cMemoryStream out;
  GetProfileDataRegistry()->Write(u"", out);
  // Switched back before comparing; the expected bytes show the numbers reversed while the block's
  // own "AB" stays as it was.
  BigEndianSwitch = false;
  EXPECT_EQ(Of(out), Bytes({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 'A', 'B'}));
}

}  // namespace
