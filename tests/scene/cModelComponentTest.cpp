/*
 * Tests the component that shows a model for a game object and the one that draws into a texture
 * and shows the result as a picture. The plain fixture checks properties, bounds and motions on
 * small scenes added by name. The drawing fixture adds a recording device and checks the order and
 * content of the calls it logs. The last fixture renders through OpenGL offscreen and reads pixels
 * back, which covers the blending and orientation that a call log cannot show.
 */
#include "support/TestFolders.h"
#include "scene/cModelComponent.h"

#include "graphics/GSceneTestSupport.h"
#include "support/GraphicsTestSupport.h"
#include "graphics/TextureTestSupport.h"
#include "graphics/cDirectXTexture.h"
#include "graphics/cDirectXVertexBuffer.h"
#include "graphics/cGraphicsTransforms.h"
#include "graphics/cModelAnimController.h"
#include "scene/cGameObject.h"
#include "scene/cRenderTargetComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A "geometry"-like object: it owns its model component.
class ModelObject : public cGameObject
{
public:
    // The owner is set before the component is attached to the object, so a model loaded later can
    // pass its bounds on to this object.
    explicit ModelObject(const std::string& name) : cGameObject(name, nullptr)
    {
        component.SetOwner(this);
        SetComponent(&component);
    }
    // The member component is destroyed before the base class destructor runs, so the base's
    // pointer to it has to be cleared here.
    ~ModelObject() override { SetComponent(nullptr); }
    cModelComponent component;
};

class ModelComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_scenes.Add("box", gscene::MakeBoxScene());
        m_scenes.Add("sample", gscene::MakeSampleScene());
    }
    // The object goes before the scenes its model comes from, and before a derived fixture drops
    // the transform state.
    void TearDown() override { m_object.reset(); }

    // Replaces the object of an earlier call, so references taken from that one, including those
    // from Model(), are no longer valid afterwards.
    ModelObject& Make(const std::string& model)
    {
        m_object = std::make_unique<ModelObject>("geometry");
        m_object->component.SetModel(model);
        return *m_object;
    }
    // Needs an earlier Make with a model that loads, because the instance pointer is dereferenced
    // without a check.
    cModelInstance& Model() { return *m_object->component.GetModelInstance(); }

    gscenetest::cScenes m_scenes;
    std::unique_ptr<ModelObject> m_object;
};

TEST_F(ModelComponentTest, BlendPropertiesReachEveryPart)
{
    // Without properties a part blends with source alpha and inverse source alpha. Intensive
    // changes the destination to one, which adds the model to the picture. The texts are matched
    // exactly: "True" leaves intensive off and "yes" turns alpha blending off, yet SetProperty
    // still returns true, since its result tells whether the property belongs to the component and
    // not whether the text made sense.
    struct Case
    {
        std::vector<std::pair<int, const char*>> props;
        bool enabled;
        int destination;  // 6 inverse source alpha, 2 one
    } cases[] = {
        {{}, true, 6},
        {{{spAlphaBlend, "false"}}, false, 0},
        {{{spIntensive, "true"}}, true, 2},
        {{{spIntensive, "1"}, {spAlphaBlend, "yes"}}, false, 0},
        {{{spIntensive, "True"}}, true, 6},
    };
    for (const Case& c : cases)
    {
        ModelObject& object = Make("box");
        // The part count is pinned first, since the loop over the parts would check nothing for an
        // empty model.
        ASSERT_EQ(Model().GetPartCount(), 1);
        for (const auto& [id, text] : c.props)
            EXPECT_TRUE(object.component.SetProperty(id, text));
        for (const cMaterialController& part : Model().GetParts())
        {
            const cBlendState& blend = part.m_material->GetBlendDescription();
            EXPECT_EQ(blend.enable, c.enabled);
            if (c.enabled)
            {
                EXPECT_EQ(blend.source, 5);
                EXPECT_EQ(blend.destination, c.destination);
            }
        }
    }
}

TEST_F(ModelComponentTest, FilterNamesMapToCodesOnTheFirstPart)
{
    // Names are case sensitive, and a text that is not known gives code 0, the same as point:
    // "Linear" and the empty text both end there.
    const std::pair<const char*, int> cases[] = {
        {"linear", 1}, {"true", 1}, {"Linear", 0}, {"anisotropic", 3}, {"point", 0}, {"", 0}};
    for (const auto& [text, code] : cases)
    {
        ModelObject& object = Make("box");
        // Set by name on the object, which hands the property on to its attached component.
        EXPECT_TRUE(object.SetProperty("filter", text));
        EXPECT_EQ(object.component.GetFilter(), code) << text;
        const cMaterial& material = *Model().GetParts()[0].m_material;
        ASSERT_FALSE(material.m_stages.empty());
        EXPECT_EQ(material.m_stages[0].GetSamplerKey().filter, code) << text;
    }
}

TEST_F(ModelComponentTest, OtherPropertiesAreNotTheComponents)
{
    ModelObject& object = Make("box");
    EXPECT_FALSE(object.component.SetProperty(spSort, "3"));
    std::string text;
    // The filter can be set but is not read back through the component, so the answer is false
    // here too.
    EXPECT_FALSE(object.component.GetProperty(spFilter, text));
}

// The opaque property marks the material of every part of the object's
// model, through the parts view of the model library's instances.
TEST_F(ModelComponentTest, TheOpaquePropertyMarksEveryPartsMaterial)
{
    ModelObject& object = Make("box");
    // Counts the parts that have a material, or just those whose material carries the opaque flag.
    auto count = [&](bool opaqueOnly) {
        int n = 0;
        for (const cMaterialController& part : Model().GetParts())
            if (part.m_material && (!opaqueOnly || (part.m_material->m_flags & cMaterial::kOpaque)))
                ++n;
        return n;
    };
    const int withMaterial = count(false);
    // With no materials the comparisons below would hold as 0 == 0 and show nothing.
    ASSERT_GT(withMaterial, 0);
    EXPECT_EQ(count(true), 0);
    object.SetProperty("opaque", "true");
    EXPECT_EQ(count(true), withMaterial);
    object.SetProperty("opaque", "false");
    EXPECT_EQ(count(true), 0);
}

TEST_F(ModelComponentTest, ModelGivesTheOwnerItsBounds)
{
    ModelObject& object = Make("box");
    const cBox3& box = object.GetTransform().m_localBounds;
    EXPECT_EQ(box.min.x, -1.0f);
    EXPECT_EQ(box.max.y, 1.0f);
    EXPECT_TRUE(object.GetTransform().m_boundsDirty);
    // A name without a scene empties the owner's bounds instead of leaving those of the previous
    // model.
    object.component.SetModel("box.missing");
    EXPECT_TRUE(object.GetTransform().m_localBounds.IsEmpty());
}

// The box has an instance but no animation controller, and the other name matches no scene added
// by the fixture. In both cases the motion calls do nothing and the queries give neutral answers:
// zero times, an empty name, not playing, and forward as the direction.
TEST_F(ModelComponentTest, MotionsWithoutControllerAnswerNothing)
{
    for (const char* model : {"box", "nothing.here"})
    {
        ModelObject& object = Make(model);
        cModelComponent& c = object.component;
        c.Play("loop");
        c.SetTime(1.0f);
        c.SetProgress(0.5f);
        c.Update(0.1f);
        c.Draw();
        EXPECT_EQ(c.GetLength(), 0.0f);
        EXPECT_EQ(c.GetTime(), 0.0f);
        EXPECT_FALSE(c.IsAnyPlaying());
        EXPECT_FALSE(c.IsPlaying("loop"));
        EXPECT_FALSE(c.IsCurrent("loop"));
        EXPECT_FALSE(c.IsLooping());
        EXPECT_TRUE(c.IsForward());
        EXPECT_EQ(c.GetCurrentName(), "");
    }
}

TEST_F(ModelComponentTest, MotionsDriveTheController)
{
    ModelObject& object = Make("sample.morph");
    cModelComponent& c = object.component;
    ASSERT_NE(Model().GetController(), nullptr);
    c.Play("loop");
    EXPECT_TRUE(c.IsPlaying("loop"));
    EXPECT_TRUE(c.IsCurrent("loop"));
    EXPECT_FALSE(c.IsPlaying("step"));
    EXPECT_EQ(c.GetCurrentName(), "loop");
    EXPECT_TRUE(c.IsLooping());
    // Through the object's motion facade, as forms use it.
    EXPECT_TRUE(object.GetMotion().IsPlaying("loop"));
    // The length asked for by name through the facade equals the component's own length, because
    // loop is the current motion.
    EXPECT_FLOAT_EQ(object.GetMotion().GetLength("loop"), c.GetLength());
    c.SetForward(false);
    EXPECT_FALSE(c.IsForward());
    c.Stop();
    EXPECT_FALSE(c.IsAnyPlaying());
    // Stopping ends playback but does not forget the motion, so loop is still the current one.
    EXPECT_TRUE(c.IsCurrent("loop"));
}

class ModelComponentDrawTest : public ModelComponentTest
{
protected:
    void SetUp() override
    {
        cDirectXVertexBuffer::ForgetCurrent();  // left by an earlier device
        ASSERT_NE(gfxtest::CreateRecordingGraphics(), nullptr);
        // The device does not carry the transform state (yet): bring our own.
        if (!GetGraphicsTransforms())
            m_transforms = std::make_unique<cGraphicsTransforms>();
        ModelComponentTest::SetUp();
    }
    void TearDown() override
    {
        // The device goes with the other services when the scenes are dropped.
        ModelComponentTest::TearDown();
        m_transforms.reset();
        // Later tests in the same process would otherwise go on getting the recording device and
        // its display data.
        cDirectXGraphics::SetDeviceFactory(nullptr);
        cDirectXGraphics::SetDisplayInfoSource(nullptr);
    }
    std::unique_ptr<cGraphicsTransforms> m_transforms;
    // Texture bindings and draws, in order.
    std::vector<std::string> Draws()
    {
        // rfind with position 0 is a prefix test. It keeps the bindings of texture stage 0 and the
        // indexed draws, so neighbours in the result show which texture a draw used.
        std::vector<std::string> draws;
        for (const std::string& call : gfxtest::Recorder()->Calls())
            if (call.rfind("SetTexture(0,", 0) == 0 || call.rfind("DrawIndexedPrimitive", 0) == 0)
                draws.push_back(call);
        return draws;
    }
};

TEST_F(ModelComponentDrawTest, OutlineModeOneDrawsTheWhiteOverlayFirst)
{
    ModelObject& object = Make("box");
    object.GetTransform().m_world.SetTranslation(0, 0, 10);
    ASSERT_NE(Model().GetVertexBuffer(), nullptr);
    ASSERT_NE(Model().GetIndexBuffer(), nullptr);
    ASSERT_NE(cGraphics::Current(), nullptr);
    gfxtest::Recorder()->ClearCalls();
    // A draw without an outline gives the baseline of one call, so the second call further down
    // can be put down to the outline mode.
    object.component.Draw();
    EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 1);

    // Mode 1 adds an overlay draw ahead of the normal one. The recorder keeps the last world
    // matrix, so reading z = 10 afterwards shows that the overlay's transform does not leak into
    // the normal draw.
    object.SetOutlineMode(1);
    gfxtest::Recorder()->ClearCalls();
    object.component.Draw();
    EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 2);
    float world[16];
    gfxtest::Recorder()->GetTransform(256, world);
    EXPECT_EQ(world[14], 10.0f);  // the last draw is the normal one
    // The white texture is bound for the first (overlay) draw.
    const std::vector<std::string> draws = Draws();
    ASSERT_GE(draws.size(), 3u);
    EXPECT_EQ(draws[0], "SetTexture(0," + std::to_string(cModelComponent::GetWhiteTexture()->Handle()) + ")");
    EXPECT_EQ(draws[1].rfind("DrawIndexedPrimitive", 0), 0u);
    float c[4];
    object.component.GetOverlayColor(c);
    EXPECT_EQ(c[3], 0.5f);
}

TEST_F(ModelComponentDrawTest, PooledTargetIsClearedAndDrawnPremultipliedAtHalfStrength)
{
    cRenderTargetComponent target;
    cDirectXGraphics* graphics = GetGraphics();
    target.SetColour(1, 0, 0, 0.5f);
    gfxtest::Recorder()->ClearCalls();
    // Begin pushes a target and clears it to transparent black. End pops it and draws the picture
    // as one quad, so the stack depth goes from 1 back to 0.
    target.BeginPooledTarget(0);
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 1u);
    EXPECT_NE(graphics->GetRenderTarget(), nullptr);
    EXPECT_TRUE(gfxtest::Recorder()->Has("Clear(7,00000000,1,0)"));
    target.EndPooledTarget();
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
    EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 1);
    const auto& calls = gfxtest::Recorder()->Calls();
    // Gives the distance from the end of the log to the last matching call, so a greater number
    // means an earlier call. The checks below compare the state calls with the draw in this way.
    auto last = [&](const std::string& c) { return std::find(calls.rbegin(), calls.rend(), c) - calls.rbegin(); };
    // Premultiplied (ONE, INVSRCALPHA) in force at the draw, tint (a, a, a, a) = 0x7f7f7f7f.
    const auto draw = last("DrawIndexedPrimitive(4,0,0,4,0,2)");
    EXPECT_GT(last("SetRenderState(19,2)"), draw);
    EXPECT_GT(last("SetRenderState(20,6)"), draw);
    // Alpha 0.5 becomes 127, or 0x7f, in all four channels, which is 2139062143 in decimal. The
    // red set above does not enter the tint: just the alpha scales the premultiplied picture.
    EXPECT_GT(last("SetRenderState(60,2139062143)"), draw);
    EXPECT_TRUE(gfxtest::Recorder()->Has("SetRenderState(7,1)"));  // depth test back on after the quad
}

TEST_F(ModelComponentDrawTest, OwnViewportIsClampedToTheTargetAndRestored)
{
    cRenderTargetComponent target;
    auto texture = textest::RenderTexture(1024, 768);
    // Larger than the 1024 x 768 texture on both sides, so both sizes have to be cut.
    target.SetViewport(0, 0, 2000, 2000, 0.0f, 1.0f);
    const platform::sRdViewport before = GetGraphicsTransforms()->GetLastViewport();
    target.BeginTarget(0xff000000u, texture.get());
    // The component's own stored viewport is cut down, not just the one passed to the device.
    EXPECT_EQ(target.GetViewport().width, 1024u);
    EXPECT_EQ(target.GetViewport().height, 768u);
    EXPECT_EQ(GetGraphicsTransforms()->GetLastViewport().width, 1024u);
    EXPECT_EQ(GetGraphicsTransforms()->GetLastViewport().height, 768u);
    target.EndTarget(texture.get());
    EXPECT_EQ(GetGraphics()->GetRenderTarget(), nullptr);
    EXPECT_EQ(GetGraphicsTransforms()->GetLastViewport().width, before.width);
    EXPECT_EQ(GetGraphicsTransforms()->GetLastViewport().height, before.height);

    // A smaller viewport: the picture samples only its part of the texture,
    // and the texture's used size comes back afterwards.
    target.SetViewport(0, 0, 512, 192, 0.0f, 1.0f);
    target.BeginTarget(0, texture.get());
    target.EndTarget(texture.get());
    // This is the matrix the picture was drawn with: 512 / 1024 = 0.5 across and 192 / 768 = 0.25
    // down. The material's own stage matrix is identity again by the end, so the next picture does
    // not inherit the scaling.
    const cMatrix4& sampled = GetGraphics()->GetTextureMatrix(0);
    EXPECT_FLOAT_EQ(sampled.m[0][0], 0.5f);
    EXPECT_FLOAT_EQ(sampled.m[1][1], 0.25f);
    EXPECT_EQ(texture->GetWidth(), 1024u);
    EXPECT_EQ(texture->GetHeight(), 768u);
    EXPECT_FLOAT_EQ(texture->GetUVScale()[0], 1.0f);
    EXPECT_EQ(target.GetMaterial()->m_stages[0].GetMatrix(), cMatrix4::Identity());
}

TEST_F(ModelComponentDrawTest, PictureIsMappedOntoTheOwnModel)
{
    cGameObject owner("screen", nullptr);
    owner.GetTransform().m_world.SetTranslation(0, 0, 7);
    cRenderTargetComponent target;
    target.SetOwner(&owner);
    // The model gives the owner its bounds as usual, but the component answers null when asked for
    // the instance. Callers must not expect to reach the model's parts through it.
    target.SetModel("box");
    EXPECT_EQ(target.GetModelInstance(), nullptr) << "the model is never handed out";
    EXPECT_EQ(owner.GetTransform().m_localBounds.max.y, 1.0f);
    auto texture = textest::RenderTexture(64, 64);
    target.SetColour(1, 1, 1, 0.5f);
    gfxtest::Recorder()->ClearCalls();
    target.DrawPicture(texture.get());
    const auto& calls = gfxtest::Recorder()->Calls();
    auto last = [&](const std::string& c) { return std::find(calls.rbegin(), calls.rend(), c) - calls.rbegin(); };
    // Searched by prefix because the arguments of the draw depend on the model's vertex and index
    // counts. The assertion after it makes sure a draw was found before distances are compared
    // with it.
    const auto draw = std::find_if(calls.rbegin(), calls.rend(), [](const std::string& c) {
                          return c.rfind("DrawIndexedPrimitive", 0) == 0;
                      }) - calls.rbegin();
    ASSERT_LT(size_t(draw), calls.size());
    EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 1);
    EXPECT_GT(last("SetTexture(0," + std::to_string(texture->Handle()) + ")"), draw);
    EXPECT_GT(last("SetRenderState(19,2)"), draw);  // premultiplied: ONE, INVSRCALPHA
    EXPECT_GT(last("SetRenderState(20,6)"), draw);
    EXPECT_GT(last("SetRenderState(60,2139062143)"), draw);  // (a, a, a, a)
    float world[16];
    gfxtest::Recorder()->GetTransform(platform::tsWorld, world);
    EXPECT_EQ(world[14], 7.0f) << "the owner's place, not the screen quad's";
}

TEST_F(ModelComponentDrawTest, OpaqueOwnersWriteDepthWhereItIsOffByDefault)
{
    ModelObject& object = Make("box");
    cGraphics* graphics = cGraphics::Current();
    const std::string on = "SetRenderState(14,1)", off = "SetRenderState(14,0)";
    // Depth writing is switched for the draw in one case alone, an opaque owner while it is off by
    // default: once on before and once off after. In the other three the state is left as it is,
    // so neither call may appear.
    struct Case
    {
        bool offByDefault, opaque;
        int ons, offs;
    } cases[] = {{false, false, 0, 0}, {false, true, 0, 0}, {true, false, 0, 0}, {true, true, 1, 1}};
    for (const Case& c : cases)
    {
        graphics->SetDepthWriteOffByDefault(c.offByDefault);
        // Set before the log is cleared, so the test's own state change is not counted with those
        // made by Draw.
        graphics->SetZWrite(!c.offByDefault);
        object.GetProperties().SetFlag(ofOpaque, c.opaque);
        gfxtest::Recorder()->ClearCalls();
        object.component.Draw();
        EXPECT_EQ(gfxtest::Recorder()->Count("DrawIndexedPrimitive"), 1);
        EXPECT_EQ(gfxtest::Recorder()->Count(on), c.ons) << c.offByDefault << c.opaque;
        EXPECT_EQ(gfxtest::Recorder()->Count(off), c.offs) << c.offByDefault << c.opaque;
        EXPECT_EQ(graphics->GetZWrite(), !c.offByDefault) << "restored";
    }
    graphics->SetDepthWriteOffByDefault(false);
}

// On OpenGL through the offscreen driver, pixels read back.
class RenderTargetPictureTest : public ::testing::Test
{
protected:
    // The member order has to match the vertex format given in DrawQuad: a position with rhw, a
    // packed colour and one pair of texture coordinates.
    struct sVertex
    {
        float x, y, z, rhw;
        uint32_t color;
        float u, v;
    };

    void SetUp() override
    {
        // The 0 keeps a video driver already chosen in the environment. The data folder below is
        // always replaced, so the test does not work in the user's own one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::string home = testfolders::MakeProcessFolder("rt-picture-home");
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        cDirectXVertexBuffer::ForgetCurrent();
        // Without a factory the graphics object creates its real device, which this fixture needs
        // for reading pixels.
        cDirectXGraphics::SetDeviceFactory(nullptr);
        cDirectXGraphics::SetDisplayInfoSource(nullptr);
        graphics = GetGraphics();
        graphics->SetGameRect(0, 0, 1024, 768);
        cVideoSettings s = graphics->GetSettings();
        s.widescreen = false;
        ASSERT_TRUE(graphics->CreateDevice(s));
        graphics->SetLighting(false);
        if (!GetGraphicsTransforms())
            transforms = std::make_unique<cGraphicsTransforms>();
    }
    void TearDown() override
    {
        // The buffer belongs to the device, so it has to be released before the singletons are
        // destroyed. A handle of 0 means that no quad was drawn.
        if (vb != 0 && cGraphics::Device())
            cGraphics::Device()->ReleaseVertexBuffer(vb);
        transforms.reset();
        SingletoneBase::DestroyAll();
        cDirectXVertexBuffer::ForgetCurrent();
    }

    // A pre-transformed quad in the vertex colour, straight to the device.
    void DrawQuad(float l, float t, float r, float b, uint32_t color)
    {
        platform::cRenderDevice* d = cGraphics::Device();
        // Created on the first quad and reused by later ones, each of which overwrites all four
        // vertices.
        if (vb == 0)
            vb = d->CreateVertexBuffer(sizeof(sVertex) * 4, true);
        sVertex v[4] = {{l, t, 0.5f, 1, color, 0, 0}, {r, t, 0.5f, 1, color, 1, 0}, {r, b, 0.5f, 1, color, 1, 1},
                        {l, b, 0.5f, 1, color, 0, 1}};
        d->UpdateVertexBuffer(vb, 0, v, sizeof v);
        d->SetFVF(platform::fvfXYZRHW | platform::fvfDiffuse | platform::fvfTex1);
        d->SetStreamSource(vb, sizeof(sVertex));
        d->SetIndices(graphics->GetQuadIndexBuffer());
        // Colour and alpha both come straight from the vertex, so whatever texture is still bound
        // has no influence on the quad.
        cTextureStageState diffuse;
        diffuse.colorOp = diffuse.alphaOp = cTextureStageState::kSelectArg1;
        diffuse.colorArg1 = diffuse.alphaArg1 = cTextureStageState::kDiffuse;
        graphics->SetTextureStageState(0, diffuse);
        graphics->SetBlendState(graphics->GetBlendState(cBlendState()));
        // Four vertices and two triangles, put together by the shared quad index buffer.
        graphics->DrawIndexed(0, 4, 0, 2);
    }

    // Reads one pixel of the output. The bytes arrive as blue, green, red, and are turned round so
    // that index 0 is red.
    std::array<int, 3> Rgb(uint32_t x, uint32_t y)
    {
        std::vector<uint8_t> px;
        EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, x, y, 1, 1, px));
        return {px[2], px[1], px[0]};
    }

    cDirectXGraphics* graphics = nullptr;
    std::unique_ptr<cGraphicsTransforms> transforms;
    platform::RdHandle vb = 0;
};

TEST_F(RenderTargetPictureTest, HalfAlphaPictureOverBlueIsUntintedAndUpright)
{
    cRenderTargetComponent target;
    target.SetColour(1, 0, 0, 0.5f);
    graphics->BeginFrame();
    ASSERT_TRUE(graphics->CheckDevice());
    // The background is opaque blue, so each pixel shows how much of it the picture lets through.
    graphics->Clear(platform::kClearTarget | platform::kClearZBuffer, 0xff0000ff, 1.0f, 0);
    target.BeginPooledTarget(0);
    DrawQuad(0, 0, 1024, 100, 0xffff0000);  // red band along the top
    // At half strength the red band gives 0.5 * 255 of red and lets 1 - 0.5 of the blue through,
    // about (128, 0, 128).
    target.EndPooledTarget();
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
    const auto band = Rgb(500, 10);
    EXPECT_NEAR(band[0], 128, 3);
    EXPECT_NEAR(band[1], 0, 3);
    EXPECT_NEAR(band[2], 128, 3);
    // The band fills rows 0 to 99. Drawn upside down it would cover rows 668 to 767, so red at row
    // 700 would show a flipped picture.
    const auto below = Rgb(500, 700);  // transparent picture: the blue stays
    EXPECT_NEAR(below[0], 0, 3);
    EXPECT_NEAR(below[2], 255, 3);
    graphics->EndFrame();
}

}  // namespace
