/*
 * Checks the high score table: its defaults from the texts, the rules for adding a score, the
 * exact bytes of its saved block and its place in the profile list file. Most tests build a block
 * in memory, load it into the table singleton and compare the stored rows in order. Loading
 * replaces the earlier rows even when the block is damaged, and the result then tells whether the
 * block was complete. The texts must be loaded before the table is first asked for, since its
 * defaults come from them.
 */
#include "shell/cHighScores.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "foundation/StreamStrings.h"
#include "ShellTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "foundation/cMemoryStream.h"
#include "frontend/ProfileFiles.h"
#include "frontend/cProfileManager.h"
#include "support/TestFolders.h"
#include "support/TestProfile.h"

namespace {

using ScoreRows = std::vector<std::pair<int, std::u16string>>;

// Copies the records in table order into a plain vector, which can be indexed and compared with a
// literal list.
ScoreRows RowsOf(const cHighScores::Records& records) { return ScoreRows(records.begin(), records.end()); }

// The block as the table writes it: 18 flags, the records, the level.
cMemoryStream ScoreBlock(const ScoreRows& rows, uint8_t flag = 0, uint32_t level = 0) {
  cMemoryStream block;
  StreamWriteU32(block, cHighScores::kFlagCount);
  for (int i = 0; i < cHighScores::kFlagCount; ++i) block.Write(&flag, 1);
  StreamWriteU32(block, uint32_t(rows.size()));
  for (const auto& [score, name] : rows) {
    // A negative score travels as its unsigned bit pattern, -1 as 0xFFFFFFFF, and is read back as
    // negative.
    StreamWriteU32(block, uint32_t(score));
    StreamWriteWString(block, name);
  }
  StreamWriteU32(block, level);
  // Rewound so that the caller can pass the block straight to Load.
  block.Seek(0, cStream::soBegin);
  return block;
}

// Texts of tests/fixtures/shell: defaults 10000 down to 1000, the fifth "x".
class HighScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SingletoneBase::DestroyAll();
    // The text table is a singleton too and went with DestroyAll, so the texts have to be loaded
    // again for each test.
    shelltest::LoadShellTexts();
  }
  void TearDown() override { SingletoneBase::DestroyAll(); }

  // A table holding exactly these rows.
  static cHighScores& TableOf(const ScoreRows& rows) {
    cHighScores* table = GetHighScores();
    cMemoryStream block = ScoreBlock(rows);
    // Load drops what the shared table held, so a loop can call TableOf for each case and start
    // from exactly the given rows.
    EXPECT_TRUE(table->Load(block, 1));
    return *table;
  }
};

}  // namespace

TEST_F(HighScoresTest, TenDefaultsFromTheTextsShownByName) {
  cHighScores* table = GetHighScores();
  const ScoreRows stored = RowsOf(table->GetStoredRecords());
  ASSERT_EQ(stored.size(), 10u);
  EXPECT_EQ(stored.front(), (std::pair<int, std::u16string>{10000, u"%01"}));
  // The fifth default counts as 0 and sorts to the end, so the sixth one moves up to index 4.
  EXPECT_EQ(stored[4], (std::pair<int, std::u16string>{5000, u"%06"}));
  EXPECT_EQ(stored.back(), (std::pair<int, std::u16string>{0, u"%05"})) << "\"x\" reads 0";

  ASSERT_TRUE(table->AddScore(20000, u"Zed"));
  const ScoreRows shown = RowsOf(table->GetRecords());
  EXPECT_EQ(shown[0].second, u"Zed") << "a typed name is shown unchanged";
  // Zed's record on top shifts the others down by one, which brings %03 from index 2 to index 3.
  EXPECT_EQ(shown[3].second, u"Cora") << "%03 is the text high_scores/record_name_03";
  EXPECT_EQ(RowsOf(table->GetStoredRecords())[3].second, u"%03") << "showing keeps the stored name";
}

TEST_F(HighScoresTest, AddScoreKeepsTheTableSizeAndOneRecordPerPlayer) {
  // Two players share 200, so the cases also show where a score lands among equals. A new player
  // must beat the lowest score, here 100, and pushes that record out. A listed player only moves,
  // and nobody leaves.
  const ScoreRows four = {{300, u"A"}, {200, u"B"}, {200, u"C"}, {100, u"E"}};
  const struct {
    const char* what;
    ScoreRows before;
    int score;
    const char16_t* name;
    bool changed;
    ScoreRows after;
  } cases[] = {
      {"refused: equal to the lowest", four, 100, u"D", false, four},
      {"one more: the lowest leaves", four, 101, u"D", true, {{300, u"A"}, {200, u"B"}, {200, u"C"}, {101, u"D"}}},
      {"equal scores: after the old ones", four, 200, u"D", true, {{300, u"A"}, {200, u"B"}, {200, u"C"}, {200, u"D"}}},
      {"top", four, 900, u"D", true, {{900, u"D"}, {300, u"A"}, {200, u"B"}, {200, u"C"}}},
      {"an empty table refuses", {}, 900, u"D", false, {}},
      {"a listed player scoring the same", four, 200, u"C", false, four},
      {"a listed player scoring less", four, 150, u"A", false, four},
      {"a listed player scoring more moves", four, 250, u"C", true, {{300, u"A"}, {250, u"C"}, {200, u"B"}, {100, u"E"}}},
      {"the lowest player scoring more", four, 150, u"E", true, {{300, u"A"}, {200, u"B"}, {200, u"C"}, {150, u"E"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cHighScores& table = TableOf(c.before);
    EXPECT_EQ(table.AddScore(c.score, c.name), c.changed);
    EXPECT_EQ(RowsOf(table.GetStoredRecords()), c.after);
  }
}

TEST_F(HighScoresTest, TheFullDefaultTableRefusesItsLowestScore) {
  cHighScores* table = GetHighScores();
  // The lowest default is 0 and an equal score is refused. A score of 1 beats it and takes its
  // place, so the table stays at ten.
  EXPECT_FALSE(table->AddScore(0, u"Pia"));
  EXPECT_TRUE(table->AddScore(1, u"Pia"));
  const ScoreRows rows = RowsOf(table->GetStoredRecords());
  EXPECT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.back(), (std::pair<int, std::u16string>{1, u"Pia"}));
}

TEST_F(HighScoresTest, BlockBytesRoundTripAndFlagsAndLevelChangeNothing) {
  cHighScores& table = TableOf({{5, u"ab"}, {-1, u"c"}});
  cMemoryStream saved;
  table.Save(saved);
  // The flag count 18 in little-endian order, then 18 zero bytes. The rest is the record count,
  // each score with its name as a length and UTF-16 units, and the level: 4 + 18 + 30 = 52 bytes.
  std::vector<uint8_t> expected = {0x12, 0, 0, 0};
  expected.resize(expected.size() + 18, 0);
  const uint8_t rest[] = {2, 0, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 'a', 0, 'b', 0,
                          0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'c', 0, 0, 0, 0, 0};
  expected.insert(expected.end(), std::begin(rest), std::end(rest));
  ASSERT_EQ(saved.GetSize(), expected.size());
  EXPECT_EQ(std::memcmp(saved.GetData(), expected.data(), expected.size()), 0);

  // Set flags and a level are read and dropped: the next save writes zeros.
  cMemoryStream flagged = ScoreBlock({{5, u"ab"}, {-1, u"c"}}, 1, 7);
  ASSERT_TRUE(table.Load(flagged, 1));
  // With data version 1 the level is read as well, so nothing may be left over.
  EXPECT_TRUE(flagged.IsEof());
  cMemoryStream again;
  table.Save(again);
  ASSERT_EQ(again.GetSize(), saved.GetSize());
  EXPECT_EQ(std::memcmp(again.GetData(), saved.GetData(), saved.GetSize()), 0);

  // Data version 0 (and a legacy file) has no level.
  for (int version : {0, -1}) {
    cMemoryStream old = ScoreBlock({{5, u"ab"}});
    ASSERT_TRUE(table.Load(old, version));
    // The block still ends with a level. For these versions its 4 bytes must stay unread.
    EXPECT_EQ(old.GetSize() - old.GetPosition(), 4u) << version;
    EXPECT_EQ(RowsOf(table.GetStoredRecords()), (ScoreRows{{5, u"ab"}}));
  }
}

TEST_F(HighScoresTest, DamagedBlocksStopAtTheirEnd) {
  // Counts of 0xFFFFFFFF: reading ends with the data, nothing is sized by them.
  cMemoryStream huge;
  StreamWriteU32(huge, 18);
  for (int i = 0; i < 18; ++i) StreamWriteBool(huge, false);
  StreamWriteU32(huge, 0xFFFFFFFFu);
  StreamWriteU32(huge, 42);
  StreamWriteWString(huge, u"z");
  // The score of a second record whose name is missing. The data ends here, so this record is
  // dropped and the complete one before it stays.
  StreamWriteU32(huge, 41);
  ASSERT_EQ(huge.GetSize(), 40u);
  huge.Seek(0, cStream::soBegin);
  cHighScores* table = GetHighScores();
  EXPECT_FALSE(table->Load(huge, 1));
  EXPECT_EQ(RowsOf(table->GetStoredRecords()), (ScoreRows{{42, u"z"}})) << "the records read are kept";

  cMemoryStream manyFlags;
  StreamWriteU32(manyFlags, 0xFFFFFFFFu);
  // These four bytes are taken for flags, so no record count is left to read.
  StreamWriteU32(manyFlags, 0);
  manyFlags.Seek(0, cStream::soBegin);
  EXPECT_FALSE(table->Load(manyFlags, 1));
  EXPECT_TRUE(table->GetStoredRecords().empty());

  // No record count at all counts as 0.
  TableOf({{5, u"ab"}});
  cMemoryStream flagsOnly;
  StreamWriteU32(flagsOnly, 0);
  flagsOnly.Seek(0, cStream::soBegin);
  // The table held a row before this call, so the empty result shows that a failed load clears it
  // too.
  EXPECT_FALSE(table->Load(flagsOnly, 1));
  EXPECT_TRUE(table->GetStoredRecords().empty());
}

namespace {

// A profile manager over an engine folder of this process, with the table as
// its shared data, as GameMain makes it.
void StartScoresManager(const std::string& engineFolder) {
  ForgetProfileFolders();
  GetApplicationConfig()->SetString("engine_directory", engineFolder);
  // The table is handed over as shared data, which makes the manager save and load it together
  // with the profile list.
  GetProfileManager()->Init([] { return std::make_unique<testsupport::TestProfile>(); }, GetHighScores(), 30, 1);
}

}  // namespace

TEST_F(HighScoresTest, TheTableTravelsInTheProfileListFile) {
  const std::string engine = testfolders::MakeProcessFolder("scores-engine");
  ASSERT_FALSE(engine.empty());
  StartScoresManager(engine);
  ASSERT_TRUE(GetHighScores()->AddScore(12345, u"Zed"));
  ASSERT_TRUE(GetProfileManager()->SaveIndex());

  // Drops the table and the texts from memory, so Zed's record can only come back from the file.
  SingletoneBase::DestroyAll();
  shelltest::LoadShellTexts();
  StartScoresManager(engine);
  EXPECT_FALSE(GetProfileManager()->IsIndexDamaged());
  const ScoreRows rows = RowsOf(GetHighScores()->GetStoredRecords());
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows.front(), (std::pair<int, std::u16string>{12345, u"Zed"}));
  // The record with score 0 was pushed out by Zed, which leaves 1000 as the lowest.
  EXPECT_EQ(rows.back(), (std::pair<int, std::u16string>{1000, u"%10"}));
  ForgetProfileFolders();
}
