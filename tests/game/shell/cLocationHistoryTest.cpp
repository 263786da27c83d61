/*
 * Checks how a location history tells a step back from a step forward, and the exact bytes it
 * saves. Pushing the last earlier name takes that name off the list and returns true; another new
 * name appends the old current one and returns false. HistoryOf builds each starting state through
 * Push itself, so the saving test relies on the same rules.
 */
#include "shell/cLocationHistory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/cMemoryStream.h"

namespace {

using HistoryList = std::list<std::string>;

cLocationHistory HistoryOf(std::initializer_list<const char*> pushes) {
  cLocationHistory history;
  for (const char* name : pushes) history.Push(name);
  return history;
}

}  // namespace

TEST(LocationHistoryTest, OnlyTheLastLocationLeftIsTheWayBack) {
  cLocationHistory history = HistoryOf({"X", "Y", "Z"});
  EXPECT_EQ(history.GetCurrent(), "Z");
  EXPECT_EQ(history.GetEarlier(), (HistoryList{"X", "Y"}));

  EXPECT_FALSE(history.Push("Z")) << "the current name changes nothing";
  EXPECT_EQ(history.GetEarlier(), (HistoryList{"X", "Y"}));

  EXPECT_TRUE(history.Push("Y"));
  EXPECT_EQ(history.GetCurrent(), "Y");
  EXPECT_EQ(history.GetEarlier(), (HistoryList{"X"}));

  history = HistoryOf({"X", "Y", "Z"});
  // X is in the list but not last, so this is a step forward: Z is appended and the old X stays in
  // front.
  EXPECT_FALSE(history.Push("X"));
  EXPECT_EQ(history.GetCurrent(), "X");
  EXPECT_EQ(history.GetEarlier(), (HistoryList{"X", "Y", "Z"}));

  // Byte for byte: a longer name is another name.
  EXPECT_FALSE(history.Push(std::string("Z\0", 2)));
  // The list is now X, Y, Z, X, so repeated names are kept.
  EXPECT_EQ(history.GetEarlier().size(), 4u);

  history.Clear();
  EXPECT_FALSE(history.Push("A"));
  EXPECT_TRUE(history.GetEarlier().empty()) << "the first push after a reset appends nothing";
}

TEST(LocationHistoryTest, WritesTheCurrentNameThenTheListAndReadsIntoAnEmptiedList) {
  cLocationHistory history = HistoryOf({"X", "Y", "Z"});
  cMemoryStream stream;
  history.Write(stream);
  // Each name is a four-byte length, low byte first, then its letters; the count 2 stands before
  // the list. That makes 5 + 4 + 5 + 5 = 19 bytes.
  const uint8_t expected[] = {1, 0, 0, 0, 'Z', 2, 0, 0, 0, 1, 0, 0, 0, 'X', 1, 0, 0, 0, 'Y'};
  ASSERT_EQ(stream.GetSize(), sizeof(expected));
  EXPECT_EQ(std::memcmp(stream.GetData(), expected, sizeof(expected)), 0);

  cLocationHistory read = HistoryOf({"P", "Q", "R"});
  stream.Seek(0, cStream::soBegin);
  ASSERT_TRUE(read.Read(stream));
  EXPECT_EQ(read.GetCurrent(), "Z");
  EXPECT_EQ(read.GetEarlier(), (HistoryList{"X", "Y"}));

  // Cut inside the list: false, and nothing of the old list is kept.
  cMemoryStream cut;
  // Twelve bytes hold the current name (5), the count (4) and three of the four length bytes of
  // the first entry.
  cut.Write(expected, 12);
  cut.Seek(0, cStream::soBegin);
  read = HistoryOf({"P", "Q", "R"});
  EXPECT_FALSE(read.Read(cut));
  EXPECT_TRUE(read.GetEarlier().empty());
}
