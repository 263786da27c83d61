/*
 * Checks that setting the "scene" property of a "subscene" object builds the nodes of another
 * scene as its children at once. The text is a scene name, optionally followed by a slash and the
 * path of one node. Each test starts with an empty subscene and a cleared log, sets the property,
 * then compares the child names in order and the logged errors.
 */
#include "SceneFileTestSupport.h"
#include "resources/cResourceManager.h"
#include "scene/cGameSubscene.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
using scenetest::LogCapture;
using Names = std::vector<std::string>;

Names ChildNames(const cGameObject* parent)
{
    Names names;
    for (const cGameObject* child : parent->GetChildren())
        names.push_back(child->GetName());
    return names;
}

class GameSubsceneTest : public scenetest::SceneFolderTest
{
protected:
    void SetUp() override
    {
        SceneFolderTest::SetUp();
        manager = GetSceneManager();
        GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/scene_objects");
        subscene = dynamic_cast<cGameSubscene*>(manager->GetFactory().Create("subscene", "sub", manager->GetRoot()));
        ASSERT_NE(subscene, nullptr);
        // Drops lines logged during set-up, so the error counts start at 0.
        LogCapture::Lines().clear();
    }

    cSceneManager* manager = nullptr;
    cGameSubscene* subscene = nullptr;
};

TEST_F(GameSubsceneTest, BuildsTheRootChildrenInOrderSkippingConditionsAndUnknownTypes)
{
    EXPECT_STREQ(subscene->GetTypeName(), "subscene");
    subscene->SetProperty("scene", "sub_source");
    EXPECT_EQ(ChildNames(subscene), (Names{"first", "holder", "flat", "last"}));
    EXPECT_EQ(ChildNames(subscene->FindChild("holder")), (Names{"inner_a", "inner_b"}));
    EXPECT_TRUE(LogCapture::HasError("Parent: sub\n"));
    EXPECT_TRUE(LogCapture::HasError("Create object failed: ghost, no_such_type \n"));
    // Both errors belong to the one node of unknown type; a node skipped for its condition logs
    // nothing.
    EXPECT_EQ(LogCapture::Errors(), 2);

    // A second set joins the first.
    subscene->SetProperty("scene", "sub_source/holder");
    EXPECT_EQ(ChildNames(subscene), (Names{"first", "holder", "flat", "last", "inner_a", "inner_b"}));
}

TEST_F(GameSubsceneTest, PathBuildsOneNodesChildrenOnly)
{
    subscene->SetProperty("scene", "sub_source/holder");
    EXPECT_EQ(ChildNames(subscene), (Names{"inner_a", "inner_b"}));
    EXPECT_EQ(LogCapture::Errors(), 0);
}

TEST_F(GameSubsceneTest, MissingSceneOrNodeLogsAndBuildsNothing)
{
    // The log is cleared in each round, so a message from an earlier text cannot satisfy the
    // check.
    for (const char* text : {"no_such_scene", "sub_source/no_node", ""})
    {
        LogCapture::Lines().clear();
        subscene->SetProperty("scene", text);
        EXPECT_TRUE(LogCapture::HasError(std::string("missing subscene: ") + text + " in object: sub")) << text;
    }
    EXPECT_TRUE(subscene->GetChildren().empty());
}
} // namespace
