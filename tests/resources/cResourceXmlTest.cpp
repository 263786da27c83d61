// The binary XML form and its nesting limit, shared by its reader and
// writer: trees deeper than the limit are refused without recursing.

#include "resources/cResourceXml.h"

#include "ResourceTestSupport.h"
#include "foundation/StreamStrings.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "resources/cResourceManager.h"
#include "resources/cXmlResourceCache.h"

using restest::LogCapture;

namespace {

class ResourceXmlTest : public restest::ResourceTest {};

// An element with `levels` generations of single children below it.
void NestXmlLevels(cXmlNode& root, int levels) {
  cXmlNode* node = &root;
  for (int i = 0; i < levels; ++i) node = node->AddChild("a");
}

std::string XmlFormBytes(const cMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

TEST_F(ResourceXmlTest, OneNestingLimitForWritingAndReading) {
  cXmlNode atLimit("root");
  NestXmlLevels(atLimit, kXmlMaxDepth);
  cMemoryStream form;
  ASSERT_TRUE(cResourceXml::WriteBinary(form, atLimit));
  form.Seek(0, cStream::soBegin);
  cXmlNode back;
  EXPECT_TRUE(cResourceXml::ReadBinary(form, back));
  EXPECT_TRUE(back.NestsDeeperThan(kXmlMaxDepth - 1));  // all levels read back
  EXPECT_FALSE(back.NestsDeeperThan(kXmlMaxDepth));

  cXmlNode deeper("root");
  NestXmlLevels(deeper, kXmlMaxDepth + 1);
  EXPECT_TRUE(deeper.NestsDeeperThan(kXmlMaxDepth));
  cMemoryStream refused;
  EXPECT_FALSE(cResourceXml::WriteBinary(refused, deeper));
  EXPECT_EQ(refused.GetSize(), 0u) << "nothing written";

  // The same depth spelled out by hand: a parent around the form at the limit.
  cMemoryStream wrapped;
  StreamWriteString(wrapped, "outer");
  StreamWriteString(wrapped, "");
  StreamWriteU32(wrapped, 0);
  StreamWriteU32(wrapped, 1);
  const std::string inner = XmlFormBytes(form);
  wrapped.Write(inner.data(), uint32_t(inner.size()));
  wrapped.Seek(0, cStream::soBegin);
  cXmlNode tooDeep;
  EXPECT_FALSE(cResourceXml::ReadBinary(wrapped, tooDeep));
}

TEST_F(ResourceXmlTest, PackingADocumentAsDeepAsTheFuzzedOneLogsOneLine) {
  // 150000 levels, as fuzzed: the writer once recursed once per level.
  const int levels = 150000;
  std::string text;
  text.reserve(levels * 7);
  for (int i = 0; i < levels; ++i) text += "<a>";
  for (int i = 0; i < levels; ++i) text += "</a>";
  restest::WriteFile("src/deep.xml", text);
  restest::WriteFile("src/flat.xml", "<flat><b/></flat>");
  GetResourceManager()->AddFile("src");
  {
    cFileStream out("p", 0, 6, 2);
    GetResourceManager()->SavePack("src", out, 0);
  }
  EXPECT_EQ(LogCapture::Count("2:XML resource \"deep\" nests deeper than 512 levels: not written"), 1);
  EXPECT_EQ(LogCapture::Errors(), 1);
  GetResourceManager()->RemoveFile("src");
  GetResourceManager()->AddFile("p");
  cResourceXml* flat = cXmlResourceCache::Find("flat");
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->GetRoot().GetName(), "flat");
  flat->Release();
}

}  // namespace
