// The XML parser's subset, entity order and error cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StreamTestSupport.h"
#include "XmlTestSupport.h"
#include "foundation/XmlParser.h"
#include "foundation/cMemoryStream.h"
#include "foundation/cXmlDocument.h"

namespace {

// The hook is a plain function pointer without a context argument, so the messages have to be
// collected in a global. A test must clear it before use.
std::vector<std::string> g_trace;
void TraceSink(const char* message) { g_trace.push_back(message); }

// For input that must fail the tree is not compared and stays empty.
struct Row {
  const char* name;
  std::string input;
  bool ok;
  std::string tree;  // DumpXml of the root when ok
};

}  // namespace

TEST(XmlParser, Table) {
  // Some rows depend on order. Decoding &amp; last turns "&amp;lt;" into "&lt;" and not into "<".
  // In attributes &#xA; becomes a line break and the pair &#xD;&#xA; becomes a single one, while
  // text keeps &#xA; as written. Elements left open at the end of the input are accepted.
  const std::vector<Row> rows = {
      {"empty input", "", true, ""},
      {"ampersand decoded last", "<a v=\"x &amp;lt; y\"/>", true, "a[v=x &lt; y]"},
      {"text trimmed", "<a>\n  text  \n</a>", true, "a{text}"},
      {"text after a child", "<a><b/>tail</a>", false, ""},
      {"mismatched end tag", "<a></b>", false, ""},
      {"end tag after the root closed", "<a></a></a>", false, ""},
      {"unclosed elements", "<a><b>", true, "a(b)"},
      {"signature and declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a x=\"1\"/>\n", true, "a[x=1]"},
      {"&rt; in text and attribute", "<a v=\"1&rt;0\">x &rt; y</a>", true, "a[v=1>0]{x > y}"},
      {"text entities", "<a>&quot;&lt;&gt;&amp;&#xA;</a>", true, "a{\"<>&&#xA;}"},
      {"attribute line breaks", "<a v=\"1&#xD;&#xA;2&#xA;3\"/>", true, "a[v=1\n2\n3]"},
      {"comment", "<a><!-- note -- ><b/><!--x - y--></a>", true, "a(b)"},
      {"comment without delimiter runs on", "<a><!--x--><b/><!-- c --><d/></a>", true, "a(d)"},
      {"nesting and siblings", "<r><a k=\"1\" l=\"2\"><b>t</b><c/></a><a/></r>", true,
       "r(a[k=1,l=2](b{t} c) a)"},
      {"second top-level element renames the root", "<a><x/></a><b/>", true, "b(x)"},
      {"quoted value unchanged", "<a v=\"line\nbreak /> <b>\"/>", true, "a[v=line\nbreak /> <b>]"},
      {"missing equals sign", "<a b \"x\"/>", false, ""},
      {"slash not followed by >", "<a/b>", false, ""},
      {"text at top level", "<a/>junk <b/>", false, ""},
      {"last token is not handled", "<a></a", true, "a"},
      {"UTF-8 text kept", "<a> \xC3\xA9t\xC3\xA9 </a>", true, "a{\xC3\xA9t\xC3\xA9}"},
  };
  cLogCapture log;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cMemoryStream stream;
    stream.Write(row.input.data(), static_cast<uint32_t>(row.input.size()));
    stream.Seek(0, 0);
    std::unique_ptr<cXmlNode> root = cXmlParser(stream).Parse();
    // A wrong outcome ends the whole test, so rows after it are not run; the trace above names the
    // row.
    ASSERT_EQ(root != nullptr, row.ok);
    if (root) {
      EXPECT_EQ(DumpXml(*root), row.tree);
    }
  }
  // Holds for the failing rows too: a parse error is reported by the null result, not by a log
  // line.
  EXPECT_TRUE(log.Lines().empty());
}

TEST(XmlParser, ErrorsGoOnlyToTheTraceHook) {
  g_trace.clear();
  SetXmlTraceHook(&TraceSink);
  cXmlDocument document;
  EXPECT_FALSE(document.ParseText("<a></b>"));
  EXPECT_FALSE(document.ParseText("<a b \"x\"/>"));
  // Removed before the third failing text, so that failure must leave no message and the count
  // below stays at 2.
  SetXmlTraceHook(nullptr);
  EXPECT_FALSE(document.ParseText("<a/>junk <b/>"));
  // An ASSERT, because the lines after it index both entries.
  ASSERT_EQ(g_trace.size(), 2u);
  EXPECT_EQ(g_trace[0], "Xml::Looking for name a but found\n");
  EXPECT_EQ(g_trace[1], "Xml::Expected '=' but found \"\n");
}

TEST(XmlDocument, FailedParseKeepsRootNameAndValueOnly) {
  cXmlDocument document("keep");
  document.GetRoot().SetValue("value");
  document.GetRoot().AddChild("old");
  document.GetRoot().AddAttribute("old", "1");
  // The text fails only after b has been read. Neither the old children and attributes nor the
  // half-read new ones may remain, while the name and value from before are kept.
  EXPECT_FALSE(document.ParseText("<a><b/>tail</a>"));
  EXPECT_EQ(DumpXml(document.GetRoot()), "keep{value}");

  EXPECT_TRUE(document.ParseText("<z q=\"1\"><y/></z>"));
  // A successful parse replaces everything: the name is new, and the old value is gone as well.
  EXPECT_EQ(DumpXml(document.GetRoot()), "z[q=1](y)");
  // The root is the document's own object, so children taken from a parse result must be pointed
  // at it.
  EXPECT_EQ(document.GetRoot().GetFirstChild()->GetParent(), &document.GetRoot());
}

TEST(XmlDocument, ConstructsFromAnyStreamFromItsStart) {
  cMemoryStream stream;
  const std::string text = "<a><b/></a>";
  stream.Write(text.data(), static_cast<uint32_t>(text.size()));
  // The position stands at the end after the write and is not rewound, so the constructor has to
  // start from the beginning itself.
  cXmlDocument document(stream);
  EXPECT_EQ(DumpXml(document.GetRoot()), "a(b)");
  EXPECT_EQ(cXmlDocument().GetRoot().GetName(), "default");
  cXmlDocument empty;
  // Empty text counts as success and clears the name, so "default" does not survive it.
  EXPECT_TRUE(empty.ParseText(""));
  EXPECT_EQ(empty.GetRoot().GetName(), "");
}

TEST(XmlDocument, DeepNestingParsesAndFrees) {
  std::string text;
  // The tags are never closed, which the parser accepts. At 200000 levels, a call per level could
  // exhaust the stack, both while parsing and when the document is destroyed at the end of the
  // test.
  for (int i = 0; i < 200000; ++i) text += "<a>";
  cXmlDocument document;
  ASSERT_TRUE(document.ParseText(text));
  EXPECT_EQ(document.GetRoot().CountChildren(), 1);
}
