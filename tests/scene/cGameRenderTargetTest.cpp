// "render_target" on the recording device: properties, direct versus
// through-target collection, what a draw sends, targets an update leaves
// pushed, the frozen picture of SetTexture and the colour of the subtree.

#include "scene/cGameRenderTarget.h"

#include "ObjectTestSupport.h"
#include "SceneTestSupport.h"
#include "graphics/cDirectXTexture.h"
#include "scene/cGameGeometry.h"

namespace
{
class RenderTargetTest : public objtest::DeviceSceneTest
{
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        ASSERT_NE(Load("render_targets.xml"), nullptr);
        forced = Find<cGameRenderTarget>("forced");
        idle = Find<cGameRenderTarget>("idle");
        ASSERT_NE(forced, nullptr);
        ASSERT_NE(idle, nullptr);
    }
    static bool Holds(const cRenderEntryList& entries, const cGameObject* object)
    {
        return std::any_of(entries.begin(), entries.end(), [&](const cRenderEntry& e) { return e.object == object; });
    }

    cGameRenderTarget* forced = nullptr;
    cGameRenderTarget* idle = nullptr;
};

TEST_F(RenderTargetTest, PropertiesReadBackInTheirTextForms)
{
    struct Case
    {
        cGameRenderTarget* object;
        const char* name;
        const char* text;
    } cases[] = {{forced, "fill_color", "ff000000"}, {forced, "force", "true"},  {forced, "clear_z", "true"},
                 {forced, "auto_size", "false"},     {idle, "fill_color", "0"},  {idle, "force", "false"},
                 {forced, "sort", "5"}};
    for (const Case& c : cases)
    {
        std::string text;
        c.object->GetProperty(c.name, text);
        EXPECT_EQ(text, c.text) << c.name;
    }
    idle->SetProperty("fill_color", "00A0B0C0");
    std::string text;
    idle->GetProperty("fill_color", text);
    EXPECT_EQ(text, "a0b0c0");
    EXPECT_STREQ(forced->GetTypeName(), "render_target");
}

TEST_F(RenderTargetTest, AnIdleTargetDrawsItsChildrenDirectlyUntilAClipPlays)
{
    cGameObject* quad = idle->FindChild("quad");
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    idle->CollectRenderables(entries, camera);
    EXPECT_TRUE(Holds(entries, quad));

    idle->GetTargetComponent().SetLoop("loop", true);
    idle->GetTargetComponent().Play("loop");
    ASSERT_TRUE(idle->IsActive());
    entries.clear();
    idle->CollectRenderables(entries, camera);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].object, idle);

    manager->Update(0.0f);
    Recorder().ClearCalls();
    manager->Render();
    // The pooled target is cleared whole with the fill colour, the child is
    // drawn into it, then the back buffer comes back for the picture.
    const long clear = IndexOf("Clear(7,00000000,1,0)");
    ASSERT_GE(clear, 0);
    const long draw = IndexOf("DrawIndexedPrimitive(4,0,0,4,0,2)", clear);
    EXPECT_GT(draw, clear);
    EXPECT_GT(IndexOf("SetRenderTarget(0)", draw), draw);
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
}

TEST_F(RenderTargetTest, ForcedTargetClearsDepthAroundTheSubtree)
{
    manager->Update(0.0f);
    Recorder().ClearCalls();
    manager->Render();
    const long clear = IndexOf("Clear(7,ff000000,1,0)");
    ASSERT_GE(clear, 0);
    const long depth = IndexOf("Clear(6,00000000,1,0)", clear);
    ASSERT_GT(depth, clear);
    EXPECT_GT(IndexOf("Clear(6,00000000,1,0)", depth + 1), depth);
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
}

TEST_F(RenderTargetTest, TargetsAnUpdateLeavesPushedArePoppedAndPushedAgainForTheDraw)
{
    auto* pusher = new RecObject("pusher", forced, nullptr);
    pusher->onUpdate = [this](RecObject*) { graphics->PushRenderTarget(nullptr); };
    forced->Update(0.0f);
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
    EXPECT_EQ(forced->GetPushedCount(), 1);

    Recorder().ClearCalls();
    forced->Draw();
    // The left target first, cleared (target only) with the fill colour.
    const long first = IndexOf("Clear(1,ff000000,1,0)");
    ASSERT_GE(first, 0);
    EXPECT_GT(IndexOf("Clear(7,ff000000,1,0)"), first);
    graphics->ReleaseRenderTargetStack();
}

TEST_F(RenderTargetTest, SetTextureFreezesThePictureOfTheFirstDraw)
{
    forced->SetTexture(SharedTexturePtr());
    ASSERT_NE(forced->GetTexture().Get(), nullptr);
    const std::string target = "SetRenderTarget(" + std::to_string(forced->GetTexture()->Handle()) + ")";
    EXPECT_FALSE(forced->IsCaptured());

    Recorder().ClearCalls();
    forced->Draw();
    EXPECT_TRUE(forced->IsCaptured());
    EXPECT_GE(IndexOf(target), 0);
    EXPECT_GE(IndexOf("DrawIndexedPrimitive(4,0,0,4,0,2)"), 0);

    // Later draws only show the held texture.
    Recorder().ClearCalls();
    forced->Draw();
    EXPECT_LT(IndexOf(target), 0);
    EXPECT_LT(IndexOf("Clear(7,ff000000,1,0)"), 0);
    EXPECT_GE(IndexOf("SetTexture(0," + std::to_string(forced->GetTexture()->Handle()) + ")"), 0);

    // A held texture stays; the call only asks for a new picture.
    cDirectXTexture* held = forced->GetTexture().Get();
    forced->SetTexture(SharedTexturePtr(cDirectXTexture::New()));
    EXPECT_EQ(forced->GetTexture().Get(), held);
    EXPECT_FALSE(forced->IsCaptured());
}

// A draw that could not run (no device) captures nothing, so a caller
// waiting for the picture keeps waiting instead of showing an empty one.
TEST(RenderTargetWithoutDeviceTest, TheCapturedFlagFollowsAPassThatRan)
{
    ASSERT_EQ(cDirectXGraphics::Existing(), nullptr);
    cGameRenderTarget target("rt", nullptr);
    EXPECT_FALSE(target.IsActive());
    target.SetForce(true);
    EXPECT_TRUE(target.IsActive());
    target.SetTexture(SharedTexturePtr());
    target.Draw();
    EXPECT_FALSE(target.IsCaptured());
    target.SetForce(false);
    EXPECT_FALSE(target.IsActive());
    SingletoneBase::DestroyAll();
}

TEST_F(RenderTargetTest, TheSubtreeIsNotTintedTwiceAndTheObjectKeepsItsAlpha)
{
    forced->GetTransform().SetColor(1, 1, 1, 0.5f);
    cGameObject* quad = forced->FindChild("quad");
    for (int frame = 0; frame < 2; ++frame)
    {
        manager->Update(0.0f);
        EXPECT_EQ(forced->GetTransform().m_color.a, 0.5f);
        EXPECT_EQ(quad->GetTransform().m_effectiveColor.a, 1.0f) << frame;
    }
}
} // namespace

#include "ObjectRenderTestSupport.h"

namespace
{
class RenderTargetRenderTest : public objtest::RenderSceneTest
{
};

// The white texel of each quad covers the whole view.
TEST_F(RenderTargetRenderTest, HalfAlphaTargetBlendsItsPictureOnceAndSetTextureFreezesIt)
{
    ASSERT_NE(Load("render_target_fade.xml"), nullptr);
    auto* fade = dynamic_cast<cGameRenderTarget*>(scene->FindChildByPath("eye/fade"));
    ASSERT_NE(fade, nullptr);
    const auto point = Centre(-10, -10);
    for (int frame = 0; frame < 2; ++frame)
    {
        const auto got = Frame({point})[0];
        EXPECT_NEAR(got[0], 128, 3) << frame;
        EXPECT_NEAR(got[1], 0, 3) << frame;
        EXPECT_NEAR(got[2], 128, 3) << frame;
    }

    // Frozen: a later colour change of the child does not show.
    fade->GetTransform().SetColor(1, 1, 1, 1);
    fade->SetTexture(SharedTexturePtr());
    EXPECT_NEAR(Frame({point})[0][0], 255, 3);
    cGameObject* quad = fade->FindChild("quad");
    quad->GetTransform().SetColor(0, 1, 0, 1);
    auto got = Frame({point})[0];
    EXPECT_NEAR(got[0], 255, 3);
    EXPECT_NEAR(got[1], 0, 3);
    // Until the texture is asked for again.
    fade->SetTexture(SharedTexturePtr());
    got = Frame({point})[0];
    EXPECT_NEAR(got[0], 0, 3);
    EXPECT_NEAR(got[1], 255, 3);
}
} // namespace
