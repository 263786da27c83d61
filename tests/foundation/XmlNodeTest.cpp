// cXmlNode tree operations, cXmlHandlerMap and the attribute helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "XmlTestSupport.h"
#include "foundation/XmlUtils.h"
#include "foundation/cXmlDocument.h"
#include "foundation/cXmlHandlerMap.h"

TEST(XmlNode, FindChildFollowsOnlyTheFirstMatch) {
  cXmlNode root("r");
  cXmlNode* a1 = root.AddChild("a");
  a1->AddChild("c");
  cXmlNode* a2 = root.AddChild("a");
  a2->AddChild("b");
  // Steps are separated by a backslash. The search enters the first a and does not go back to try
  // the second one when b is missing there.
  EXPECT_EQ(root.FindChild("a\\b"), nullptr);  // b only exists inside the second a
  cXmlNode* b1 = a1->AddChild("b");
  EXPECT_EQ(root.FindChild("a\\b"), b1);
  EXPECT_EQ(root.FindChild("a"), a1);
  // An empty path returns the first child whatever its name, or null when there are no children,
  // as the next check shows.
  EXPECT_EQ(root.FindChild(""), a1);
  EXPECT_EQ(b1->FindChild(""), nullptr);
  EXPECT_EQ(root.FindChild("A"), nullptr);
  EXPECT_EQ(root.FindChild("a\\b\\x"), nullptr);
}

TEST(XmlNode, GetOrAddChildCreatesMissingSteps) {
  cXmlNode root("r");
  cXmlNode* x = root.AddChild("x");
  // x already exists and is reused; only y and z are created below it.
  cXmlNode* z = root.GetOrAddChild("x\\y\\z");
  EXPECT_EQ(DumpXml(root), "r(x(y(z)))");
  EXPECT_EQ(z->GetParent()->GetParent(), x);
  EXPECT_EQ(root.GetOrAddChild("x\\y\\z"), z);
  // Here an empty path is a real, empty name, unlike in FindChild: x is not returned, and a new
  // unnamed child is added. The second call finds that child again, so the root ends with two
  // children.
  cXmlNode* unnamed = root.GetOrAddChild("");
  EXPECT_EQ(unnamed->GetName(), "");
  EXPECT_EQ(root.GetOrAddChild(""), unnamed);
  EXPECT_EQ(root.CountChildren(), 2);
}

TEST(XmlNode, AttributesAndCounts) {
  cXmlNode node("n");
  node.AddAttribute("a", "1");
  cXmlNode* b = node.AddAttribute("b");
  // A repeated name adds a second attribute instead of replacing the first. FindAttribute returns
  // the earliest, so "2" cannot be reached by name.
  node.AddAttribute("a", "2");
  EXPECT_EQ(node.CountAttributes(), 3);
  EXPECT_EQ(node.FindAttribute("a")->GetValue(), "1");
  EXPECT_EQ(b->GetValue(), "");
  EXPECT_EQ(node.FindAttribute("B"), nullptr);
  EXPECT_EQ(node.CountChildren(), 0);
  node.AddChild("c");
  // Despite its name this removes the attributes as well: their count drops from 3 to 0.
  node.ClearChildren();
  EXPECT_EQ(node.CountChildren(), 0);
  EXPECT_EQ(node.CountAttributes(), 0);
}

TEST(XmlNode, AddChildMovesNodeBetweenParents) {
  cXmlNode first("p1"), second("p2");
  cXmlNode* a = first.AddChild("a");
  first.AddChild("b");
  cXmlNode* c = first.AddChild("c");
  // Adding an existing node takes it out of its old parent first. The moves take away the first
  // and the last child, so b must end with no neighbour on either side.
  second.AddChild(a);
  second.AddChild(c);
  EXPECT_EQ(DumpXml(first), "p1(b)");
  EXPECT_EQ(DumpXml(second), "p2(a c)");
  EXPECT_EQ(c->GetPrevious(), a);
  EXPECT_EQ(first.GetFirstChild()->GetPrevious(), nullptr);
  EXPECT_EQ(first.GetFirstChild()->GetNext(), nullptr);
}

TEST(XmlNode, DeletingANodeUnlinksIt) {
  cXmlNode root("r");
  root.AddChild("a");
  cXmlNode* b = root.AddChild("b");
  b->AddChild("inner");
  root.AddChild("c");
  cXmlNode* first = root.AddAttribute("x", "1");
  root.AddAttribute("y", "2");
  // Nodes can be deleted directly while still in a tree. b is taken from the middle, so a and c
  // must be joined; below, the first attribute goes, so the list's head must move on to y.
  delete b;
  delete first;
  EXPECT_EQ(DumpXml(root), "r[y=2](a c)");
}

TEST(XmlNode, SwapReparentsChildrenAndKeepsPlace) {
  cXmlNode root("root");
  cXmlNode* left = root.AddChild("left");
  cXmlNode* right = root.AddChild("right");
  left->SetValue("L");
  left->AddAttribute("k", "v");
  cXmlNode* l1 = left->AddChild("l1");
  cXmlNode* l2 = left->AddChild("l2");
  cXmlNode* r1 = right->AddChild("r1");
  // Exchanges name, value, attributes and children, while each object keeps its parent and its
  // place among its siblings. The pointer left therefore still comes first but now carries the
  // name "right" and the child r1.
  left->Swap(*right);
  EXPECT_EQ(DumpXml(root), "root(right(r1) left[k=v]{L}(l1 l2))");
  // The moved children must point to their new owner; a stale parent pointer would break later
  // moves and deletions. The same holds for attributes, checked below.
  EXPECT_EQ(l1->GetParent(), right);
  EXPECT_EQ(l2->GetParent(), right);
  EXPECT_EQ(r1->GetParent(), left);
  EXPECT_EQ(right->FindAttribute("k")->GetParent(), right);
  EXPECT_EQ(left->GetNext(), right);
  EXPECT_EQ(left->GetParent(), &root);
}

TEST(XmlHandlerMap, DispatchesInDocumentOrder) {
  cXmlDocument document;
  ASSERT_TRUE(document.ParseText("<cfg><b n=\"1\"/><a/><skip/><b n=\"2\"/></cfg>"));
  std::vector<std::string> calls;
  cXmlHandlerMap map;
  map.Register("a", [&](cXmlNode& node) { calls.push_back("first a"); });
  map.Register("b", [&](cXmlNode& node) { calls.push_back("b" + node.FindAttribute("n")->GetValue()); });
  // A second handler for the same name replaces the first, so "first a" must not show up among the
  // calls.
  map.Register("a", [&](cXmlNode& node) { calls.push_back("a"); });
  // The order follows the elements in the document, not the registrations, and skip has no handler
  // and is passed over.
  map.Dispatch(document);
  EXPECT_EQ(calls, (std::vector<std::string>{"b1", "a", "b2"}));
}

TEST(XmlUtils, AttributeHelpers) {
  cXmlNode node("n");
  node.AddAttribute("empty", "");
  node.AddAttribute("text", "abc");
  node.AddAttribute("num", "42x");
  node.AddAttribute("neg", " -7");
  struct Row { const char* name; std::string text; int number; };
  const Row rows[] = {
      {"empty", "", 0}, {"text", "abc", 0}, {"num", "42x", 42}, {"neg", " -7", -7}, {"missing", "def", 5},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(XmlGetAttribute(&node, row.name, "def"), row.text) << row.name;
    // The default 5 is for a missing attribute only. One that is present but holds no number gives
    // 0, and "42x" gives its leading 42.
    EXPECT_EQ(XmlGetIntAttribute(&node, row.name, 5), row.number) << row.name;
  }
  // A null node is treated like a missing attribute, so callers may pass on the result of a failed
  // search.
  EXPECT_EQ(XmlGetAttribute(nullptr, "x", "d"), "d");
  EXPECT_EQ(XmlGetIntAttribute(nullptr, "x", 3), 3);
}
