// "clear_z" clears depth and stencil when drawn, at its place in the order.

#include "scene/cGameClearZ.h"

#include "ObjectTestSupport.h"

namespace
{
class ClearZTest : public objtest::DeviceSceneTest
{
};

TEST_F(ClearZTest, DrawClearsDepthAndStencilAtItsSortOrder)
{
    ASSERT_NE(Load("render_targets.xml"), nullptr);
    auto* clear = Find<cGameClearZ>("clear");
    ASSERT_NE(clear, nullptr);
    EXPECT_STREQ(clear->GetTypeName(), "clear_z");
    Recorder().ClearCalls();
    clear->Draw();
    EXPECT_EQ(Recorder().Calls(), std::vector<std::string>{"Clear(6,00000000,1,0)"});

    // Sorted between the plain geometry (sort 0) and the targets (sort 5).
    manager->Update(0.0f);
    Recorder().ClearCalls();
    manager->Render();
    const long cleared = IndexOf("Clear(6,00000000,1,0)");
    ASSERT_GE(cleared, 0);
    EXPECT_LT(IndexOf("DrawIndexedPrimitive(4,0,0,4,0,2)"), cleared);
    EXPECT_GT(IndexOf("Clear(7,ff000000,1,0)"), cleared);
}
} // namespace


#include "ObjectRenderTestSupport.h"

namespace
{
class ClearZRenderTest : public objtest::RenderSceneTest
{
};

TEST_F(ClearZRenderTest, TheFarQuadAfterAClearShowsOverTheNearOne)
{
    ASSERT_NE(Load("clear_z.xml"), nullptr);
    // Inside the white texel of both quads.
    const auto point = Centre(-20, -20);
    scene->FindChildByPath("eye/clear")->SetVisible(false);
    const auto without = Frame({point})[0];
    scene->FindChildByPath("eye/clear")->SetVisible(true);
    const auto with = Frame({point})[0];
    EXPECT_GT(without[0], 200);
    EXPECT_LT(without[2], 50);
    EXPECT_LT(with[0], 50);
    EXPECT_GT(with[2], 200);
}
} // namespace
