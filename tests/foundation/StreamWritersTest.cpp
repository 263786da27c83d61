/*
 * Checks the number and int vector writers byte for byte, then reads their output back through the
 * matching readers. Values are stored low byte first; the global BigEndianSwitch reverses single
 * values and counts, but not the elements of a vector. Since that switch is shared by the whole
 * program, the fixture turns it off after each test. Damaged input must make a reader fail and
 * leave an empty or zero result.
 */
#include "foundation/StreamWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/StreamStrings.h"
#include "foundation/cMemoryStream.h"

namespace {

std::vector<uint8_t> WrittenBytes(const cMemoryStream& stream) {
  return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetSize());
}

// The function object writes into a stream supplied by the loop. Some of the lambdas hold
// references to locals of the test, so the cases must not outlive it.
struct WriterCase {
  const char* what;
  bool bigEndian;
  std::function<void(cMemoryStream&)> write;
  std::vector<uint8_t> expected;
};

class StreamWritersTest : public ::testing::Test {
 protected:
  // Covers a test that ends between setting the switch and resetting it, which would otherwise
  // change the bytes of the tests after it.
  void TearDown() override { BigEndianSwitch = false; }
};

TEST_F(StreamWritersTest, WritesLittleEndianAndReversesOnlyCountsUnderTheSwitch) {
  const uint32_t one = 1;
  // WriteUInt32 takes an address and writes the four bytes found there, whatever their type. 1.0f
  // has the bits 3F800000, stored as 00 00 80 3F.
  const float oneF = 1.0f;
  const int32_t minusTwo = -2;
  const std::vector<WriterCase> cases = {
      {"u32 1", false, [&](cMemoryStream& s) { s.WriteUInt32(&one); }, {1, 0, 0, 0}},
      {"float 1.0", false, [&](cMemoryStream& s) { s.WriteUInt32(&oneF); }, {0, 0, 0x80, 0x3F}},
      {"int -2", false, [&](cMemoryStream& s) { s.WriteUInt32(&minusTwo); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"WriteInt -2", false, [](cMemoryStream& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
      {"vector (1, 2)", false, [](cMemoryStream& s) { StreamWriteIntVector(s, {1, 2}); },
       {2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
      {"vector ()", false, [](cMemoryStream& s) { StreamWriteIntVector(s, {}); }, {0, 0, 0, 0}},
      {"switch: u32 1", true, [&](cMemoryStream& s) { s.WriteUInt32(&one); }, {0, 0, 0, 1}},
      {"switch: float 1.0", true, [&](cMemoryStream& s) { s.WriteUInt32(&oneF); }, {0x3F, 0x80, 0, 0}},
      {"switch: WriteInt 1", true, [](cMemoryStream& s) { s.WriteInt(1); }, {0, 0, 0, 1}},
      // Only the count is reversed: the elements are one raw block.
      {"switch: vector (1, 2)", true, [](cMemoryStream& s) { StreamWriteIntVector(s, {1, 2}); },
       {0, 0, 0, 2, 1, 0, 0, 0, 2, 0, 0, 0}},
  };
  for (const WriterCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The switch is on only while the case writes and is off again before the comparison.
    BigEndianSwitch = c.bigEndian;
    cMemoryStream stream;
    c.write(stream);
    BigEndianSwitch = false;
    EXPECT_EQ(WrittenBytes(stream), c.expected);
  }
}

TEST_F(StreamWritersTest, ReadersTakeBackWhatTheWritersWrote) {
  cMemoryStream stream;
  StreamWriteIntVector(stream, {7, -1, 0x7fffffff});
  const float f = 510.0f;
  stream.WriteUInt32(&f);
  stream.Seek(0, cStream::soBegin);
  // The old entry 99 in the vector below must be gone after the read, not kept in front of the new
  // ones.
  std::vector<int> v = {99};
  EXPECT_TRUE(StreamReadIntVector(stream, v));
  EXPECT_EQ(v, (std::vector<int>{7, -1, 0x7fffffff}));
  float back = 0;
  EXPECT_TRUE(StreamReadFloat(stream, back));
  EXPECT_EQ(back, 510.0f);
  // The 4 + 12 + 4 = 20 bytes are used up. The failed read stores 0 instead of leaving 510 in
  // place.
  EXPECT_FALSE(StreamReadFloat(stream, back));
  EXPECT_EQ(back, 0.0f);
}

TEST_F(StreamWritersTest, VectorCountBeyondTheDataReadsNothing) {
  // Count 0x40000000 with 8 bytes behind it: nothing is sized by the count.
  const std::vector<std::vector<uint8_t>> damaged = {
      {0, 0, 0, 0x40, 1, 0, 0, 0, 2, 0, 0, 0},
      {3, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
      {1, 0},
  };
  // The first count times 4 bytes is exactly 2 to the power of 32, which becomes 0 in 32-bit
  // arithmetic and would then pass a size check. The second needs 12 bytes and has 8; the third
  // ends inside the count.
  for (const auto& bytes : damaged) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    stream.Seek(0, cStream::soBegin);
    std::vector<int> v = {5};
    EXPECT_FALSE(StreamReadIntVector(stream, v));
    EXPECT_TRUE(v.empty());
  }
}

}  // namespace
