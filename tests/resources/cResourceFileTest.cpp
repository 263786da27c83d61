/*
 * Saves mounted folders as pack files, mounts these again and compares the resources with the
 * source. A pack holds the magic "RDFZ", the name of the directory's method, the directory length
 * D, the directory with its method, type and name tables, the entry count N, N entries of 20 bytes
 * and then the data. Several tests read or overwrite single fields at offsets worked out from that
 * layout. Others cover splitting into volumes, damaged packs and two threads reading from one
 * pack.
 */
#include "resources/cResourceFile.h"

#include <cstring>
#include <thread>

#include "ResourceTestSupport.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "resources/cResourceData.h"
#include "resources/cResourceManager.h"
#include "resources/cResourceXml.h"
#include "resources/cXmlResourceCache.h"

using restest::LogCapture;
using restest::ReadFile;
using restest::WriteFile;

namespace {

// The defaulted comparison covers all three fields, so whole lists of items can be compared with
// `EXPECT_EQ`.
struct Item {
  std::string type, name, bytes;
  bool operator==(const Item&) const = default;
};

std::string DataOf(cResource* r) {
  cMemoryStream out;
  // `WriteData` runs under a reference, which keeps the resource loaded until its bytes are
  // copied.
  r->AddRef();
  r->WriteData(out);
  r->Release();
  return std::string(reinterpret_cast<const char*>(out.GetData()), out.GetSize());
}

// Keeps the order of the mount. An unmounted path gives an empty list, so a test that compares two
// results should also check that there is something in them.
std::vector<Item> Contents(const std::string& mount) {
  std::vector<Item> items;
  cResourceFile* file = GetResourceManager()->GetFile(mount);
  if (!file) return items;
  for (cResource* r : file->GetResources()) items.push_back({r->TypeName(), r->GetName(), DataOf(r)});
  return items;
}

void SavePack(const std::string& mount, const std::string& path, int mode) {
  // The stream is local and ends with this function, so the callers can read or mount the file
  // right afterwards.
  cFileStream out(path, 0, 6, 2);
  GetResourceManager()->SavePack(mount, out, mode);
}

// Reads in host byte order without a range check: `at` + 4 must not exceed the size.
uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Overwrites four bytes in place and never grows the string, so the field must already exist.
void PutU32(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

class ResourceFileTest : public restest::ResourceTest {
 protected:
  // Five resources of different kinds: a long compressible one, a short text, an empty file, an
  // XML tree and a nested file.
  void MakeSourceFolder() {
    WriteFile("src/alpha.bin", std::string(3000, 'a'));
    WriteFile("src/beta.txt", "hello, beta");
    WriteFile("src/empty.dat", "");
    WriteFile("src/scene.xml",
              "<scene k=\"v\"><node name=\"n1\">text</node><node name=\"n2\"><leaf/></node></scene>");
    // The explicit length is needed because the literal starts with a zero byte.
    WriteFile("src/sub/zeta.bin", std::string("\0\1\2\3", 4));
    GetResourceManager()->AddFile("src");
  }
};

}  // namespace

TEST_F(ResourceFileTest, SavedPacksMountWithTheSameResourcesInEveryMode) {
  MakeSourceFolder();
  const std::vector<Item> expected = Contents("src");
  // Without this, two empty lists would compare as equal below.
  ASSERT_EQ(expected.size(), 5u);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    const std::string pack = "pack" + std::to_string(mode);
    SavePack("src", pack, mode);
    // Mounting the pack beside "src" repeats resource names, which is logged as a warning;
    // `Errors` counts from the next level up.
    LogCapture::Clear();
    GetResourceManager()->AddFile(pack);
    EXPECT_EQ(Contents(pack), expected);
    EXPECT_EQ(LogCapture::Errors(), 0) << LogCapture::All();
  }
  // Stored packs name no method anywhere.
  const std::string stored = ReadFile("pack2");
  EXPECT_EQ(U32At(stored, 4), 0u);
  const uint32_t d = U32At(stored, 8);
  // The table follows the 12-byte header, the D directory bytes and the 4-byte count. Each entry
  // takes 20 bytes, with the method index in its last four.
  const size_t table = 12 + d + 4;
  ASSERT_EQ(U32At(stored, 12 + d), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(U32At(stored, table + 20 * i + 16), 0u);
  // The default mode compresses the directory and the compressible entries.
  const std::string packed = ReadFile("pack0");
  EXPECT_EQ(packed.substr(4, 8), std::string("\4\0\0\0Zlib", 8));
  EXPECT_LT(packed.size(), stored.size());
}

TEST_F(ResourceFileTest, GoldenStoredPack) {
  WriteFile("g/a", "hi");
  GetResourceManager()->AddFile("g");
  SavePack("g", "golden", 2);
  // D is 37: 16 bytes of methods, 12 of types and 9 of names. The data starts at 73, which is 12 +
  // 37 + 4 + 20. An entry holds offset, size, type index, name index and method index; method 0 is
  // the empty name, so "hi" is stored, though "Zlib" is listed as well.
  const unsigned char expected[] = {
      'R', 'D', 'F', 'Z',  //
      0, 0, 0, 0,          // directory method: "" (stored)
      37, 0, 0, 0,         // D
      2, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 'Z', 'l', 'i', 'b',  // methods "", "Zlib"
      1, 0, 0, 0, 4, 0, 0, 0, 'd', 'a', 't', 'a',             // types "data"
      1, 0, 0, 0, 1, 0, 0, 0, 'a',                            // names "a"
      1, 0, 0, 0,                                             // N
      73, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // offset 73, size 2
      'h', 'i'};
  EXPECT_EQ(ReadFile("golden"), std::string(reinterpret_cast<const char*>(expected), sizeof expected));

  // The reader agrees with the hand-made bytes.
  WriteFile("handmade", std::string(reinterpret_cast<const char*>(expected), sizeof expected));
  GetResourceManager()->AddFile("handmade");
  EXPECT_EQ(Contents("handmade"), (std::vector<Item>{{"data", "a", "hi"}}));
}

TEST_F(ResourceFileTest, XmlFromPackWritesTheSameBinaryForm) {
  MakeSourceFolder();
  SavePack("src", "p", 0);
  // With the folder unmounted, "scene" can come from the pack alone.
  GetResourceManager()->RemoveFile("src");
  GetResourceManager()->AddFile("p");
  cResourceXml* scene = cXmlResourceCache::Find("scene");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->GetRoot().GetName(), "scene");
  ASSERT_NE(scene->GetRoot().FindChild("node"), nullptr);
  EXPECT_EQ(scene->GetRoot().FindChild("node")->GetValue(), "text");
  cMemoryStream again;
  scene->WriteData(again);
  scene->Release();

  cMemoryStream stored;
  // Reads the entry's bytes as they lie in the pack. This works after `Release`, which unloads the
  // tree but leaves the object with its mount.
  scene->GetSource().OpenStream(stored);
  // Keeps two empty results from passing as equal.
  ASSERT_GT(again.GetSize(), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(again.GetData()), again.GetSize()),
            std::string(reinterpret_cast<char*>(stored.GetData()), stored.GetSize()));
}

TEST_F(ResourceFileTest, SplitSavesVolumesBelowTheLimit) {
  WriteFile("s/a1", std::string(60, '1'));
  WriteFile("s/a2", std::string(30, '2'));
  WriteFile("s/a3", std::string(20, '3'));
  WriteFile("s/a4", std::string(150, '4'));
  WriteFile("s/a5", std::string(10, '5'));
  GetResourceManager()->AddFile("s");
  // Volumes are filled in order: 60 + 30 is 90, and another 20 would pass 100, so a3 opens the
  // next one. a4 with 150 exceeds the limit by itself; it is logged and gets its own volume, which
  // leaves a5 for a fourth.
  GetResourceManager()->SavePackSplit("s", "P", 100, 2);
  EXPECT_EQ(LogCapture::Count(
                "Packing resources: Resource file size exceeds pack size limit (resource \"a4\", "
                "size 150, limit 100)"),
            1);
  const std::vector<std::vector<std::string>> volumes = {{"a1", "a2"}, {"a3"}, {"a4"}, {"a5"}};
  for (size_t v = 0; v < volumes.size(); ++v) {
    // The first volume carries the plain name; numbering starts with the second.
    const std::string name = v ? "P" + std::to_string(v) : "P";
    GetResourceManager()->AddFile(name);
    std::vector<std::string> names;
    for (const Item& item : Contents(name)) names.push_back(item.name);
    EXPECT_EQ(names, volumes[v]) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("P4"));
  GetResourceManager()->SavePackSplit("s", "no/such/folder/P", 100, 2);
  // The 90 is the first volume, a1 and a2 together.
  EXPECT_EQ(LogCapture::Count("Packing resources: Can not save resource pack \"no/such/folder/P\", size is 90"), 1);
}

TEST_F(ResourceFileTest, DamagedPacksMountEmptyOrFailTheirLoad) {
  WriteFile("c/first.bin", std::string(500, 'x'));
  WriteFile("c/second.xml", "<r a=\"1\"><c/></r>");
  GetResourceManager()->AddFile("c");
  SavePack("c", "good0", 0);
  SavePack("c", "good2", 2);
  const std::string good0 = ReadFile("good0"), good2 = ReadFile("good2");
  const uint32_t d = U32At(good2, 8);
  const size_t nAt = 12 + d, table = nAt + 4;

  struct Row {
    std::string what, bytes, line;
    // True when the damage is found while mounting, which leaves the mount without resources.
    // False when mounting succeeds and one resource fails at its first load.
    bool mountsEmpty;
  };
  std::vector<Row> rows;
  // Takes the bytes by value, so `good2` stays intact and each row has its own damage.
  auto edit = [&](std::string bytes, size_t at, uint32_t v) {
    PutU32(bytes, at, v);
    return bytes;
  };
  rows.push_back({"wrong magic", "RDFX" + good2.substr(4), "cResourceFile::Load MAKE_ID dont match", true});
  // "RDFZ", directory method "Lzma" (not registered), then the rest as stored.
  rows.push_back({"unknown directory method", "RDFZ" + std::string("\4\0\0\0Lzma", 8) + good2.substr(8),
                  "archiver method not found ", true});
  // Truncation inside every field of the header, directory and table.
  rows.push_back({"cut in the magic", good2.substr(0, 2), "MAKE_ID dont match", true});
  // The cuts fall, in order, in the method length, in D, in the directory, in the entry count, in
  // the first entry, in the second entry and in the last data byte.
  for (size_t cut : {size_t(6), size_t(10), size_t(20), nAt + 2, table + 7, table + 30,
                     good2.size() - 1})
    rows.push_back({"cut at " + std::to_string(cut), good2.substr(0, cut), "damaged resource pack", true});
  rows.push_back({"directory length past the end", edit(good2, 8, 0x7fffffff), "damaged", true});
  rows.push_back({"entry count past the end", edit(good2, nAt, 1000000), "damaged", true});
  rows.push_back({"type index out of range", edit(good2, table + 8, 9), "damaged", true});
  // Two names exist, so index 2 is the first invalid one. The same holds for the methods "" and
  // "Zlib" in the next row.
  rows.push_back({"name index out of range", edit(good2, table + 12, 2), "damaged", true});
  rows.push_back({"method index out of range", edit(good2, table + 16, 2), "damaged", true});
  // This is the second entry's offset. Its size is 44, and 0xfffffff0 + 44 wraps to 28 in 32 bits,
  // so a range check on a 32-bit sum would let it pass.
  rows.push_back({"offset past the end", edit(good2, table + 20, 0xfffffff0), "damaged", true});
  rows.push_back({"size past the end", edit(good2, table + 4, 0x10000), "damaged", true});
  {
    // The first entry claims to be "Zlib" data: size field far above the ratio.
    std::string b = edit(good2, table + 16, 1);
    rows.push_back({"stored size above the ratio", edit(b, U32At(good2, table), 0x40000000),
                    "zlib uncompression failed", false});
    std::string g = b;
    // Leaves the size field to the next line, which sets a believable 500. The failure must then
    // come from the zlib data and not from the ratio check.
    for (size_t i = U32At(good2, table) + 4; i < U32At(good2, table) + 40; ++i) g[i] = char(i * 37);
    PutU32(g, U32At(good2, table), 500);
    rows.push_back({"garbage zlib data", g, "zlib uncompression failed", false});
  }
  {
    // A binary XML entry whose child count exceeds the bytes left.
    const uint32_t at = U32At(good2, table + 20);
    std::string x = good2;
    // name "r"(4+1), value ""(4), 1 attribute "a"="1" (4+4+1+1+4... ) -> child count follows.
    const size_t childCount = at + 5 + 4 + 4 + 5 + 5;
    // Proves that the computed offset really hits the child count before it is overwritten.
    ASSERT_EQ(U32At(x, childCount), 1u);
    PutU32(x, childCount, 0x10000000);
    rows.push_back({"xml child count past the end", x, "is damaged", false});
  }

  // A socket is listed as a file but cannot be opened, even by root.
  rows.push_back({"unopenable", "", "Could not open file: ", true});
  int index = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new name for each row, because mounting a path a second time does not load it again.
    const std::string name = "bad" + std::to_string(index++);
    if (row.what == "unopenable")
      ASSERT_TRUE(restest::MakeSocketFile(name));
    else
      WriteFile(name, row.bytes);
    LogCapture::Clear();
    GetResourceManager()->AddFile(name);
    cResourceFile* file = GetResourceManager()->GetFile(name);
    // A pack that fails to load is still listed as mounted.
    ASSERT_NE(file, nullptr);
    if (row.mountsEmpty) {
      EXPECT_TRUE(file->GetResources().empty());
    } else {
      ASSERT_EQ(file->GetResources().size(), 2u);
      for (cResource* r : file->GetResources()) {
        // The first reference loads the resource, which is when the damaged one logs its error.
        r->AddRef();
        r->Release();
      }
    }
    // Exactly one error: damage must be reported, and must not set off further messages.
    EXPECT_EQ(LogCapture::Errors(), 1) << LogCapture::All();
    EXPECT_EQ(LogCapture::Count(row.line), 1) << LogCapture::All();
  }
  (void)good0;
}

TEST_F(ResourceFileTest, TwoThreadsReadEntriesOfOnePack) {
  std::vector<std::string> payloads;
  for (int i = 0; i < 8; ++i) {
    // Length and letter differ for each entry, so bytes read from a wrong position would show.
    payloads.push_back(std::string(20000 + i * 1000, char('a' + i)));
    WriteFile("t/r" + std::to_string(i), payloads.back());
  }
  GetResourceManager()->AddFile("t");
  SavePack("t", "tp", 0);
  GetResourceManager()->AddFile("tp");
  const auto& resources = GetResourceManager()->GetFile("tp")->GetResources();
  std::atomic<int> wrong{0};
  // Each thread loads its own half; all share the pack's one file stream.
  auto reader = [&](int first) {
    for (int round = 0; round < 50; ++round) {
      for (int i = first; i < first + 4; ++i) {
        // The names r0 to r7 sort in byte order, so resource i belongs to payload i.
        auto* r = static_cast<cResourceData*>(resources[i]);
        r->AddRef();
        cMemoryStream& data = r->GetStream();
        if (std::string(reinterpret_cast<char*>(data.GetData()), data.GetSize()) != payloads[i]) ++wrong;
        // Dropping the last reference unloads the data, so the next round has to read the pack
        // again.
        r->Release();
      }
    }
  };
  std::thread a(reader, 0), b(reader, 4);
  a.join();
  b.join();
  EXPECT_EQ(wrong.load(), 0);
}
