// The binary text encodings and their length checks.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"

namespace {

// Copies the whole content from the first byte whatever the position is, so a test can call it
// straight after writing, without a rewind.
std::vector<uint8_t> Bytes(const cMemoryStream& stream) {
  return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// Write leaves the position behind the last byte, so the stream is rewound here; a reader under
// test would otherwise start at the end and find nothing.
cMemoryStream FromBytes(const std::vector<uint8_t>& bytes) {
  cMemoryStream stream;
  stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream.Seek(0, 0);
  return stream;
}

// BigEndianSwitch is global and would leak into later tests. The destructor also runs when an
// ASSERT leaves the test early. It sets false rather than the earlier value, so guards must not be
// nested: the end of an inner one would turn the switch off for the outer one.
struct SwitchGuard {
  explicit SwitchGuard(bool on) { BigEndianSwitch = on; }
  ~SwitchGuard() { BigEndianSwitch = false; }
};

}  // namespace

TEST(StreamStrings, TextEncodingsByteForByte) {
  struct Row {
    std::string text;
    bool bigEndian;
    std::vector<uint8_t> bytes;
  };
  // The text with an inner zero needs the explicit length 3, because a std::string built from the
  // bare literal would end at the zero. Its row shows that the stored length, not a terminator,
  // marks the end of a text.
  const std::vector<Row> rows = {
      {"", false, {0, 0, 0, 0}},
      {"abc", false, {3, 0, 0, 0, 'a', 'b', 'c'}},
      {"abc", true, {0, 0, 0, 3, 'a', 'b', 'c'}},
      {std::string("a\0b", 3), false, {3, 0, 0, 0, 'a', 0, 'b'}},
  };
  for (const Row& row : rows) {
    // The guard lives for one pass of the loop, so the switch is off again before the next row
    // starts.
    SwitchGuard guard(row.bigEndian);
    cMemoryStream stream;
    StreamWriteString(stream, row.text);
    EXPECT_EQ(Bytes(stream), row.bytes) << row.text;
  }
}

TEST(StreamStrings, TextsRoundTripAndConsumeExactly) {
  cMemoryStream stream;
  // The length 5 covers x, two zeros, y and one zero that belongs to the text; the literal's own
  // terminator is not counted.
  const std::string withZeros("x\0\0y\0", 5);
  StreamWriteString(stream, "");
  StreamWriteString(stream, withZeros);
  StreamWriteString(stream, "tail");
  stream.Seek(0, 0);
  // Starts non-empty so that reading the stored empty text has something to clear.
  std::string text = "old";
  EXPECT_TRUE(StreamReadString(stream, text));
  EXPECT_EQ(text, "");
  // An empty text takes only its 4 length bytes, so the next read must start at offset 4.
  EXPECT_EQ(stream.Tell(), 4u);
  EXPECT_TRUE(StreamReadString(stream, text));
  EXPECT_EQ(text, withZeros);
  EXPECT_TRUE(StreamReadString(stream, text));
  EXPECT_EQ(text, "tail");
  // The three texts take 4, 4 + 5 and 4 + 4 bytes, 21 in all. Reading one byte too few or too many
  // anywhere would miss the end.
  EXPECT_TRUE(stream.IsEof());
}

TEST(StreamStrings, ReadersNeverSwap) {
  SwitchGuard guard(true);
  cMemoryStream stream;
  StreamWriteString(stream, "abc");
  stream.Seek(0, 0);
  uint32_t length = 0;
  ASSERT_TRUE(StreamReadU32(stream, length));
  // The writer stored 3 as 00 00 00 03. Read back as little-endian the 3 is the highest byte, 3 *
  // 16777216 = 50331648.
  EXPECT_EQ(length, 50331648u);
  // Such a length cannot fit in the 3 bytes that follow.
  stream.Seek(0, 0);
  std::string text = "keep?";
  // A refused read leaves the target empty instead of keeping its old content, so callers cannot
  // mistake the old text for a result.
  EXPECT_FALSE(StreamReadString(stream, text));
  EXPECT_EQ(text, "");
}

TEST(StreamStrings, ImplausibleLengthsAllocateNothing) {
  // A stored length of FFFFFFF0 in front of 6 bytes; under ASan a 4 GiB
  // resize would abort the test.
  cMemoryStream stream = FromBytes({0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6});
  std::string text = "previous";
  EXPECT_FALSE(StreamReadString(stream, text));
  EXPECT_TRUE(text.empty());
  // An empty string may still hold a large buffer, so the capacity is checked too; it shows that
  // the stored length was never used to reserve memory.
  EXPECT_LT(text.capacity(), 64u);

  // Puts the same damaged number in front of the next reader, which takes it as a count of texts
  // instead of a length in bytes.
  stream.Seek(0, 0);
  std::vector<std::string> vector(3, "x");
  EXPECT_FALSE(StreamReadStringVector(stream, vector));
  EXPECT_TRUE(vector.empty());

  stream.Seek(0, 0);
  std::list<std::string> list = {"x"};
  EXPECT_FALSE(StreamReadStringList(stream, list));
  EXPECT_TRUE(list.empty());

  // A length that just exceeds the bytes left fails too; a truncated length
  // field fails without touching anything beyond it.
  cMemoryStream shortText = FromBytes({7, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f'});
  // The length claims 7 bytes but only 6 follow, so the check has to be exact to the byte.
  EXPECT_FALSE(StreamReadString(shortText, text));
  cMemoryStream shortLength = FromBytes({7, 0});
  EXPECT_FALSE(StreamReadString(shortLength, text));
  EXPECT_TRUE(text.empty());
}

TEST(StreamStrings, VectorIsResizedToStoredCount) {
  cMemoryStream stream;
  StreamWriteStringVector(stream, {"one", "two"});
  // The count comes first, then each text with its own length field: 4 + 7 + 7 = 18 bytes.
  EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{2, 0, 0, 0, 3, 0, 0, 0, 'o', 'n', 'e', 3, 0, 0, 0, 't', 'w', 'o'}));
  // Five old entries must shrink to two and none must grow to two; either way the old texts are
  // overwritten.
  for (size_t before : {5u, 0u}) {
    stream.Seek(0, 0);
    std::vector<std::string> vector(before, "old");
    EXPECT_TRUE(StreamReadStringVector(stream, vector));
    EXPECT_EQ(vector, (std::vector<std::string>{"one", "two"}));
  }
}

TEST(StreamStrings, ListIsEmptiedBeforeReading) {
  cMemoryStream stream;
  StreamWriteStringList(stream, {"a", "", "c"});
  stream.Seek(0, 0);
  // A reader that merely appended would return five entries here instead of three.
  std::list<std::string> list = {"stale", "stale"};
  EXPECT_TRUE(StreamReadStringList(stream, list));
  EXPECT_EQ(list, (std::list<std::string>{"a", "", "c"}));
}

TEST(StreamStrings, CountsAreSwappedUnderTheSwitch) {
  SwitchGuard guard(true);
  cMemoryStream stream;
  StreamWriteStringVector(stream, {"a"});
  // Both the vector's count and the length of the text inside it are reversed; the characters are
  // not.
  EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{0, 0, 0, 1, 0, 0, 0, 1, 'a'}));
}

TEST(StreamStrings, Booleans) {
  struct Row { std::vector<uint8_t> bytes; bool expected; };
  // A byte of 2 reads as true, not just 1. The last row has no byte at all, and the reader then
  // stores false.
  const std::vector<Row> rows = {{{0x02}, true}, {{0x01}, true}, {{0x00}, false}, {{}, false}};
  for (const Row& row : rows) {
    cMemoryStream stream = FromBytes(row.bytes);
    // Starts as the opposite of the expected value, so a reader that leaves the target alone fails
    // the row.
    bool value = !row.expected;
    StreamReadBool(stream, value);
    EXPECT_EQ(value, row.expected);
  }
  cMemoryStream stream;
  StreamWriteBool(stream, true);
  StreamWriteBool(stream, false);
  EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{1, 0}));
}

TEST(StreamStrings, RemoveFromStringVector) {
  std::vector<std::string> vector = {"a", "b", "a"};
  // One call removes one entry: the first "a" goes, the second stays, and the order of the rest is
  // kept.
  EXPECT_TRUE(RemoveFromStringVector(vector, "a"));
  EXPECT_EQ(vector, (std::vector<std::string>{"b", "a"}));
  EXPECT_FALSE(RemoveFromStringVector(vector, "c"));
  EXPECT_EQ(vector, (std::vector<std::string>{"b", "a"}));
  // Equal means the same bytes and the same length.
  std::vector<std::string> zeros = {std::string("a\0", 2), "a"};
  // The two-byte text stands first on purpose. A comparison that stops at a zero byte would take
  // it for "a" and remove the wrong entry.
  EXPECT_TRUE(RemoveFromStringVector(zeros, "a"));
  EXPECT_EQ(zeros, (std::vector<std::string>{std::string("a\0", 2)}));
}

// Units stay little-endian under the switch; only the count turns.
TEST(StreamStrings, WideTextBytesAndBoundedReads) {
  {
    cMemoryStream stream;
    StreamWriteWString(stream, u"A\u20AC");
    // The count is in 16-bit units, not bytes: 2 units give 4 bytes. The euro sign 20AC is stored
    // low byte first, as AC 20.
    EXPECT_EQ(Bytes(stream), (std::vector<uint8_t>{2, 0, 0, 0, 0x41, 0, 0xAC, 0x20}));
    SwitchGuard on(true);
    cMemoryStream swapped;
    StreamWriteWString(swapped, u"A");
    EXPECT_EQ(Bytes(swapped), (std::vector<uint8_t>{0, 0, 0, 1, 0x41, 0}));
  }
  // Holds two texts back to back, the second with a count of zero, so the first read must stop
  // exactly after its 4 bytes of units.
  cMemoryStream good = FromBytes({2, 0, 0, 0, 0x41, 0, 0xAC, 0x20, 0, 0, 0, 0});
  std::u16string text = u"old";
  EXPECT_TRUE(StreamReadWString(good, text));
  EXPECT_EQ(text, u"A\u20AC");
  EXPECT_TRUE(StreamReadWString(good, text));
  EXPECT_EQ(text, u"");

  // A count past the bytes left (odd byte, huge count, missing count).
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{2, 0, 0, 0, 0x41, 0, 0xAC},
                                          std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x41, 0},
                                          std::vector<uint8_t>{1, 0}}) {
    // The first input needs 2 * 2 = 4 bytes and has 3. The second claims 4294967295 units, whose
    // byte size does not fit in 32 bits. The third ends inside the count.
    cMemoryStream stream = FromBytes(bad);
    text = u"old";
    EXPECT_FALSE(StreamReadWString(stream, text));
    EXPECT_EQ(text, u"");
  }
}
