/*
 * Compresses and uncompresses memory streams, through the shared archiver and through
 * `cZlibArchiver` directly. The archiver reports the method it chose by name, and that name has to
 * be handed back to uncompress the data; an empty name means stored as is. Expected bytes are
 * built here with zlib itself, so the archiver is not checked against its own output. The
 * remaining tests feed damaged input and the reversed byte order.
 */
#include "resources/cArchiver.h"

#include <zlib.h>

#include <cstring>

#include "ResourceTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "resources/cZlibArchiver.h"

using restest::LogCapture;

namespace {

// Rewinds after writing, so that a reader starts at the first byte and not behind the last.
cMemoryStream FromBytes(const std::string& bytes) {
  cMemoryStream s;
  s.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  s.Seek(0, cStream::soBegin);
  return s;
}

std::string Bytes(cMemoryStream& s) {
  return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetSize());
}

// A linear congruential generator in wrapping 32-bit arithmetic: the same seed gives the same
// bytes on each run. Bits 16 to 23 are used because the low bits of such a generator repeat
// quickly. Seed 7 becomes 4029102, whose first output byte is 0x3d.
std::string RandomBytes(size_t n, uint32_t seed) {
  std::string out(n, '\0');
  for (auto& c : out) {
    seed = seed * 214013 + 2531011;
    c = static_cast<char>((seed >> 16) & 0xff);
  }
  return out;
}

// The "Zlib" form: 4-byte little-endian size, then a zlib stream.
std::string ZlibForm(uint32_t storedSize, const std::string& zlibStream) {
  // The size is a separate argument so that tests can state one that does not fit the stream.
  std::string out(4, '\0');
  std::memcpy(out.data(), &storedSize, 4);
  return out + zlibStream;
}

std::string ZlibStream(const std::string& plain) {
  // `compressBound` gives the worst case; `compress` then replaces it with the real length, to
  // which the buffer is cut.
  uLongf size = compressBound(plain.size());
  std::string out(size, '\0');
  compress(reinterpret_cast<Bytef*>(out.data()), &size,
           reinterpret_cast<const Bytef*>(plain.data()), plain.size());
  out.resize(size);
  return out;
}

class ArchiverTest : public restest::ResourceTest {};

}  // namespace

TEST_F(ArchiverTest, EmptyInputInDefaultModeIsSizeZeroPlusZlibStream) {
  cMemoryStream in, out;
  std::string method;
  EXPECT_TRUE(GetArchiver()->Compress(in, out, cArchiver::kDefaultMethod, method));
  EXPECT_EQ(method, "Zlib");
  ASSERT_GT(out.GetSize(), 4u);
  EXPECT_EQ(Bytes(out), ZlibForm(0, ZlibStream("")));
}

TEST_F(ArchiverTest, ModesChooseMethodAndRoundTrip) {
  const std::string text(5000, 'x');
  const std::string noise = RandomBytes(4000, 7);
  struct Row {
    int mode;
    std::string input, method;
  } rows[] = {
      {cArchiver::kDefaultMethod, text, "Zlib"},
      {cArchiver::kSmallest, text, "Zlib"},
      {cArchiver::kSmallest, noise, ""},  // no method beats storing
      {cArchiver::kStored, text, ""},
      {7, text, ""},  // unknown modes store
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    cMemoryStream in = FromBytes(row.input), packed, plain;
    in.Seek(100, cStream::soBegin);  // compression reads from the start anyway
    // A stored result must overwrite this with an empty name, or the later `Uncompress` would look
    // for a method called "stale".
    std::string method = "stale";
    GetArchiver()->Compress(in, packed, row.mode, method);
    EXPECT_EQ(method, row.method);
    if (row.method.empty()) {
      EXPECT_EQ(Bytes(packed), row.input);
    }
    // No rewind in between: the round trip must work from wherever `Compress` left the stream.
    ASSERT_TRUE(GetArchiver()->Uncompress(packed, plain, method));
    EXPECT_EQ(Bytes(plain), row.input);
  }
}

TEST_F(ArchiverTest, MethodNamesAndUnknownMethod) {
  std::vector<std::string> names;
  GetArchiver()->GetMethodNames(names);
  // Storing counts as a method with an empty name and comes first.
  EXPECT_EQ(names, (std::vector<std::string>{"", "Zlib"}));
  EXPECT_EQ(GetArchiver()->GetDefaultMethod(), "Zlib");

  cMemoryStream in = FromBytes("abc"), out;
  EXPECT_FALSE(GetArchiver()->Uncompress(in, out, "Nope"));
  EXPECT_EQ(LogCapture::Count("archiver method not found "), 1);
}

TEST_F(ArchiverTest, ZlibRefusesDamagedOrImplausibleData) {
  // The true size is 300, so the rows with 301 and 299 miss it by one in each direction: the size
  // field must match exactly.
  const std::string good = ZlibStream(std::string(300, 'q'));
  struct Row {
    const char* what;
    std::string input;
  } rows[] = {
      {"size far above the ratio", ZlibForm(0x7fffffffu, good)},
      {"stored size larger than produced", ZlibForm(301, good)},
      {"stored size smaller than produced", ZlibForm(299, good)},
      {"garbage stream", ZlibForm(300, RandomBytes(40, 3))},
      {"truncated stream", ZlibForm(300, good.substr(0, good.size() / 2))},
      {"shorter than the size field", std::string("\x01\x02", 2)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    LogCapture::Clear();
    cMemoryStream in = FromBytes(row.input), out;
    // Earlier content shows that a failure empties the output and does not just leave it alone.
    out.Write("old", 3);
    cZlibArchiver zlib;
    EXPECT_FALSE(zlib.Uncompress(in, out));
    EXPECT_EQ(out.GetSize(), 0u);
    EXPECT_EQ(LogCapture::Count("zlib uncompression failed"), 1);
  }
  cMemoryStream empty, out;
  EXPECT_FALSE(cZlibArchiver().Uncompress(empty, out));
  // The limit is 1032 times the compressed size, the best ratio deflate can reach, plus 64. For 10
  // bytes that is 10384, accepted here, while 10385 is refused.
  EXPECT_TRUE(cZlibArchiver::SizeIsPlausible(1032 * 10 + 64, 10));
  EXPECT_FALSE(cZlibArchiver::SizeIsPlausible(1032 * 10 + 65, 10));
}

TEST_F(ArchiverTest, BigEndianSwitchReversesTheSizeField) {
  BigEndianSwitch = true;
  cMemoryStream in = FromBytes("hello"), out;
  ASSERT_TRUE(cZlibArchiver().Compress(in, out));
  // Size 5 with its highest byte first. The fixture's teardown resets the switch.
  EXPECT_EQ(Bytes(out).substr(0, 4), std::string("\0\0\0\x05", 4));
}
