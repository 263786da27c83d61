/*
 * Checks cSceneNode, a read view over the flat cSceneTables. One test reads back tables made by
 * cSceneNodeBuilder; the other gives the view hand-made records with bad ranges and indices and
 * expects clamped or default answers.
 */
#include "scene/cSceneNodeView.h"

#include <gtest/gtest.h>

TEST(SceneNodeViewTest, BuilderKeepsChildrenContiguousAndReadsBack)
{
    cSceneNodeBuilder::Node root;
    root.name = "root";
    // Add returns the new child, so the chained call nests a1 under a, not beside it.
    root.Add("object", "a").Add("object", "a1");
    root.Add("button", "b").Property("sort", "2").Property("empty", "");
    const cSceneTables t = cSceneNodeBuilder::Build(root);
    const cSceneNode r(t, 0);
    ASSERT_EQ(r.GetChildCount(), 2u);
    EXPECT_EQ(r.GetChild(0).GetName(), "a");
    EXPECT_EQ(r.GetChild(1).GetTypeName(), "button");
    EXPECT_EQ(r.GetChild(0).GetChild(0).GetName(), "a1");
    const cSceneNode b = r.GetChild(1);
    ASSERT_EQ(b.GetPropertyCount(), 2u);
    EXPECT_EQ(b.String(b.GetProperty(0).value), "2");
    // An empty value is stored as string index -1, which reads back as "".
    EXPECT_EQ(b.GetProperty(1).value, -1);
    EXPECT_EQ(b.String(-1), "");
    EXPECT_TRUE(b.GetModelName().empty());
}

TEST(SceneNodeViewTest, DamagedRangesAndIndicesAreClamped)
{
    cSceneTables t;
    t.nodes.resize(2);
    t.nodes[0].firstChild = 1;
    t.nodes[0].endChild = 9; // past the table
    t.nodes[0].firstProperty = 5;
    t.nodes[0].endProperty = 2; // reversed
    t.nodes[0].matrix = 3;      // no matrices at all
    t.nodes[0].name = 7;
    const cSceneNode n(t, 0);
    // [1, 9) over a table of two nodes shrinks to [1, 2).
    EXPECT_EQ(n.GetChildCount(), 1u);
    EXPECT_EQ(n.GetPropertyCount(), 0u);
    EXPECT_EQ(n.GetSpeedCount(), 0u);
    EXPECT_EQ(n.GetMatrix(), cMatrix4::Identity());
    EXPECT_EQ(n.GetColor().a, 1.0f);
    EXPECT_EQ(n.GetName(), "");
}
