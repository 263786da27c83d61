// cFileStream, cFile and the platform file under them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "StreamTestSupport.h"
#include "foundation/cFileStream.h"

namespace {

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

TEST(FileStream, OpeningModes) {
  struct Row {
    int mode;
    bool exists;
    bool opens;
    uint32_t size;  // size right after opening
  };
  const Row rows[] = {
      {0, true, true, 0},    // truncates
      {0, false, true, 0},   // creates
      {1, true, false, 0},   // create-new fails on an existing file
      {1, false, true, 0},
      {2, true, true, 5},    // keeps
      {2, false, true, 0},   // creates
      {3, true, true, 5},
      {3, false, false, 0},  // open-existing fails on a missing file
      {7, false, false, 0},  // any other value opens an existing file
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "mode " << row.mode << " exists " << row.exists);
    cTempFolder dir;
    const std::string path = dir.File("f.bin");
    if (row.exists) WriteFile(path, "hello");
    cLogCapture log;
    cFileStream stream(path, row.mode, 6, 2);
    EXPECT_EQ(stream.IsOpen(), row.opens);
    EXPECT_EQ(stream.GetSize(), row.size);
    EXPECT_EQ(log.Lines().size(), row.opens ? 0u : 1u);
    EXPECT_EQ(std::filesystem::exists(path), row.exists || row.opens);
  }
}

TEST(FileStream, MissingFileBehavesEmptyAndLogsOnce) {
  cTempFolder dir;
  const std::string path = dir.File("missing.bin");
  cLogCapture log;
  cFileStream stream(path, 3, 2, 2);
  char buffer[4];
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.GetSize(), 0u);
  EXPECT_TRUE(stream.IsEof());
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.Write("ab", 2), 0u);
  EXPECT_EQ(stream.Seek(3, 0), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  char expected[512];
  std::snprintf(expected, sizeof expected, "Could not open file: %s error: %x", path.c_str(), ENOENT);
  EXPECT_EQ(log.Lines()[0], expected);
}

TEST(FileStream, ReadPastEndSetsEofAndSeekClearsIt) {
  cTempFolder dir;
  const std::string path = dir.File("data.bin");
  WriteFile(path, "0123456789");
  cFileStream stream(path, 3, 2, 2);
  char buffer[16] = {};
  EXPECT_FALSE(stream.IsEof());
  EXPECT_EQ(stream.Read(buffer, 16), 10u);
  EXPECT_FALSE(stream.IsEof());  // the short read still returned bytes
  EXPECT_EQ(stream.Read(buffer, 1), 0u);
  EXPECT_TRUE(stream.IsEof());
  EXPECT_EQ(stream.Seek(-4, 2), 6u);
  EXPECT_FALSE(stream.IsEof());
  EXPECT_EQ(stream.Read(buffer, 2), 2u);
  EXPECT_EQ(std::string(buffer, 2), "67");
  EXPECT_EQ(stream.Seek(1, 1), 9u);
}

TEST(FileStream, WriteSetSizeAndSharedFile) {
  cTempFolder dir;
  const std::string path = dir.File("out.bin");
  {
    cFileStream stream(path, 0, 6, 2);
    EXPECT_EQ(stream.Write("abcdef", 6), 6u);
    stream.SetSize(3);  // cuts, and the pointer stays at 3
    EXPECT_EQ(stream.Seek(0, 1), 3u);
    stream.Write("XY", 2);
    stream.SetSize(8);  // extends with zeros
    EXPECT_EQ(stream.GetSize(), 8u);

    // Copies of the file share one handle and one file pointer.
    cFileStream shared(stream.GetFile());
    shared.Seek(0, 0);
    EXPECT_EQ(stream.Seek(0, 1), 0u);
  }
  EXPECT_EQ(ReadFile(path), std::string("abcXY\0\0\0", 8));
}

TEST(FileStream, BackslashesAreFolderSeparators) {
  cTempFolder dir;
  std::filesystem::create_directories(dir.File("sub"));
  WriteFile(dir.File("sub/a.txt"), "xyz");
  cFileStream stream(dir.Path() + "\\sub\\a.txt", 3, 2, 2);
  EXPECT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.GetSize(), 3u);
}

TEST(FileStream, ReadErrorIsLoggedAndGivesNothing) {
  cTempFolder dir;
  // A folder opens for reading on POSIX, but reading it fails with EISDIR.
  cFileStream stream(dir.Path(), 3, 2, 2);
  ASSERT_TRUE(stream.IsOpen());
  cLogCapture log;
  char buffer[8];
  EXPECT_EQ(stream.Read(buffer, 8), 0u);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(StartsWith(log.Lines()[0], "file read failed with critical error: " + std::to_string(EISDIR)));
}

// An earlier failure must not be reported again by a read of nothing.
TEST(FileStream, ZeroByteReadAfterAFailedWriteSetsEofAndLogsNothing) {
  cTempFolder dir;
  const std::string path = dir.File("read_only.bin");
  WriteFile(path, "0123");
  cFileStream stream(path, 3, 2, 2);  // read access only
  ASSERT_TRUE(stream.IsOpen());
  EXPECT_EQ(stream.Write("x", 1), 0u);
  cLogCapture log;
  char buffer[1];
  EXPECT_EQ(stream.Read(buffer, 0), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
  EXPECT_TRUE(stream.IsEof());
}
