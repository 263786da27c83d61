/*
 * Checks how a target object gathers its children's meshes into shared vertex and index buffers
 * and draws them in batches. The first group renders on a recording device and compares batches,
 * buffer contents and draw calls, including what happens when the buffers overflow. The second
 * group draws on a real device and compares pixels of the batched scene with those of the same
 * children under a plain object. Both use the meshes of MakeTargetScene, whose sizes are chosen to
 * hit the exact limits.
 */
#include "support/TestFolders.h"
#include "ObjectTestSupport.h"
#include "gscene_writer/GSceneWriter.h"
#include "resources/cResourceManager.h"
#include "graphics/cModelInstance.h"
#include "scene/cGameComponent.h"
#include "scene/cGameTargetObject.h"

#include <gtest/gtest.h>

namespace
{
using gscene::sSceneDescription;

// The game's fatal sink: the line, then the end of the process. Exit handlers
// are skipped, as the child's singletons outlive the device-resource list.
void FatalSink(int level, const char*, int, const char* message)
{
    // Lower levels are dropped, so only the fatal line reaches stderr, where the death tests match
    // it. Their expected exit code is the 3 below.
    if (level != llFatal)
        return;
    std::fprintf(stderr, "%s\n", message);
    std::_Exit(3);
}

// Quad subsets of one texture over the box's quad (buffer 0, indices 0..5).
uint32_t AddSubset(sSceneDescription& s, const std::string& texture, uint32_t firstIndex, uint32_t primitives)
{
    s.textureNames.push_back(s.String(texture));
    const uint32_t t = uint32_t(s.textureNames.size() - 1);
    s.subsets.push_back(gscene::sSubset{firstIndex, primitives, {0, 0}, {t, t + 1}});
    return uint32_t(s.subsets.size() - 1);
}

// Ranges are half open. The vertex and index ranges lie in buffers vb and ib, the subset range in
// the scene's subset list.
void AddMesh(sSceneDescription& s, const std::string& name, uint32_t vb, gscene::sRange vertices, uint32_t ib,
             gscene::sRange indices, gscene::sRange subsets)
{
    gscene::sMesh m = gscene::MakeMesh(s.String(name), vb, vertices, ib, indices);
    m.subsets = subsets;
    s.meshes.push_back(m);
}

// "a" and "b": the quad textured tex_a / tex_b; "two": the quad as two
// one-triangle parts; "big": 9999 vertices, one triangle; "one": 4 vertices;
// "many": the quad with 30003 indices.
sSceneDescription MakeTargetScene()
{
    sSceneDescription s = gscene::MakeBoxScene();
    // Only the buffers of the box scene are kept; its meshes, subsets and textures make way for
    // the ones below.
    s.meshes.clear();
    s.subsets.clear();
    s.textureNames.clear();
    uint32_t i = AddSubset(s, "tex_a", 0, 2);
    AddMesh(s, "a", 0, {0, 4}, 0, {0, 6}, {i, i + 1});
    i = AddSubset(s, "tex_b", 0, 2);
    AddMesh(s, "b", 0, {0, 4}, 0, {0, 6}, {i, i + 1});
    i = AddSubset(s, "tex_a", 0, 1);
    // The second part starts at index 3, the quad's second triangle. It directly follows the first
    // subset, so {i, i + 2} covers both.
    AddSubset(s, "tex_a", 3, 1);
    AddMesh(s, "two", 0, {0, 4}, 0, {0, 6}, {i, i + 2});

    // Becomes vertex buffer 1, the number used by "big" and "one". Its index buffer holds a single
    // triangle, so many vertices come with few indices.
    gscene::sVertexBufferSource big;
    big.fvf = 0x102;
    big.vertexCount = 10000;
    for (uint32_t v = 0; v < big.vertexCount; ++v)
        gscene::AppendVertexXyzUv(big.data, float(v % 100), float(v / 100), 0, 0, 0);
    s.vertexBuffers.push_back(big);
    s.indexBuffers.push_back({0, 1, 2});
    i = AddSubset(s, "tex_a", 0, 1);
    AddMesh(s, "big", 1, {0, 9999}, 1, {0, 3}, {i, i + 1});
    AddMesh(s, "one", 1, {0, 4}, 1, {0, 3}, {i, i + 1});

    // The opposite case: 10001 triangles over only four vertices, as index buffer 2. The order in
    // which the buffers are pushed fixes these numbers.
    std::vector<uint16_t> many;
    for (uint32_t k = 0; k < 10001; ++k)
        many.insert(many.end(), {0, 1, 2});
    s.indexBuffers.push_back(many);
    i = AddSubset(s, "tex_a", 0, 10001);
    AddMesh(s, "many", 0, {0, 4}, 2, {0, 30003}, {i, i + 1});
    return s;
}

class TargetGeometryTest : public objtest::DeviceSceneTest
{
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        m_scenes.Add("objs", MakeTargetScene());
        GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/scene_objects");
        // The factory returns a general object, and the cast confirms that the type name gave a
        // cGameTargetObject. The tests reach its geometry through this pointer.
        target = dynamic_cast<cGameTargetObject*>(
            manager->GetFactory().Create("target_object", "target", manager->GetRoot()));
        ASSERT_NE(target, nullptr);
    }
    void TearDown() override
    {
        delete target; // children give their models back while the resources live
        DeviceSceneTest::TearDown();
    }
    // Creates a child with one of the "objs" meshes, under the target unless another parent is
    // given. The running number keeps names apart when a mesh is used more than once.
    cGameObject* Child(const std::string& object, cGameObject* parent = nullptr)
    {
        cGameObject* child = manager->GetFactory().Create("geometry", object + std::to_string(m_next++),
                                                          parent ? parent : target);
        child->SetModel("objs." + object);
        return child;
    }
    void AddChildren(std::initializer_list<const char*> objects)
    {
        for (const char* object : objects)
            Child(object);
    }
    // Updates the scene and renders it once. The recorder is cleared between the two, so Draws()
    // counts only the calls of the render.
    void Frame()
    {
        manager->Update(0.0f);
        Recorder().ClearCalls();
        manager->GetRenderer().Render(manager->GetRoot());
    }
    const cTargetGeometry& Geometry() { return target->GetGeometry(); }
    static int Draws() { return Recorder().Count("DrawIndexedPrimitive"); }

    // Created in SetUp and deleted in TearDown, along with its children.
    cGameTargetObject* target = nullptr;
    int m_next = 0;
};

TEST_F(TargetGeometryTest, RunsOfOneTextureDrawAsOneBatchEach)
{
    AddChildren({"a", "a", "b"});
    Frame();
    ASSERT_EQ(Geometry().GetBatches().size(), 2u);
    // Two quads of 6 indices form the first batch; b has another texture and starts the second at
    // index 12.
    EXPECT_EQ(Geometry().GetBatches()[0].indexCount, 12u);
    EXPECT_EQ(Geometry().GetBatches()[1].firstIndex, 12u);
    EXPECT_EQ(Geometry().GetUsedVertices(), 12u);
    EXPECT_EQ(Draws(), 2);
    // The arguments are primitive type, base vertex, lowest vertex, vertex count, first index and
    // triangle count. Both batches pass all 12 vertices in use and differ only in their index
    // range.
    EXPECT_TRUE(Recorder().Has("DrawIndexedPrimitive(4,0,0,12,0,4)"));
    EXPECT_TRUE(Recorder().Has("DrawIndexedPrimitive(4,0,0,12,12,2)"));
    // The indices of the second child start at its first vertex.
    const uint16_t* indices = Geometry().GetIndexBuffer().GetData();
    // The quad's own indices 0 1 2 0 2 3 are raised by 4, the vertices of the first child.
    EXPECT_EQ(std::vector<uint16_t>(indices + 6, indices + 12), (std::vector<uint16_t>{4, 5, 6, 4, 6, 7}));
}

TEST_F(TargetGeometryTest, VerticesCarryTargetSpaceColourAndUv)
{
    target->GetTransform().m_local.m[3][0] = 10.0f;
    // The matrix is written directly here, so the flag that the world matrix is out of date is set
    // by hand.
    target->GetTransform().m_worldDirty = true;
    cGameObject* child = Child("a");
    child->GetTransform().m_local.m[3][0] = 15.0f; // 25 in the world
    child->GetTransform().m_worldDirty = true;
    child->GetTransform().SetColor(1.0f, 0.0f, 0.0f, 0.5f);
    Frame();
    const uint8_t* v = Geometry().GetVertexBuffer().GetData();
    float position[3], uv[2];
    uint32_t colour;
    std::memcpy(position, v, 12);
    std::memcpy(&colour, v + 12, 4);
    std::memcpy(uv, v + 16, 8);
    // -1 + 15 = 14: the child's own matrix is applied but the target's 10 is not. World space
    // would have given 24.
    EXPECT_FLOAT_EQ(position[0], 14.0f) << "first corner (-1, 1) moved by 15 in the target";
    EXPECT_FLOAT_EQ(position[1], 1.0f);
    // Packed as alpha, red, green, blue; alpha 0.5 becomes 0x80.
    EXPECT_EQ(colour, 0x80ff0000u);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    // 12 bytes of position, 4 of colour and 8 of texture coordinates.
    EXPECT_EQ(Geometry().GetVertexBuffer().GetStride(), 24u);
}

TEST_F(TargetGeometryTest, SeparateChildIsDrawnInItsPlaceAndSplitsTheRun)
{
    AddChildren({"a", "two", "a"});
    Frame();
    const auto& batches = Geometry().GetBatches();
    // A mesh of two parts is not merged but gets an entry that points at its object. The two "a"
    // children stay in separate batches although they share a texture, which keeps the drawing
    // order.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].object, nullptr);
    EXPECT_NE(batches[1].object, nullptr);
    EXPECT_EQ(batches[2].object, nullptr);
    // The third batch starts right after the 6 indices of the first: the separate child takes no
    // room in the buffers.
    EXPECT_EQ(batches[2].firstIndex, 6u);
    EXPECT_EQ(Draws(), 4) << "two batches and the two parts";
}

TEST_F(TargetGeometryTest, TransparentChildAddsNothing)
{
    AddChildren({"a", "a", "b"});
    target->GetChildren()[0]->GetTransform().SetColor(1, 1, 1, 0);
    Frame();
    // The child with alpha 0 is left out, so two quads of 4 vertices remain. One "a" and one "b"
    // still make two batches.
    EXPECT_EQ(Geometry().GetUsedVertices(), 8u);
    EXPECT_EQ(Geometry().GetBatches().size(), 2u);
}

TEST_F(TargetGeometryTest, SingleTextureDrawsEveryMatchingChildInOneCall)
{
    AddChildren({"a", "b", "a"});
    // With a texture set on the target, children that use it go into one batch even when another
    // child stands between them.
    target->SetTexture(cTargetGeometry::kFormat, "tex_a");
    Frame();
    EXPECT_TRUE(Geometry().IsSingleTexture());
    EXPECT_EQ(Geometry().GetUsedVertices(), 8u);
    EXPECT_TRUE(Recorder().Has("DrawIndexedPrimitive(4,0,0,8,0,4)"));
    EXPECT_EQ(Draws(), 2) << "the batch, and the other texture's child through the renderer";
}

TEST_F(TargetGeometryTest, UnchangedChildrenAreNotRewritten)
{
    AddChildren({"a", "a", "b"});
    Frame();
    // The first frame writes all three children, an unchanged frame writes none, and a change of
    // colour or position writes only the child concerned.
    EXPECT_EQ(Geometry().GetWrittenChildren(), 3u);
    Frame();
    EXPECT_EQ(Geometry().GetWrittenChildren(), 0u);
    cGameObject* second = target->GetChildren()[1];
    second->GetTransform().SetColor(0.5f, 0.5f, 0.5f, 1.0f);
    Frame();
    EXPECT_EQ(Geometry().GetWrittenChildren(), 1u);
    second->GetTransform().m_local.m[3][1] = 3.0f;
    second->GetTransform().m_worldDirty = true;
    Frame();
    EXPECT_EQ(Geometry().GetWrittenChildren(), 1u);
    // A new child in front changes the order: everyone after it is rewritten.
    Child("b")->MoveInParent(true);
    Frame();
    // The new child and the three behind it, whose places in the buffers have all moved.
    EXPECT_EQ(Geometry().GetWrittenChildren(), 4u);
}

TEST_F(TargetGeometryTest, LightingIsOffWhileBatchesDraw)
{
    AddChildren({"a", "b"});
    Frame();
    // Lighting is switched on first, so that the target has something to turn off and restore.
    // Draw is then called directly, and the record holds only its own calls.
    graphics->SetLighting(true);
    Recorder().ClearCalls();
    target->Draw();
    const long off = IndexOf("SetRenderState(137,0)");
    const long on = IndexOf("SetRenderState(137,1)");
    ASSERT_GE(off, 0);
    EXPECT_GT(on, off);
    // Every draw call recorded after the switch-off must come before lighting is switched on
    // again.
    for (long i = off; i < static_cast<long>(Recorder().Calls().size()); ++i)
        if (Recorder().Calls()[size_t(i)].rfind("DrawIndexedPrimitive", 0) == 0)
            EXPECT_LT(i, on);
    EXPECT_TRUE(graphics->GetLighting());
}

TEST_F(TargetGeometryTest, OverflowIsFatalBeforeAnythingPastTheCapacity)
{
    // 3 * 9999 + 4 = 30001 vertices, one more than fits. The last child is the one that goes over.
    AddChildren({"big", "big", "big", "one"});
    EXPECT_EXIT(
        {
            SetLogSink(&FatalSink);
            Frame();
        },
        ::testing::ExitedWithCode(3), "targetgeometry vb overflow 30001/30000");
}

TEST_F(TargetGeometryTest, IndexOverflowIsFatalToo)
{
    // One child with 10001 * 3 = 30003 indices but only 4 vertices: indices have the same limit of
    // 30000 and the same message.
    AddChildren({"many"});
    EXPECT_EXIT(
        {
            SetLogSink(&FatalSink);
            Frame();
        },
        ::testing::ExitedWithCode(3), "targetgeometry vb overflow 30003/30000");
}

TEST_F(TargetGeometryTest, OverflowWithALogSinkLeavesTheFrameEmpty)
{
    AddChildren({"a", "many"});
    Frame();
    // When the sink returns, the whole frame is dropped, including the "a" that had fitted before
    // the overflow.
    EXPECT_EQ(Geometry().GetUsedIndices(), 0u);
    EXPECT_TRUE(Geometry().GetBatches().empty());
    EXPECT_EQ(Draws(), 0);
}
} // namespace

// ---------------------------------------------------------------- on OpenGL

#include "foundation/cApplicationConfig.h"

#include <array>
#include <filesystem>

namespace
{
// Draws through an actual device and reads pixels back, so no calls are recorded here.
class TargetRenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The last argument 0 keeps a video driver already chosen in the environment. The data
        // folder below is replaced in any case, so the test does not write to the user's own.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        const std::string home = testfolders::MakeProcessFolder("target-render-home");
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        cDirectXGraphics::SetDeviceFactory(nullptr);
        cDirectXGraphics::SetDisplayInfoSource(nullptr);
        scenes = std::make_unique<gscenetest::cScenes>();
        cApplicationConfig* config = GetApplicationConfig();
        config->SetString("short_name", "targetrender");
        EXPECT_TRUE(config->Load());
        graphics = GetGraphics();
        graphics->SetGameRect(0, 0, 1024, 768);
        cVideoSettings settings = graphics->GetSettings();
        settings.widescreen = false;
        ASSERT_TRUE(graphics->CreateDevice(settings));
        // Created only if none exist yet, and then owned by the fixture.
        if (!GetGraphicsTransforms())
            transforms = std::make_unique<cGraphicsTransforms>();
        scenes->Add("objs", MakeTargetScene());
        GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/scene_objects");
        manager = GetSceneManager();
    }
    void TearDown() override
    {
        // The objects go first, while the scene and its resources are still there.
        delete holder;
        holder = nullptr;
        transforms.reset();
        scenes.reset(); // ends every singleton
    }
    // Children A, A, B side by side, shrunk to a quarter.
    void Build(const char* type)
    {
        delete holder;
        holder = manager->GetFactory().Create(type, "holder", manager->GetRoot());
        const char* models[] = {"a", "a", "b"};
        for (int i = 0; i < 3; ++i)
        {
            cGameObject* child = manager->GetFactory().Create("geometry", "c" + std::to_string(i), holder);
            child->SetModel(std::string("objs.") + models[i]);
            cMatrix4& m = child->GetTransform().m_local;
            // The quad reaches from -1 to 1, so each child spans 0.25 to either side of its
            // centre. With centres at x -0.6, 0 and 0.6 they do not overlap.
            m.m[0][0] = m.m[1][1] = 0.25f;
            m.m[3][0] = -0.6f + 0.6f * float(i);
            m.m[3][1] = 0.3f * float(i - 1);
            child->GetTransform().m_worldDirty = true;
        }
        holder->OnLoaded();
        manager->Update(0.0f);
    }
    // Renders once and returns red, green and blue at four points. With identity view and
    // projection, a child's position is also its place in clip space.
    std::vector<std::array<int, 3>> Frame()
    {
        graphics->BeginFrame();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (uint32_t kind : {platform::tsWorld, platform::tsView, platform::tsProjection})
            cGraphics::Device()->SetTransform(kind, identity);
        if (cGraphicsTransforms* t = GetGraphicsTransforms())
        {
            t->SetViewMatrix(cMatrix4::Identity());
            t->SetProjectionMatrix(cMatrix4::Identity());
        }
        manager->GetRenderer().Render(manager->GetRoot());
        std::vector<std::array<int, 3>> out;
        const float w = float(cGraphics::Device()->BackBufferWidth()), h = float(cGraphics::Device()->BackBufferHeight());
        // Centres of the three children and a point outside them (clip space to pixels, y down).
        for (auto [x, y] : {std::pair{-0.6f, -0.3f}, {0.0f, 0.0f}, {0.6f, 0.3f}, {0.0f, 0.8f}})
        {
            std::vector<uint8_t> px;
            // On a buffer of 1024 by 768, the point (-0.6, -0.3) is pixel (204, 499). It is read
            // before EndFrame, while the picture is still in the back buffer.
            EXPECT_TRUE(cGraphics::Device()->ReadPixels(0, uint32_t((x + 1) * 0.5f * w), uint32_t((1 - y) * 0.5f * h), 1,
                                                        1, px));
            // Bytes arrive as blue, green, red and are turned round. A failed read gives -1, which
            // matches no expected colour.
            out.push_back({px.size() >= 3 ? px[2] : -1, px.size() >= 3 ? px[1] : -1, px.size() >= 3 ? px[0] : -1});
        }
        graphics->EndFrame();
        return out;
    }

    // Reset last in TearDown, since the other members depend on what it ends.
    std::unique_ptr<gscenetest::cScenes> scenes;
    std::unique_ptr<cGraphicsTransforms> transforms;
    cDirectXGraphics* graphics = nullptr;
    cSceneManager* manager = nullptr;
    cGameObject* holder = nullptr;
};

TEST_F(TargetRenderTest, BatchedSceneLooksLikeTheUnbatchedOne)
{
    Build("object");
    const auto plain = Frame();
    Build("target_object");
    const auto batched = Frame();
    // Without this check the pictures could agree although nothing was batched.
    ASSERT_EQ(dynamic_cast<cGameTargetObject*>(holder)->GetGeometry().GetBatches().size(), 2u);
    const std::array<int, 3> want[4] = {{255, 0, 0}, {255, 0, 0}, {0, 0, 255}, {0, 0, 0}};
    for (size_t i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_NEAR(batched[i][c], plain[i][c], 2) << "point " << i << " channel " << c;
            // The plain picture is held against fixed colours as well, red for tex_a, blue for
            // tex_b and black outside, so two equally empty pictures do not pass.
            EXPECT_NEAR(plain[i][c], want[i][c], 2) << "point " << i << " channel " << c;
        }
}
} // namespace
