// The tab-indented writer and parse/write round trips.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "StreamTestSupport.h"
#include "XmlTestSupport.h"
#include "foundation/cFileStream.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"

namespace {

// Saves into memory and returns the written bytes. The length comes from GetSize, so the buffer
// needs no terminating zero. A failed Save marks the test as failed but lets it go on.
std::string Saved(const cXmlDocument& document) {
  cMemoryStream stream;
  EXPECT_TRUE(document.Save(stream));
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// The line break is part of the constant, so an expected text can append the root element
// directly.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The shell's "command -v" exits with 0 only when the program is found; its output is discarded.
bool HaveXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// xmllint's verdict on a written document; true when xmllint is absent.
bool XmllintAccepts(const cXmlDocument& document) {
  if (!HaveXmllint()) return true;
  cTempFolder dir;
  const std::string path = dir.File("out.xml");
  {
    // The stream is destroyed at the end of this block, before xmllint opens the same path by
    // name.
    cFileStream file(path, 0, 6, 2);
    document.Save(file);
  }
  // The quotes keep a path with spaces as one shell argument.
  return std::system(("xmllint --noout '" + path + "'").c_str()) == 0;
}

std::string FixturePath(const char* name) { return std::string(MV_FIXTURES_DIR) + "/xml/" + name; }

}  // namespace

// Attributes and children keep the order in which they were added. Each level adds one tab, a node
// with only text stays on one line, a node with neither text nor children closes itself, and no
// line break follows the root.
TEST(XmlWriter, ThreeLevelsByteForByte) {
  cXmlDocument document("scene");
  cXmlNode& root = document.GetRoot();
  root.AddAttribute("name", "main");
  cXmlNode* object = root.AddChild("object");
  object->AddAttribute("type", "a");
  object->AddAttribute("color", "ff00ff00");
  object->AddChild("param")->SetValue("5");
  object->AddChild("empty");
  root.AddChild("text")->SetValue("hello");
  const std::string expected = kDeclaration +
                               "<scene name=\"main\">\n"
                               "\t<object type=\"a\" color=\"ff00ff00\">\n"
                               "\t\t<param>5</param>\n"
                               "\t\t<empty/>\n"
                               "\t</object>\n"
                               "\t<text>hello</text>\n"
                               "</scene>";
  // 38 visible characters plus the line break.
  EXPECT_EQ(kDeclaration.size(), 39u);
  EXPECT_EQ(Saved(document), expected);
  EXPECT_TRUE(XmllintAccepts(document));
}

TEST(XmlWriter, SmallForms) {
  cXmlDocument one("a");
  one.GetRoot().AddAttribute("b", "1");
  EXPECT_EQ(Saved(one), kDeclaration + "<a b=\"1\"/>");

  cXmlDocument textAndChild("a");
  textAndChild.GetRoot().SetValue("t");
  textAndChild.GetRoot().AddChild("c");
  // The text follows the opening tag at once; the child then starts its own indented line.
  EXPECT_EQ(Saved(textAndChild), kDeclaration + "<a>t\n\t<c/>\n</a>");

  EXPECT_EQ(Saved(cXmlDocument("e")), kDeclaration + "<e/>");
}

TEST(XmlWriter, SaveTruncatesTheStream) {
  cMemoryStream stream;
  const std::string junk(500, 'j');
  stream.Write(junk.data(), 500);
  cXmlDocument document("a");
  document.Save(stream);
  // The 4 is the length of "<a/>", so 43 bytes remain of a stream that held 500.
  EXPECT_EQ(stream.GetSize(), kDeclaration.size() + 4);
}

TEST(XmlWriter, EscapesReadBackAndPassXmllint) {
  const std::string value = "a&b<c>d\"e\nf\rg";
  cXmlDocument document("root");
  document.GetRoot().AddAttribute("v", value);
  document.GetRoot().AddChild("t")->SetValue(value);
  const std::string text = Saved(document);
  // A line feed is written as the pair &#xD;&#xA; and a carriage return is dropped, so e, \n, f,
  // \r, g becomes e&#xD;&#xA;fg.
  EXPECT_NE(text.find("v=\"a&amp;b&lt;c&gt;d&quot;e&#xD;&#xA;fg\""), std::string::npos);
  EXPECT_TRUE(XmllintAccepts(document));

  cXmlDocument back;
  ASSERT_TRUE(back.ParseText(text));
  // The attribute reader folds the pair back into one line feed. The carriage return is gone for
  // good, so the result differs from the input value.
  EXPECT_EQ(back.GetRoot().FindAttribute("v")->GetValue(), "a&b<c>d\"e\nfg");
  // Element text does not decode line breaks: they stay literal.
  EXPECT_EQ(back.GetRoot().FindChild("t")->GetValue(), "a&b<c>d\"e&#xD;&#xA;fg");
}

TEST(XmlWriter, FixturesRoundTrip) {
  for (const char* name : {"scene.xml", "texts.xml"}) {
    SCOPED_TRACE(name);
    cFileStream file(FixturePath(name), 3, 2, 2);
    ASSERT_TRUE(file.IsOpen());
    cXmlDocument first(file);
    // Without this check two documents that both came out empty would compare equal below.
    ASSERT_GT(first.GetRoot().CountChildren(), 0);
    cXmlDocument second;
    ASSERT_TRUE(second.ParseText(Saved(first)));
    // Trees are compared, not bytes, so the layout of the fixture file does not matter.
    EXPECT_EQ(DumpXml(second.GetRoot()), DumpXml(first.GetRoot()));
    EXPECT_TRUE(XmllintAccepts(first));
  }
}

TEST(XmlWriter, FixtureContentsAsParsed) {
  cFileStream scene(FixturePath("scene.xml"), 3, 2, 2);
  cXmlDocument sceneDoc(scene);
  const cXmlNode& root = sceneDoc.GetRoot();
  EXPECT_EQ(root.GetName(), "scene");
  EXPECT_EQ(root.CountChildren(), 3);
  // Goes to the sibling after the first object of the root, then to the sibling after the first
  // object inside that one.
  const cXmlNode* key = root.FindChild("object")->GetNext()->FindChild("object")->GetNext();
  EXPECT_EQ(key->FindAttribute("color")->GetValue(), "80ff8000");
  EXPECT_EQ(key->FindChild("property")->GetValue(), "Look under the cup");
  EXPECT_EQ(root.FindChild("object")->GetNext()->FindAttribute("local")->GetValue(), "1 0 0 0 1 0 0 0 1 120 -40 5");
  EXPECT_EQ(root.GetFirstChild()->GetNext()->GetNext()->FindAttribute("script")->GetValue(), "goto(\"hall\")");

  cFileStream texts(FixturePath("texts.xml"), 3, 2, 2);
  cXmlDocument textDoc(texts);
  // Backslashes separate the levels of a path, and each step names a child of the node before it.
  const cXmlNode* common = textDoc.GetRoot().FindChild("group\\any\\group\\group\\group");
  ASSERT_NE(common, nullptr);
  EXPECT_EQ(common->GetFirstChild()->GetNext()->FindAttribute("text")->GetValue(), "Quit the \"game\"?");
  EXPECT_EQ(common->GetFirstChild()->GetNext()->GetNext()->FindAttribute("text")->GetValue(), "First line\nSecond line");
  const cXmlNode* note = textDoc.GetRoot().FindChild("group\\any")->GetFirstChild()->GetNext()->FindChild("group\\group\\note");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->GetValue(), "Kept as written: Line one&#xD;&#xA;Line two");
}

TEST(XmlWriter, LongValueIsWrittenWhole) {
  std::string value(70000, 'v');
  // Indexes 0, 97, 194 and so on give 722 ampersands. Each grows from one byte to five when
  // escaped, so the written value is 72888 bytes long.
  for (size_t i = 0; i < value.size(); i += 97) value[i] = '&';
  cXmlDocument document("a");
  document.GetRoot().AddAttribute("long", value);
  document.GetRoot().AddChild("t")->SetValue(value);
  cXmlDocument back;
  ASSERT_TRUE(back.ParseText(Saved(document)));
  EXPECT_EQ(back.GetRoot().FindAttribute("long")->GetValue(), value);
  EXPECT_EQ(back.GetRoot().FindChild("t")->GetValue(), value);
}
