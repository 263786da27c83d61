// The texture-animation component over a "texanim" file written by the
// texanim writer: stepping, stopping, time setting, the pick box, and the
// frame's texture drawn on OpenGL.

#include "support/TestFolders.h"
#include "scene/cTextureAnimationComponent.h"

#include "SceneFileTestSupport.h"
#include "foundation/cApplicationConfig.h"
#include "graphics/cDirectXGraphics.h"
#include "graphics/cGraphics.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cResourceTexture.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "texanim_writer/TexanimWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

namespace
{
class AnimObject : public cGameObject
{
public:
    explicit AnimObject(const std::string& name) : cGameObject(name, nullptr)
    {
        anim.SetOwner(this);
        SetComponent(&anim);
    }
    // Members are destroyed before the base class, so without the detach cGameObject's destructor
    // would run with a pointer to a component that is already gone.
    ~AnimObject() override { SetComponent(nullptr); }
    cTextureAnimationComponent anim;
};

class TextureAnimationComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetResourceManager();
        // A folder of this process's own: tests run in parallel processes, and
        // a file another one is rewriting reads back empty or cut short.
        std::filesystem::create_directories(std::string(MV_BINARY_DIR) + "/texanim-scene");
        // mkdtemp overwrites the six X's in place, so folder ends up holding the real name. It
        // makes just the last folder, hence create_directories for the parent first.
        folder = std::string(MV_BINARY_DIR) + "/texanim-scene/XXXXXX";
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        ASSERT_TRUE(texanim::WriteTexanimFile(texanim::MakeQuadAnimation(), folder + "/quad.texanim"));
        // SetModel looks up the animation and its textures by name, so both resources have to be
        // registered before the call at the end of SetUp.
        resource = std::make_unique<cResourceTextureAnimation>("quad", cResourceSource(folder + "/quad.texanim", false));
        resource->Register();
        texture.reset(cResourceTexture::Create(
            "tex0", cResourceSource(std::string(MV_FIXTURES_DIR) + "/gscene/quadrants.png", false)));
        texture->Register();
        object = std::make_unique<AnimObject>("sprite");
        object->anim.SetModel("quad");
    }
    void TearDown() override
    {
        // The order matters: the object goes first because its component refers to the resource
        // and the texture, and each of those leaves the registry before it is freed.
        object.reset();
        texture->Unregister();
        texture.reset();
        resource->Unregister();
        resource.reset();
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    cTextureAnimationComponent& Anim() { return object->anim; }
    // Reads the box from the owner's transform, not from the component, so a check on it shows
    // that the component passed its box on.
    float BoxMaxX() const { return object->GetTransform().m_localBounds.max.x; }

    std::string folder;
    std::unique_ptr<cResourceTextureAnimation> resource;
    std::unique_ptr<cResource> texture;
    std::unique_ptr<AnimObject> object;
};

TEST_F(TextureAnimationComponentTest, SetModelTakesTheResourceAndItsTextures)
{
    ASSERT_EQ(Anim().GetResource(), resource.get());
    ASSERT_EQ(Anim().GetTextures().size(), 4u);
    EXPECT_EQ(Anim().GetTextures()[0].Get(), texture.get());
    EXPECT_EQ(Anim().GetTextures()[1].Get(), nullptr) << "missing textures keep their place";
    EXPECT_FALSE(Anim().IsAnyPlaying());
    EXPECT_EQ(Anim().GetLength(), 0.0f);
    // An unknown name is a reset and not a no-op: resource, textures and box are emptied, and a
    // later Play finds nothing to start.
    Anim().SetModel("absent");
    EXPECT_EQ(Anim().GetResource(), nullptr);
    EXPECT_TRUE(Anim().GetTextures().empty());
    EXPECT_EQ(Anim().GetBox()->max.x, 0.0f);
    Anim().Play("walk");
    EXPECT_FALSE(Anim().IsAnyPlaying());
}

TEST_F(TextureAnimationComponentTest, OneStepPerUpdateAndTheBoxFollowsTheFrame)
{
    Anim().Play("even");
    EXPECT_TRUE(Anim().IsPlaying("even"));
    EXPECT_FLOAT_EQ(BoxMaxX(), 1.0f);
    EXPECT_TRUE(object->GetTransform().m_boundsDirty);
    // 0.25 s is more than step 0 lasts, yet one Update moves one step: step 1 starts with its full
    // 0.1 s, while GetTime keeps the whole 0.25.
    Anim().Update(0.25f);
    EXPECT_EQ(Anim().GetStep(), 1u);
    EXPECT_EQ(Anim().GetFrame(), 1u);
    EXPECT_FLOAT_EQ(Anim().GetTimeLeft(), 0.1f) << "the overshoot is dropped";
    EXPECT_FLOAT_EQ(BoxMaxX(), 2.0f);
    EXPECT_FLOAT_EQ(Anim().GetBox()->max.x, 2.0f);
    EXPECT_FLOAT_EQ(Anim().GetTime(), 0.25f);
    // The owner is picked by the frame's box through its shape slot.
    cRay ray;
    // x = 1.5 lies inside the box of frame 1, which reaches to 2, but outside that of frame 0,
    // which reaches to 1, so a hit shows that the shape follows the current frame.
    ray.origin = cVector3(1.5f, 0, -5);
    ray.direction = cVector3(0, 0, 10); // a pick segment, near to far
    EXPECT_TRUE(object->GetTransform().m_shape.IsValid());
    EXPECT_TRUE(object->GetTransform().m_shape.HitTest(ray));
    ray.origin.x = 2.5f;
    EXPECT_FALSE(object->GetTransform().m_shape.HitTest(ray));
    // Looping: after the last step comes the first with the time reset.
    for (int i = 0; i < 3; ++i)
        Anim().Update(0.1f);
    EXPECT_EQ(Anim().GetStep(), 0u);
    EXPECT_EQ(Anim().GetTime(), 0.0f);
    EXPECT_TRUE(Anim().IsAnyPlaying());
}

TEST_F(TextureAnimationComponentTest, NonLoopingStopsOnItsLastFrame)
{
    Anim().Play("walk");
    // The three times equal the step lengths of "walk" (ends 0.1, 0.3, 0.6), so each Update uses
    // up one step. The third finds no step to follow, leaves frame 2 showing and clears the
    // playing flag.
    for (float dt : {0.1f, 0.2f, 0.3f})
        Anim().Update(dt);
    EXPECT_FALSE(Anim().IsAnyPlaying());
    EXPECT_EQ(Anim().GetFrame(), 2u);
    EXPECT_FALSE(Anim().IsPlaying("walk"));
    EXPECT_TRUE(Anim().IsCurrent("walk"));
    EXPECT_EQ(Anim().GetTime(), 0.0f) << "not playing";
    Anim().Restart();
    EXPECT_TRUE(Anim().IsAnyPlaying());
    Anim().Stop();
    EXPECT_TRUE(Anim().IsCurrent("walk")) << "still current after Stop";
    EXPECT_EQ(Anim().GetCurrentName(), "walk");
}

TEST_F(TextureAnimationComponentTest, AbsentOrEmptyAnimationsChangeNothing)
{
    Anim().Play("walk");
    // 0.15 s uses up step 0 (0.1 s), which gives step 1 and time 0.15 as the state that a refused
    // Play must not touch.
    Anim().Update(0.15f);
    for (const char* name : {"absent", "empty", ""})
    {
        Anim().Play(name);
        EXPECT_EQ(Anim().GetCurrentName(), "walk") << name;
        EXPECT_EQ(Anim().GetStep(), 1u) << name;
        EXPECT_FLOAT_EQ(Anim().GetTime(), 0.15f) << name;
    }
    Anim().SetLoop("walk", true);
    EXPECT_TRUE(Anim().IsLooping());
    EXPECT_TRUE(resource->GetAnimation("walk")->loop);
    // The second argument is the new total length in seconds, not a factor: 0.6 s times 1.2 would
    // give 0.72.
    Anim().SetSpeed("walk", 1.2f);
    EXPECT_FLOAT_EQ(Anim().GetLength(), 1.2f);
}

TEST_F(TextureAnimationComponentTest, SetTimePicksTheStepByEndTime)
{
    Anim().Play("walk"); // ends 0.1, 0.3, 0.6
    struct
    {
        float t;
        uint32_t step;
        float left;
    } cases[] = {{0.2f, 1, 0.1f}, {0.35f, 2, 0.05f}, {5.0f, 2, 0.3f}, {0.1f, 0, 0.1f}};
    // A time equal to a step's end still belongs to that step (0.1 gives step 0), and a time past
    // the end is held at the last one (5.0 gives step 2). The time left comes out as t minus the
    // start of the step: 0.35 - 0.3 = 0.05, and 0.6 - 0.3 = 0.3 for the clamped 5.0.
    for (const auto& c : cases)
    {
        Anim().SetTime(c.t);
        EXPECT_EQ(Anim().GetStep(), c.step) << c.t;
        EXPECT_NEAR(Anim().GetTimeLeft(), c.left, 1e-5) << c.t;
        EXPECT_TRUE(Anim().IsAnyPlaying());
    }
    // A step whose time is used up moves on at once (to the step after it).
    Anim().Stop();
    Anim().SetTime(0.0f);
    EXPECT_EQ(Anim().GetStep(), 1u);
    EXPECT_FALSE(Anim().IsAnyPlaying()) << "the playing flag is restored";
    // Half of 0.6 s is 0.3, which is the end time of step 1, so step 1 is picked.
    Anim().SetProgress(0.5f); // 0.3 s
    EXPECT_EQ(Anim().GetStep(), 1u);
}

TEST_F(TextureAnimationComponentTest, DrawsTheFramesTexture)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::string home = testfolders::MakeProcessFolder("texanim-render-home");
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    cDirectXGraphics::SetDeviceFactory(nullptr);
    cDirectXGraphics::SetDisplayInfoSource(nullptr);
    cApplicationConfig* config = GetApplicationConfig();
    config->SetString("short_name", "texanimrender");
    EXPECT_TRUE(config->Load());
    cDirectXGraphics* g = GetGraphics();
    g->SetGameRect(0, 0, 1024, 768);
    cVideoSettings settings = g->GetSettings();
    settings.widescreen = false;
    ASSERT_TRUE(g->CreateDevice(settings));
    object->anim.SetModel("quad"); // textures again, now with a device
    object->UpdateInheritedFlags(true, true);
    // Draws one frame under identity matrices, so the quad's corners are not moved, and reads four
    // pixels back while the frame is still open. Points at a quarter and three quarters of each
    // side fall in the middle of a quadrant, away from the seams.
    auto frame = [&]() {
        g->BeginFrame();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t kind : {platform::tsWorld, platform::tsView, platform::tsProjection})
            cGraphics::Device()->SetTransform(kind, identity);
        if (cGraphicsTransforms* transforms = GetGraphicsTransforms())
        {
            transforms->SetViewMatrix(cMatrix4::Identity());
            transforms->SetProjectionMatrix(cMatrix4::Identity());
        }
        object->anim.Draw();
        std::vector<std::array<int, 3>> out;
        const uint32_t w = cGraphics::Device()->BackBufferWidth(), h = cGraphics::Device()->BackBufferHeight();
        for (auto [x, y] : {std::pair{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}})
        {
            std::vector<uint8_t> px;
            EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, x, y, 1, 1, px));
            // The pixel bytes come back blue first, hence px[2], px[1], px[0]. After a failed read
            // the -1 cannot pass for a colour, since each wanted one has a channel at 255.
            out.push_back({px.size() >= 3 ? px[2] : -1, px.size() >= 3 ? px[1] : -1, px.size() >= 3 ? px[0] : -1});
        }
        g->EndFrame();
        return out;
    };
    Anim().Play("walk"); // frame 0: texture "tex0", the four coloured quadrants
    const auto got = frame();
    const std::array<int, 3> want[4] = {{255, 255, 255}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::array<int, 3> first = got[0];
    int differing = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got[i][c], want[i][c], 3) << "quadrant " << i << " channel " << c;
        // Counts the quadrants unlike the first. got[0] equals itself, so 3 is the maximum, and a
        // picture in one flat colour gives 0.
        differing += got[i] != first ? 1 : 0;
    }
    EXPECT_EQ(differing, 3);
}
} // namespace
