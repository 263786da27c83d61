// cStream base copy, cMemoryStream and cSubStream.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cSubStream.h"
#include "StreamTestSupport.h"

namespace {

// Byte i is i * 7 + 3 cut to 8 bits: 3, 10, 17, 24 and so on. The pattern repeats only every 256
// bytes, so a copy that is shifted by less shows up in a comparison. The position is left at the
// end; a test that reads must seek first.
cMemoryStream MakeCounting(uint32_t size) {
  cMemoryStream stream;
  std::vector<uint8_t> bytes(size);
  for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  stream.Write(bytes.data(), size);
  return stream;
}

// Forwards to a memory stream and records every read.
class cCountingStream : public cStream {
 public:
  // Holds only a reference, so the inner stream has to outlive this object. Both share one
  // position.
  explicit cCountingStream(cMemoryStream& inner) : m_inner(inner) {}
  uint32_t GetSize() const override { return m_inner.GetSize(); }
  void SetSize(uint32_t size) override { m_inner.SetSize(size); }
  uint32_t Read(void* buffer, uint32_t count) override {
    ++reads;
    // Records the size asked for, not the size delivered, so the last, shorter piece of a copy
    // cannot hide an oversized request.
    largest = std::max(largest, count);
    // Kept so that a test can tell whether the caller read straight into its own buffer or through
    // a temporary one.
    lastTarget = buffer;
    return m_inner.Read(buffer, count);
  }
  uint32_t Write(const void* buffer, uint32_t count) override { return m_inner.Write(buffer, count); }
  uint32_t Seek(int32_t offset, int origin) override { return m_inner.Seek(offset, origin); }

  int reads = 0;
  uint32_t largest = 0;
  void* lastTarget = nullptr;

 private:
  cMemoryStream& m_inner;
};

}  // namespace

TEST(MemoryStream, SeekClampsToZeroAndSize) {
  cMemoryStream stream = MakeCounting(10);
  struct Row { int32_t offset; int origin; uint32_t expected; };
  // The rows share one stream and depend on their order, since origin 1 counts from the position
  // the row before left: 3, then 3 + 2 = 5, then 5 - 100 cut to 0. Origin 2 counts from the size,
  // so -4 gives 6 and 1 is cut back to 10.
  const Row rows[] = {{0, 2, 10}, {-5, 0, 0}, {25, 0, 10}, {3, 0, 3}, {2, 1, 5},
                      {-100, 1, 0}, {-4, 2, 6}, {1, 2, 10}};
  for (const Row& row : rows) {
    EXPECT_EQ(stream.Seek(row.offset, row.origin), row.expected) << row.offset << " " << row.origin;
  }
  stream.Seek(0, 2);
  EXPECT_TRUE(stream.IsEof());
}

TEST(MemoryStream, SetSizeGrowsByHalfOrToRequest) {
  cMemoryStream stream;
  const uint32_t sizes[] = {1, 2, 3, 4, 5, 2};
  // A growing buffer takes the larger of the request and one and a half times the old capacity.
  // From 4 to 5 gives 4 + 2 = 6; from 1 to 2 the half rounds down to 0, so the request wins.
  // Shrinking to 2 keeps the 6.
  const uint32_t capacities[] = {1, 2, 3, 4, 6, 6};
  for (size_t i = 0; i < std::size(sizes); ++i) {
    stream.SetSize(sizes[i]);
    EXPECT_EQ(stream.GetCapacity(), capacities[i]) << "size " << sizes[i];
    EXPECT_EQ(stream.GetSize(), sizes[i]);
  }
}

TEST(MemoryStream, SetSizeCutsPositionAndKeepsBytes) {
  cMemoryStream stream = MakeCounting(10);
  const uint8_t third = stream.GetData()[3];
  stream.SetSize(4);
  // The position stood at 10 and must not lie beyond the new size.
  EXPECT_EQ(stream.Tell(), 4u);
  // 100 exceeds the capacity, so the buffer has to grow and the 4 kept bytes must come along; the
  // position stays where the cut put it.
  stream.SetSize(100);
  EXPECT_EQ(stream.GetData()[3], third);
  EXPECT_EQ(stream.Tell(), 4u);
}

TEST(MemoryStream, ReserveBelowSizeCutsSizeAndPosition) {
  cMemoryStream stream = MakeCounting(10);
  // Unlike SetSize, Reserve sets the capacity exactly, even below the current size, so content is
  // lost and the size and position follow.
  stream.Reserve(4);
  EXPECT_EQ(stream.GetCapacity(), 4u);
  EXPECT_EQ(stream.GetSize(), 4u);
  EXPECT_EQ(stream.Tell(), 4u);
  EXPECT_EQ(stream.GetData()[3], static_cast<uint8_t>(3 * 7 + 3));
  stream.Reserve(0);
  // A capacity of zero leaves no buffer at all, so GetData returns null afterwards.
  EXPECT_EQ(stream.GetData(), nullptr);
  EXPECT_EQ(stream.GetSize(), 0u);
}

TEST(MemoryStream, ReadWriteAndShortRead) {
  cMemoryStream stream;
  EXPECT_EQ(stream.Write("abcdef", 6), 6u);
  stream.Seek(4, 0);
  char buffer[8] = "xxxxxxx";
  // Only 6 - 4 = 2 bytes are left, and the return value is the sole sign of the short read.
  EXPECT_EQ(stream.Read(buffer, 8), 2u);
  EXPECT_EQ(std::string(buffer, 3), "efx");  // the rest stays as it was
  stream.Seek(2, 0);
  // Starts at 2 and ends at 7, one byte past the old size of 6: four bytes are overwritten and one
  // is appended.
  stream.Write("ZZZZZ", 5);  // overwrites and grows
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetData()), stream.GetSize()), "abZZZZZ");

  // Appending the stream's own bytes survives the buffer's growth.
  stream.Reserve(7);
  // Size and capacity are both 7 now, so the next write must grow the buffer that its own source
  // pointer points into.
  stream.Seek(0, 2);
  stream.Write(stream.GetData(), 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.GetData()), stream.GetSize()), "abZZZZZabZZZZZ");
}

TEST(MemoryStream, AssignOfEmptySourceClearsEveryField) {
  cMemoryStream stream = MakeCounting(10);
  cMemoryStream empty;
  stream.Assign(empty);
  EXPECT_EQ(stream.GetData(), nullptr);
  EXPECT_EQ(stream.GetCapacity(), 0u);
  EXPECT_EQ(stream.GetSize(), 0u);
  EXPECT_EQ(stream.Tell(), 0u);
}

TEST(MemoryStream, AssignReadsSourceFromStartWithExactCapacity) {
  cMemoryStream source = MakeCounting(50);
  // Leaves the source at its end; a copy that started from the current position would be empty.
  source.Seek(0, 2);
  // The cast selects the constructor for any cStream, which reads the content from the start.
  // Without it the copy constructor would run, and that one takes over the position as well.
  cMemoryStream copy(static_cast<cStream&>(source));
  EXPECT_EQ(copy.GetCapacity(), 50u);
  EXPECT_EQ(copy.GetSize(), 50u);
  EXPECT_EQ(copy.Tell(), 0u);
  EXPECT_EQ(std::memcmp(copy.GetData(), source.GetData(), 50), 0);
}

TEST(MemoryStream, CopyFromCopiesPositionAndEmptyEmpties) {
  cMemoryStream source = MakeCounting(20);
  source.Seek(7, 0);
  cMemoryStream copy(source);
  EXPECT_EQ(copy.Tell(), 7u);
  EXPECT_EQ(copy.GetSize(), 20u);
  EXPECT_EQ(std::memcmp(copy.GetData(), source.GetData(), 20), 0);
  copy.CopyFrom(cMemoryStream());
  EXPECT_EQ(copy.GetSize(), 0u);
  EXPECT_EQ(copy.GetData(), nullptr);
}

TEST(MemoryStream, ReadAllReturnsWholeContent) {
  cMemoryStream stream = MakeCounting(30);
  stream.Seek(10, 0);
  // Called at position 10, yet the result begins with byte 0 of the stream.
  auto all = stream.ReadAll();
  EXPECT_EQ(std::memcmp(all.get(), stream.GetData(), 30), 0);
}

TEST(StreamWriteFrom, MinusOneCopiesWholeSourceWhateverItsPosition) {
  cMemoryStream source = MakeCounting(100);
  source.Seek(60, 0);
  cMemoryStream target;
  target.WriteFrom(source, -1);
  EXPECT_EQ(target.GetSize(), 100u);
  EXPECT_EQ(target.Tell(), 100u);
  EXPECT_EQ(std::memcmp(target.GetData(), source.GetData(), 100), 0);

  // A count copies from the source's position, cut to what is left.
  source.Seek(90, 0);
  cMemoryStream part;
  // Asks for 50 bytes with 100 - 90 = 10 left; the target's size must be 10, not the requested 50.
  part.WriteFrom(source, 50);
  ASSERT_EQ(part.GetSize(), 10u);
  EXPECT_EQ(std::memcmp(part.GetData(), source.GetData() + 90, 10), 0);
}

TEST(StreamWriteFrom, MemoryStreamReadsStraightIntoItsBuffer) {
  cMemoryStream inner = MakeCounting(5000);
  cCountingStream source(inner);
  cMemoryStream target;
  target.Write("head", 4);
  target.WriteFrom(source, -1);
  EXPECT_EQ(source.reads, 1);
  // The address shows that the target made room behind "head" first and then let the source read
  // directly into that place, without a buffer in between.
  EXPECT_EQ(source.lastTarget, target.GetData() + 4);
  EXPECT_EQ(target.GetSize(), 5004u);
  EXPECT_EQ(std::memcmp(target.GetData() + 4, inner.GetData(), 5000), 0);
}

TEST(StreamWriteFrom, FileStreamCopiesInPiecesOfAtMostOneMebibyte) {
  cTempFolder dir;
  const std::string path = dir.File("big.bin");
  // Two and a half times 1048576, that is 2621440 bytes: two full pieces and one of 524288, hence
  // the three reads expected below.
  const uint32_t size = 5 * 1048576 / 2;
  cMemoryStream inner = MakeCounting(size);
  cCountingStream source(inner);
  // The source starts off its beginning, so the full size in the file shows that -1 rewinds it.
  source.Seek(1000, 0);
  {
    // The inner block destroys this file stream before the same path is opened again for the
    // check.
    cFileStream file(path, 0, 6, 2);
    ASSERT_TRUE(file.IsOpen());
    file.WriteFrom(source, -1);
    EXPECT_EQ(source.reads, 3);
    EXPECT_EQ(source.largest, 1048576u);
    EXPECT_EQ(file.GetSize(), size);
  }
  cFileStream check(path, 3, 2, 2);
  cMemoryStream back(check);
  ASSERT_EQ(back.GetSize(), size);
  EXPECT_EQ(std::memcmp(back.GetData(), inner.GetData(), size), 0);
}

TEST(SubStream, ReadsItsWindowThenEnds) {
  cMemoryStream parent;
  for (int i = 0; i < 200; ++i) {
    // Each byte equals its own offset, and 200 values fit in a byte without repeating, so the
    // value read tells where it came from.
    const uint8_t b = static_cast<uint8_t>(i);
    parent.Write(&b, 1);
  }
  // The writes left the parent at offset 200. The window reads from 100 all the same, so it does
  // not depend on where the parent stands.
  cSubStream window(parent, 100, 10);
  EXPECT_EQ(window.GetBaseOffset(), 100u);
  EXPECT_EQ(window.GetSize(), 10u);
  uint8_t buffer[20] = {};
  EXPECT_EQ(window.Read(buffer, 4), 4u);
  // Asks for 16 but gets the 6 bytes left in the window, although the parent has more data behind
  // it.
  EXPECT_EQ(window.Read(buffer + 4, 16), 6u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(buffer[i], 100 + i);
  EXPECT_TRUE(window.IsEof());
  EXPECT_EQ(window.Read(buffer, 1), 0u);
  // A window cannot be changed: Write reports 0 bytes and SetSize has no effect.
  EXPECT_EQ(window.Write("x", 1), 0u);
  window.SetSize(50);
  EXPECT_EQ(window.GetSize(), 10u);
  // Seeks are relative to the window and clamped to it: 10 - 3 = 7, then 50 is cut to 10, then 10
  // - 50 is raised to 0.
  EXPECT_EQ(window.Seek(-3, 2), 7u);
  EXPECT_EQ(window.Seek(50, 0), 10u);
  EXPECT_EQ(window.Seek(-50, 1), 0u);
  EXPECT_EQ(parent.GetSize(), 200u);
}
