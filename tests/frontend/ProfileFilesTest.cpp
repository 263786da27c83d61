// The checksummed frame and the profile file names.
#include "frontend/ProfileFiles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ProfileTestSupport.h"
#include "shell/cBuildInfo.h"

namespace proftest {
namespace {

// Records every capacity asked for, to show what a frame makes the reader
// allocate.
class cReserveRecordingStream : public cMemoryStream {
 public:
  void Reserve(uint32_t capacity) override {
    largest = std::max(largest, capacity);
    cMemoryStream::Reserve(capacity);
  }
  uint32_t largest = 0;
};

cMemoryStream FrameTestStreamOf(const Bytes& bytes) {
  cMemoryStream stream;
  if (!bytes.empty()) stream.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  stream.Seek(0, cStream::soBegin);
  return stream;
}

}  // namespace

TEST(ProfileFrameTest, WritesSizeZlibChecksumAndPayload) {
  const Bytes payload = {0x6A, 0, 0, 0, 'a', 'b', 0xFF};
  cMemoryStream in = FrameTestStreamOf(payload), out;
  WriteChecksummedBlock(in, out);
  EXPECT_EQ(Bytes(out.GetData(), out.GetData() + out.GetSize()), Framed(payload));
  cMemoryStream empty, emptyOut;
  WriteChecksummedBlock(empty, emptyOut);
  EXPECT_EQ(Bytes(emptyOut.GetData(), emptyOut.GetData() + emptyOut.GetSize()), Cat({U32(0), U32(1)}));
}

// Damaged frames are refused without allocating for the stored size; the
// last row runs once more in a child under an allocation limit of 16 MiB.
TEST(ProfileFrameTest, ValidAndDamagedFrames) {
  const Bytes payload = {1, 2, 3, 4, 5};
  const Bytes good = Framed(payload);
  Bytes flipped = good;
  flipped[10] ^= 0x01;
  Bytes trailing = good;
  trailing.insert(trailing.end(), {9, 9, 9});
  Bytes huge = Cat({U32(0xFFFFFFFF), U32(1), Bytes(12, 0)});
  struct Row {
    const char* what;
    Bytes bytes;
    bool valid;
  };
  const Row rows[] = {
      {"size 0, checksum 1", Cat({U32(0), U32(1)}), true},
      {"7 bytes", Bytes{0, 0, 0, 0, 1, 0, 0}, false},
      {"size above the bytes present", Cat({U32(6), U32(ZlibAdler(payload)), payload}), false},
      {"one flipped payload byte", flipped, false},
      {"trailing bytes", trailing, true},
      {"size 0xFFFFFFFF in 20 bytes", huge, false},
      {"good", good, true},
  };
  for (const Row& row : rows) {
    cMemoryStream in = FrameTestStreamOf(row.bytes);
    cReserveRecordingStream out;
    EXPECT_EQ(ReadChecksummedBlock(in, out), row.valid) << row.what;
    EXPECT_LE(out.largest, row.bytes.size()) << row.what;
    if (row.valid) EXPECT_EQ(out.Tell(), 0u) << row.what;
  }
  cMemoryStream in = FrameTestStreamOf(trailing), out;
  ASSERT_TRUE(ReadChecksummedBlock(in, out));
  EXPECT_EQ(Bytes(out.GetData(), out.GetData() + out.GetSize()), payload);

  if (std::getenv("MV_FRAME_SMALL_HEAP")) return;
  pid_t child = fork();
  if (child == 0) {
    setenv("MV_FRAME_SMALL_HEAP", "1", 1);
    setenv("ASAN_OPTIONS", "max_allocation_size_mb=16:allocator_may_return_null=0", 1);
    execl("/proc/self/exe", "frontend_tests", "--gtest_filter=ProfileFrameTest.ValidAndDamagedFrames", nullptr);
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ProfileFileNameTest, BytesOfTheUtf8NameAsSignedNumbers) {
  const std::pair<std::u16string, std::string> rows[] = {
      {u"Anna", "6511011097.profile"},
      {u"\u00e9", "-61-87.profile"},
      {u"\u20ac", "-30-126-84.profile"},
      {u"Player", "8010897121101114.profile"},
      {u"s1", "11549.profile"},
  };
  for (const auto& [name, file] : rows) EXPECT_EQ(MakeProfileFileName(name, true), file);
  EXPECT_EQ(MakeProfileFileName(u"Anna", false), "6511011097");
}

// The name back from its file name: only what the encoder writes for a name
// the name prompt takes is read back.
TEST(ProfileFileNameTest, DecodesOnlyFileNamesOfPromptableNames) {
  for (const std::u16string name : {u"Anna", u"\u00e9", u"\u20ac", u"Ann Lee", u"s1", u"~}", u"\u00e9t\u00e9 \u20ac",
                                     u"\U0001F600"}) {
    std::u16string decoded;
    EXPECT_TRUE(DecodeProfileFileName(MakeProfileFileName(name, false), decoded)) << WideToString(name);
    EXPECT_EQ(decoded, name);
  }
  const char* refused[] = {
      "",             // no name
      "6-5",          // a control byte
      "32",           // a blank alone
      "3265",         // a leading blank
      "6532",         // a trailing blank
      "65127",        // DEL
      "065",          // a leading zero
      "65x",          // not a number
      "-61",          // a cut UTF-8 form
      "-6165",        // a lead byte without its continuation
      "-87",          // a continuation alone
      "-1-1",         // bytes the encoder never writes
      "128",          // above a byte
      "6511011097.profile",
  };
  for (const char* file : refused) {
    std::u16string decoded;
    EXPECT_FALSE(DecodeProfileFileName(file, decoded)) << file;
  }
}

// Taken once: neither the configuration nor the working folder moves them later.
TEST(ProfilePathTest, ProfilePathsUseTheEngineAndSlotFoldersTakenOnce) {
  cGameBench bench;
  ASSERT_NE(bench.StartManager(), nullptr);
  const std::string engine = bench.ProfileFolder(), slots = bench.PlayerFolder() + "/SaveSlots/";
  EXPECT_EQ(engine, GetUserFolder(GetProductId()) + "/");
  EXPECT_EQ(GetProfilePath(u"Anna", false), engine + "6511011097.profile");
  EXPECT_EQ(GetProfilePath(u"s1", true), slots + "11549.profile");
  GetApplicationConfig()->SetString("engine_directory", "/elsewhere");
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(engine);
  EXPECT_EQ(GetProfilePath(u"Anna", false), engine + "6511011097.profile");
  EXPECT_EQ(GetProfilePath(u"s1", true), slots + "11549.profile");
  std::filesystem::current_path(working);
}

}  // namespace proftest
