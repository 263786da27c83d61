/*
 * Runs the pack builder on command lines inside a scratch folder and checks the pack files that it
 * writes. The fixture fills the source folders and mounts them first, as the builder works on what
 * is mounted. Results are then judged in two ways: the new pack is mounted and its resources are
 * compared through `Listing`, or its raw header is read by `IsStored`. A false return from
 * `RunPackTool` means that it packed, a true one that the game goes on.
 */
#include "resources/PackTool.h"

#include <cstring>

#include "ResourceTestSupport.h"
#include "foundation/cMemoryStream.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"

using restest::LogCapture;
using restest::ReadFile;
using restest::WriteFile;

namespace {

namespace fs = std::filesystem;

// Gives one "type:name:bytes" string per resource, in mount order, so two mounts can be compared
// whole. A path that is not mounted gives an empty list.
std::vector<std::string> Listing(const std::string& mount) {
  std::vector<std::string> out;
  cResourceFile* file = GetResourceManager()->GetFile(mount);
  if (!file) return out;
  for (cResource* r : file->GetResources()) {
    cMemoryStream data;
    // The reference keeps the resource loaded while its data is written out.
    r->AddRef();
    r->WriteData(data);
    r->Release();
    out.push_back(std::string(r->TypeName()) + ":" + r->GetName() + ":" +
                  std::string(reinterpret_cast<char*>(data.GetData()), data.GetSize()));
  }
  return out;
}

// Copies in host byte order, so the expected values hold on a little-endian machine. The caller
// must make sure that four bytes exist at the position.
uint32_t PackedU32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// True when a pack names no method for its directory or any entry.
bool IsStored(const std::string& pack) {
  // A non-zero length at 4 means that a method name follows, which would also move the fields
  // behind it. With no name, D is at 8, the directory starts at 12 and the entry count sits at 12
  // + D. For D = 37 the count is at 49, the first entry at 53 and its method index, the last of
  // five fields, at 69.
  if (pack.size() < 16 || PackedU32At(pack, 4) != 0) return false;
  const uint32_t d = PackedU32At(pack, 8), n = PackedU32At(pack, 12 + d);
  for (uint32_t i = 0; i < n; ++i)
    if (PackedU32At(pack, 16 + d + 20 * i + 16) != 0) return false;
  return true;
}

class PackToolTest : public restest::ResourceTest {
 protected:
  void SetUp() override {
    // Must come first: it enters the scratch folder to which the relative paths below refer.
    ResourceTest::SetUp();
    WriteFile("data/scenes/menu.xml", "<scene><object name=\"logo\"/></scene>");
    WriteFile("data/blob.bin", std::string(2000, 'b'));
    WriteFile("data/more.bin", std::string(80, 'm'));
    WriteFile("SaveSlots/slot.xml", "<slot/>");
    WriteFile("localization.de/text.xml", "<text lang=\"de\"/>");
    WriteFile("dataAudio1/music.ogg", std::string(1500, 'o'));
    WriteFile("dataWallpapers.de/wall.jpg", std::string(1200, 'w'));
    // What the game mounts before it calls the builder.
    for (const char* mount : {"data", "data1", "localization", "SaveSlots", "splash", "wallpapers"})
      GetResourceManager()->AddFile(mount);
  }
};

}  // namespace

TEST_F(PackToolTest, PackWritesTheStandardSet) {
  const std::vector<std::string> before = Listing("data");
  EXPECT_FALSE(RunPackTool("-pack -o out", "../data", ""));
  for (const char* pack : {"data", "SaveSlots", "localization.de", "dataAudio1", "dataWallpapers.de"})
    EXPECT_TRUE(fs::is_regular_file(fs::path("out") / pack)) << pack;
  EXPECT_FALSE(IsStored(ReadFile("out/data")));
  // 1500 equal bytes would shrink well, so being stored here comes from the folder and not from
  // the content.
  EXPECT_TRUE(IsStored(ReadFile("out/dataAudio1")));
  EXPECT_TRUE(IsStored(ReadFile("out/dataWallpapers.de")));

  GetResourceManager()->AddFile("out/data");
  EXPECT_EQ(Listing("out/data"), before);
  GetResourceManager()->AddFile("out/localization.de");
  // The XML entry is kept in binary form: name "text", empty value, one attribute "lang" = "de",
  // no children. That makes 34 bytes, and the explicit length is needed because of the zeros
  // inside the literal.
  EXPECT_EQ(Listing("out/localization.de"),
            (std::vector<std::string>{"xml:text:" + std::string("\4\0\0\0text\0\0\0\0\1\0\0\0\4\0\0\0lang\2\0\0\0de\0\0\0\0", 34)}));
  EXPECT_EQ(LogCapture::Errors(), 0) << LogCapture::All();
}

TEST_F(PackToolTest, SelectedFoldersArePackedUnderTheirOwnNames) {
  EXPECT_FALSE(RunPackTool("-pack -f data* -o out2", "../data", ""));
  std::vector<std::string> written;
  for (auto& e : fs::directory_iterator("out2")) written.push_back(e.path().filename());
  // Directory iteration has no fixed order.
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"data", "dataAudio1", "dataWallpapers.de"}));
  GetResourceManager()->AddFile("out2/dataAudio1");
  EXPECT_EQ(Listing("out2/dataAudio1"), (std::vector<std::string>{"data:music:" + std::string(1500, 'o')}));
}

TEST_F(PackToolTest, MultipackReplacesOldVolumes) {
  // Both names start with "data" and must go, although this run writes neither; "keep" does not
  // match and stays.
  WriteFile("out/data7", "old volume");
  WriteFile("out/dataOld", "old");
  WriteFile("out/keep", "k");
  EXPECT_FALSE(RunPackTool("-multipack 100 -o out", "../data", ""));
  EXPECT_FALSE(fs::exists("out/data7"));
  EXPECT_FALSE(fs::exists("out/dataOld"));
  EXPECT_TRUE(fs::exists("out/keep"));
  // blob (2000) alone, then more (80), then menu.xml.
  EXPECT_TRUE(fs::exists("out/data"));
  // more.bin's 80 bytes leave no room under 100 for menu.xml, which is 36 bytes even as text,
  // hence three volumes.
  EXPECT_TRUE(fs::exists("out/data1"));
  EXPECT_TRUE(fs::exists("out/data2"));
  EXPECT_FALSE(fs::exists("out/data3"));
}

TEST_F(PackToolTest, ReorderWritesBigEndianCounts) {
  EXPECT_FALSE(RunPackTool("-pack -reorder -o out", "../data", ""));
  const std::string pack = ReadFile("out/data");
  EXPECT_EQ(pack.substr(0, 12), std::string("RDFZ\0\0\0\4Zlib", 12));
  // The switch is global. The fixture clears it too, but not until the manager has been destroyed.
  BigEndianSwitch = false;
}

TEST_F(PackToolTest, SwitchesThatDoNotPack) {
  struct Row {
    const char* line;
    // Expected return value: true when nothing was packed and the game should start.
    bool game;
  } rows[] = {
      {"-multipack 0", true},
      {"-multipack abc", true},
      {"", true},
      {nullptr, true},
      {"-loc de", true},
      {"-o", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.line ? row.line : "null");
    EXPECT_EQ(RunPackTool(row.line, "out_default", ""), row.game);
  }
  // Mounted by the "-loc de" row.
  EXPECT_NE(GetResourceManager()->GetFile("localization.de"), nullptr);
  EXPECT_FALSE(fs::exists("out_default"));
  // "-pack" inside a longer word still packs.
  EXPECT_FALSE(RunPackTool("x-packer -o out3 -no_compress", "out_default", ""));
  EXPECT_TRUE(IsStored(ReadFile("out3/data")));
}
