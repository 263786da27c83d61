/*
 * Tests the text table that maps chapter, section and phrase names to UTF-16 text, and the
 * resource that stores such a table as XML or in binary. The manager tests mount copies of the
 * fixture documents, load one by name with a list of groups and compare lookups by path as UTF-8.
 * The resource tests read a table from its XML layout, pack it, mount the pack and expect the same
 * table back; fixed byte arrays pin the binary layout in both byte orders. BigEndianSwitch is
 * global, so the tests that turn it on turn it off again before they read or compare anything.
 */
#include <filesystem>

#include "ResourceTestSupport.h"
#include "foundation/TextEncoding.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "resources/cResourceFile.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceText.h"
#include "resources/cTextManager.h"
#include "resources/cXmlResourceCache.h"

namespace {

namespace fs = std::filesystem;
using restest::ReadFile;
using restest::WriteFile;

const fs::path kTexts = fs::path(MV_FIXTURES_DIR) / "texts";

std::string U8(const std::u16string& text) { return WideToString(text); }

class TextManagerTest : public restest::ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // copy_file without options throws when the target exists, so these names must not be in the
    // working directory yet.
    fs::create_directories("data");
    fs::copy_file(kTexts / "texts.xml", "data/texts.xml");
    fs::copy_file(kTexts / "nogroup.xml", "data/nogroup.xml");
    fs::copy_file(kTexts / "text_resource.resource", "data/text_resource.resource");
    GetResourceManager()->AddFile("data");
  }
  // The document is referenced only during the call; the lookups that follow work on what the
  // manager took from it.
  bool LoadTexts(const std::string& groups, const char* name = "texts") {
    cXmlResourceRef xml(name);
    return GetTextManager()->Load(xml, groups);
  }
  std::string Text(const std::string& path) { return U8(GetTextManager()->GetText(path)); }
};

TEST_F(TextManagerTest, PathsSplitIntoChapterSectionAndPhrase) {
  ASSERT_TRUE(LoadTexts("pc"));
  // Shorter paths fall back to default names: "title/caption" names no chapter and "caption" no
  // section either. The last three rows are lookups that find nothing and give an empty text.
  const struct {
    const char* path;
    const char* text;
  } cases[] = {
      {"intro/title/caption", "Welcome"},
      {"title/caption", "Default chapter"},
      {"caption", "Default section"},
      {"a/b/c/d", "slash chapter"},
      {"a\\b/c", "backslash path"},
      {"intro/title/", "empty name"},
      {"intro/title/def", "no name"},
      {"intro/title/notext", "def"},
      {"default/unnamed/p", "default by absence"},
      {"intro/title/deep", "deep phrase"},
      {"second/s/p", "from the second texts element"},
      {"intro/title/lines", "one\ntwo"},
      {"intro/title/crlf", "one\ntwo"},
      {"never/s/p", ""},
      {"intro/nosuch/caption", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(c.path), c.text) << c.path;
  // A failed lookup adds nothing and gives the one shared empty text.
  EXPECT_EQ(&GetTextManager()->GetText("nosuch/x/y"), &cTextManager::EmptyText());
  EXPECT_EQ(GetTextManager()->GetTable().count("nosuch"), 0u);
}

// Only "pc" is asked for: its text wins for "shared", the caption is still found, and the phrase
// of the unlisted group "extra" stays empty.
TEST_F(TextManagerTest, PlatformGroupsOverrideCommon) {
  ASSERT_TRUE(LoadTexts("pc"));
  EXPECT_EQ(Text("intro/title/shared"), "pc text");
  EXPECT_EQ(Text("intro/title/caption"), "Welcome");
  EXPECT_EQ(Text("intro/title/pconly"), "only pc");
  EXPECT_EQ(Text("intro/title/extra"), "");
}

TEST_F(TextManagerTest, GroupListSeparatorsLoadTheSameGroups) {
  cTextTable first;
  for (const char* groups : {"pc,extra", "pc extra", "pc, extra", " ,pc,, extra ,"}) {
    // Destroying the singletons drops the table of the previous round, which would otherwise hide
    // a group that this spelling failed to load. The mount goes with them, so "data" is added
    // again.
    SingletoneBase::DestroyAll();
    GetResourceManager()->AddFile("data");
    ASSERT_TRUE(LoadTexts(groups)) << groups;
    EXPECT_EQ(Text("intro/title/extra"), "extra text") << groups;
    EXPECT_EQ(Text("intro/title/shared"), "pc text") << groups;
    // The table from "pc,extra" becomes the reference that the other spellings must equal,
    // including the one with empty items and stray commas.
    if (first.empty()) first = GetTextManager()->GetTable();
    EXPECT_EQ(GetTextManager()->GetTable(), first) << groups;
  }
}

// Without group names the elements at group level are taken as chapters themselves, so "intro",
// which sits inside a group, is no longer found as a chapter.
TEST_F(TextManagerTest, EmptyGroupListMakesGroupsChapters) {
  ASSERT_TRUE(LoadTexts(""));
  EXPECT_EQ(Text("chapter_when_no_groups/s/p"), "group as chapter");
  EXPECT_EQ(Text("intro/title/caption"), "");
}

// Loading merges by name, so a repeated load must neither add entries nor change texts.
TEST_F(TextManagerTest, TwoLoadsEqualOne) {
  ASSERT_TRUE(LoadTexts("pc"));
  cTextTable once = GetTextManager()->GetTable();
  ASSERT_TRUE(LoadTexts("pc"));
  EXPECT_EQ(GetTextManager()->GetTable(), once);
}

// Two different failures, a document without the expected top group and a name that no resource
// has; neither may leave entries behind.
TEST_F(TextManagerTest, MissingDocumentOrTopGroupFails) {
  EXPECT_FALSE(LoadTexts("pc", "nogroup"));
  EXPECT_FALSE(LoadTexts("pc", "nosuchresource"));
  EXPECT_TRUE(GetTextManager()->GetTable().empty());
}

class TextResourceTest : public TextManagerTest {
 protected:
  // The file must not be null. The first resource of that name decides, and one of another type
  // gives null. No reference is added for the caller, who has to call AddRef before reading the
  // table.
  cTextResource* Find(cResourceFile* file, const std::string& name) {
    for (cResource* r : file->GetResources())
      if (r->GetName() == name) return dynamic_cast<cTextResource*>(r);
    return nullptr;
  }
};

TEST_F(TextResourceTest, XmlLayoutFillsTheTable) {
  GetTextManager();  // registers the type
  fs::create_directories("texts2");
  fs::copy_file(kTexts / "text_resource.resource", "texts2/t.resource");
  GetResourceManager()->AddFile("texts2");
  // SetUp has already mounted "data" with a copy of the same description, so the resource is
  // looked up in its own file and not by name across all mounts.
  cTextResource* resource = Find(GetResourceManager()->GetFile("texts2"), "menu_texts");
  ASSERT_NE(resource, nullptr);
  // The first reference fills the table; the last Release empties it, while the object itself
  // stays and can still be asked.
  resource->AddRef();
  const cTextTable& table = resource->GetTable();
  EXPECT_EQ(U8(table.at("menu").at("main").at("play")), "Play\nnow");
  EXPECT_EQ(U8(table.at("menu").at("main").at("noText")), "def");
  EXPECT_EQ(U8(table.at("menu").at("default").at("def")), "in default section");
  EXPECT_EQ(table.at("default").at("s").at("p"), u"caf\u00e9");
  resource->Release();
  EXPECT_TRUE(resource->GetTable().empty());
}

TEST_F(TextResourceTest, SurvivesAPackAndACutBinaryLeavesItEmpty) {
  GetTextManager();
  fs::create_directories("src");
  fs::copy_file(kTexts / "text_resource.resource", "src/t.resource");
  GetResourceManager()->AddFile("src");
  cTextResource* original = Find(GetResourceManager()->GetFile("src"), "menu_texts");
  ASSERT_NE(original, nullptr);
  original->AddRef();
  // A copy, not a reference: the Release below empties the resource's own table.
  cTextTable expected = original->GetTable();
  original->Release();
  {
    // The inner scope closes the stream, so the pack is complete on disk before it is mounted.
    cFileStream out("pack.dat", 0, 6, 2);
    GetResourceManager()->SavePack("src", out, 0);
  }
  GetResourceManager()->AddFile("pack.dat");
  cTextResource* packed = Find(GetResourceManager()->GetFile("pack.dat"), "menu_texts");
  ASSERT_NE(packed, nullptr);
  packed->AddRef();
  EXPECT_EQ(packed->GetTable(), expected);
  packed->Release();

  cMemoryStream binary;
  cTextResource::WriteTable(binary, expected);
  // The cuts leave no data, part of the chapter count, the count with no chapter after it, a break
  // further in, and all but the last byte.
  for (uint32_t cut : {0u, 3u, 4u, 20u, binary.GetSize() - 1}) {
    cMemoryStream part;
    part.Write(binary.GetData(), cut);
    part.Seek(0, 0);
    // Starts filled, so the emptiness check proves that a failed read clears what was there.
    cTextTable table = expected;
    EXPECT_FALSE(cTextResource::ReadTable(part, table)) << cut;
    EXPECT_TRUE(table.empty()) << cut;
  }
  // A count far beyond the data is refused before anything is allocated.
  cMemoryStream huge;
  // Read as little-endian the count is 0x7fffffff, over two billion chapters, with only four bytes
  // following.
  const uint8_t bytes[] = {0xff, 0xff, 0xff, 0x7f, 0, 0, 0, 0};
  huge.Write(bytes, sizeof bytes);
  huge.Seek(0, 0);
  cTextTable table;
  EXPECT_FALSE(cTextResource::ReadTable(huge, table));
}

// One chapter "c", one section "s", one phrase "p" holding "\u00e9": counts and
// lengths follow the byte-order switch, UTF-16 units never do.
const unsigned char kGoldenTable[] = {
    1, 0, 0, 0,                // chapters
    1, 0, 0, 0, 'c', 1, 0, 0, 0,  // "c", sections
    1, 0, 0, 0, 's', 1, 0, 0, 0,  // "s", phrases
    1, 0, 0, 0, 'p', 1, 0, 0, 0,  // "p", text length
    0xE9, 0};
// Both forms take 33 bytes: 4 for the chapter count, 9 for each of the three names with the number
// after it, and 2 for the text. The text length counts UTF-16 units, so it is 1 for these two
// bytes.
const unsigned char kGoldenTableBigEndian[] = {
    0, 0, 0, 1,                   //
    0, 0, 0, 1, 'c', 0, 0, 0, 1,  //
    0, 0, 0, 1, 's', 0, 0, 0, 1,  //
    0, 0, 0, 1, 'p', 0, 0, 0, 1,  //
    0xE9, 0};

// Takes the array by reference so that its size is known; a string built from the bare pointer
// would end at the first zero byte.
template <size_t N>
std::string Bytes(const unsigned char (&bytes)[N]) {
  return std::string(reinterpret_cast<const char*>(bytes), N);
}

// The same table as XML: the UTF-8 bytes C3 A9 are U+00E9, stored in the binary form as the unit
// E9 00.
const char kGoldenDescription[] =
    "<resources><resource name=\"t\" type=\"text_resource\"><chapter name=\"c\"><section name=\"s\">"
    "<phrase name=\"p\" text=\"\xC3\xA9\"/></section></chapter></resource></resources>";

TEST_F(TextResourceTest, GoldenBinaryForm) {
  const cTextTable table{{"c", {{"s", {{"p", u"\u00e9"}}}}}};
  for (bool bigEndian : {false, true}) {
    BigEndianSwitch = bigEndian;
    cMemoryStream out;
    cTextResource::WriteTable(out, table);
    // Reset before the comparison, so the switch covers the write alone and the read further down
    // runs in the default order.
    BigEndianSwitch = false;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize()),
              bigEndian ? Bytes(kGoldenTableBigEndian) : Bytes(kGoldenTable));
  }
  cMemoryStream in;
  in.Write(kGoldenTable, sizeof kGoldenTable);
  in.Seek(0, 0);
  cTextTable read;
  ASSERT_TRUE(cTextResource::ReadTable(in, read));
  EXPECT_EQ(read, table);
}

// A table entry of a mounted pack is packed again without being loaded: it
// must still follow the byte-order switch.
TEST_F(TextResourceTest, RepackingAPackEntryFollowsTheByteOrderSwitch) {
  GetTextManager();
  WriteFile("g/t.resource", kGoldenDescription);
  GetResourceManager()->AddFile("g");
  {
    cFileStream out("first.dat", 0, 6, 2);
    GetResourceManager()->SavePack("g", out, 0);
  }
  GetResourceManager()->AddFile("first.dat");
  // Turned on only after the first pack is written and mounted, so that pack is read in the order
  // it was written in.
  BigEndianSwitch = true;
  {
    cFileStream out("second.dat", 0, 6, 2);
    GetResourceManager()->SavePack("first.dat", out, 2);
  }
  BigEndianSwitch = false;
  const std::string second = ReadFile("second.dat");
  // Searches the raw bytes of the pack. Finding the big-endian form and no little-endian one shows
  // that the entry was converted, not copied as it was.
  EXPECT_NE(second.find(Bytes(kGoldenTableBigEndian)), std::string::npos);
  EXPECT_EQ(second.find(Bytes(kGoldenTable)), std::string::npos);
}

}  // namespace
