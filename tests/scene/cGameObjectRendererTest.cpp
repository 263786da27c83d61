/*
 * Renders small trees of probe objects and compares the log of draws, lighting switches and camera
 * changes with the expected order. Probes and the fake device write to one shared log, in which
 * device entries contain a colon and object names do not, so Drawn can pick out the objects. A
 * frame needs UpdateInheritedFlags before Render, since sorting and pruning work on the resolved
 * transforms, alpha and flags. The outline tests at the end leave the fakes and run the scene
 * manager on a recording device, where the exact device calls can be checked.
 */
#include "SceneTestSupport.h"

#include "foundation/SingletoneBase.h"
#include "graphics/cGraphics.h"
#include "platform/RecordingDevice.h"
#include "scene/cGameObjectRenderer.h"
#include "scene/cOutlineDrawer.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
using Log = std::vector<std::string>;

// Gives distinct addresses to compare, with no camera behind them, so they must never be
// dereferenced. The id must be 0 to 3.
cCameraView* FakeCamera(int id)
{
    static char cameras[4];
    return reinterpret_cast<cCameraView*>(&cameras[id]);
}

// Drawn whenever collected; a camera of its own is handed to its subtree,
// as camera objects do.
class DrawProbe : public cGameObject
{
public:
    DrawProbe(const std::string& name, cGameObject* parent, Log* log) : cGameObject(name, parent), m_log(log)
    {
        // A probe has no component, and without this flag such an object adds no entry of its own.
        GetProperties().SetFlag(ofAlwaysCollect, true);
    }
    void Draw() override { m_log->push_back(GetName()); }
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override
    {
        if (!ownCamera)
            return CollectRenderablesEx(entries, camera, true);
        // A local copy goes down the subtree, so the caller's camera is unchanged for the siblings
        // that follow.
        cCameraView* mine = ownCamera;
        CollectRenderablesEx(entries, mine, true);
    }
    cCameraView* ownCamera = nullptr;

private:
    Log* m_log;
};

class RecordingSceneDevice : public iSceneRenderDevice
{
public:
    explicit RecordingSceneDevice(Log* log) : m_log(log) {}
    bool GetLighting() override { return lighting; }
    void SetLighting(bool on) override
    {
        lighting = on;
        m_log->push_back(on ? "lighting:on" : "lighting:off");
    }
    void ApplyCamera(cCameraView* camera) override
    {
        // A pointer that is none of the four fakes, null included, leaves no trace in the log.
        for (int i = 0; i < 4; ++i)
            if (camera == FakeCamera(i))
                m_log->push_back("camera:" + std::to_string(i));
    }
    bool lighting = false;

private:
    Log* m_log;
};

class FakeLight : public iSceneLight
{
public:
    void Enable() override { slot = true; ++enables; }
    void Disable() override { slot = false; ++disables; }
    bool HasSlot() const override { return slot; }
    // Open to the tests, so that a light can start with a slot left over from an earlier frame.
    bool slot = false;
    int enables = 0, disables = 0;
};

class RendererTest : public ::testing::Test
{
protected:
    RendererTest() { renderer.SetDevice(&device); }

    DrawProbe* Add(const std::string& name, cGameObject* parent = nullptr)
    {
        // The parent owns the probe; without one given it goes under the root.
        return new DrawProbe(name, parent ? parent : &root, &log);
    }
    static void Place(cGameObject* o, int sort, float z, float alpha = 1.0f, bool opaque = false)
    {
        o->SetSortOrder(sort);
        o->GetTransform().m_local.SetTranslation(0, 0, z);
        // The local matrix is written directly, so the world matrix has to be marked as out of
        // date by hand.
        o->GetTransform().m_worldDirty = true;
        o->GetTransform().SetColor(1, 1, 1, alpha);
        o->GetProperties().SetFlag(ofOpaque, opaque);
    }
    void RenderFrame()
    {
        // Resolves world positions and effective alpha first; Render alone would sort by old
        // values.
        root.UpdateInheritedFlags(false, false);
        renderer.Render(&root);
    }
    Log Drawn() const
    {
        Log drawn;
        std::copy_if(log.begin(), log.end(), std::back_inserter(drawn),
                     [](const std::string& s) { return s.find(':') == std::string::npos; });
        return drawn;
    }

    // The order matters: the device keeps a pointer to the log and the renderer a reference to the
    // lights, so both come earlier. The root is last, so the objects go before everything they
    // write to.
    Log log;
    RecordingSceneDevice device{&log};
    cSceneLightList lights;
    cGameObjectRenderer renderer{lights};
    cGameObject root{"root", nullptr};
};
} // namespace

TEST_F(RendererTest, SortOrderThenOpaqueThenFarthestFirst)
{
    Place(Add("late"), 1, 0, 1, true);
    Place(Add("glass"), 0, 5, 0.5f);
    Place(Add("near_wall"), 0, 1, 1, true);
    Place(Add("far_wall"), 0, 3, 1, true);
    Place(Add("smoke"), 0, 10, 0.5f);
    Place(Add("almost"), 0, 20, 0.99f, true); // opaque flag, but not at alpha 1
    RenderFrame();
    // Sort order 0 comes before 1. Within it the opaque walls go first, z 3 before z 1, then the
    // translucent ones at z 20, 10 and 5. "almost" joins these because of its alpha of 0.99, and
    // "late" is last although it is opaque.
    EXPECT_EQ(Drawn(), (Log{"far_wall", "near_wall", "almost", "smoke", "glass", "late"}));
    EXPECT_GE(renderer.GetEntries().capacity(), cGameObjectRenderer::kReservedEntries);
}

// Past the size where a plain sort stops keeping ties in place.
TEST_F(RendererTest, EntriesThatTieDrawInTreeOrder)
{
    Log expected;
    for (int i = 0; i < 40; ++i)
    {
        // Every third object is translucent: 14 of the 40, against 26 opaque, all at the same
        // depth and sort order.
        const std::string name = "tie" + std::to_string(i);
        Place(Add(name), 0, 0, i % 3 == 0 ? 0.5f : 1.0f, i % 3 != 0);
        if (i % 3 != 0)
            expected.push_back(name);
    }
    // The translucent group follows the opaque one, again in the order the objects were added.
    for (int i = 0; i < 40; i += 3)
        expected.push_back("tie" + std::to_string(i));
    RenderFrame();
    EXPECT_EQ(Drawn(), expected);
}

// A window on the modal stack draws over its screen's nearer objects and
// particles; a window over it draws over both; the cursor's overlay sort
// order stays above every layer.
TEST_F(RendererTest, ModalLayersDrawOverTheScreensBelowThem)
{
    cGameObject* screen = new cGameObject("screen", &root);
    Place(Add("screen_back", screen), 0, 0);
    Place(Add("glow", screen), 0, -5);
    Place(Add("smoke", screen), 100, 0);
    cGameObject* window = new cGameObject("window", &root);
    Place(Add("window_back", window), 0, 0);
    Place(Add("window_sparkle", window), 100, 0);
    cGameObject* question = new cGameObject("question", &root);
    // At z 3 this is the farthest object, so without layers it would be drawn first.
    Place(Add("question_back", question), 0, 3);
    Place(Add("cursor"), cGameObjectRenderer::kOverlaySortOrder, 0);
    root.UpdateInheritedFlags(false, false);
    // The modal objects are listed from the bottom of the stack to the top.
    renderer.Render(&root, {window, question});
    // The layer counts before the sort order: "smoke" with 100 is still drawn under "window_back"
    // with 0.
    EXPECT_EQ(Drawn(), (Log{"screen_back", "glow", "smoke", "window_back", "window_sparkle", "question_back", "cursor"}));
    log.clear();
    renderer.Render(&root);
    // Without layers, only sort order and depth count: z 3, then the two ties at 0 in tree order,
    // then -5, then the two with sort order 100.
    EXPECT_EQ(Drawn(), (Log{"question_back", "screen_back", "window_back", "glow", "smoke", "window_sparkle", "cursor"}));
}

TEST_F(RendererTest, CollectionPrunes)
{
    DrawProbe* faint = Add("faint");
    // An alpha this small counts as invisible and drops the whole subtree, including a child whose
    // own alpha is 1.
    Place(faint, 0, 0, 0.00005f);
    Add("faint_child", faint);
    DrawProbe* parent = Add("parent");
    DrawProbe* hidden = Add("hidden", parent);
    hidden->GetProperties().SetFlag(ofHidden, true);
    Add("hidden_child", hidden);
    Add("invisible", parent)->SetVisible(false);
    cGameObject* plain = new cGameObject("plain", &root); // no component, not always-collected
    // Its parent adds no entry but is still walked through, unlike a hidden or faded one.
    Add("under_plain", plain);
    DrawProbe* outlined = Add("outlined");
    Place(outlined, 0, 0, 0.0f);
    // An outline keeps an object in the list even at alpha 0.
    outlined->SetOutlineMode(1);
    RenderFrame();
    Log drawn = Drawn();
    // Only the set of names matters here, so the draw order is taken out.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (Log{"outlined", "parent", "under_plain"}));
}

TEST_F(RendererTest, LightingOffAtFrameStartIsNeverTurnedOn)
{
    FakeLight light;
    // Marked as used before the frame, as if left over from the previous one.
    lights.push_back({&light, true});
    Add("lit")->GetProperties().SetFlag(ofLightRec, true);
    device.lighting = false;
    RenderFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "lighting:on"), 0);
    EXPECT_EQ(log.back(), "lighting:off") << "the frame's state is restored";
    EXPECT_FALSE(lights[0].usedThisFrame) << "cleared at frame start";
}

TEST_F(RendererTest, LightingFollowsLightRecBetweenDifferingEntries)
{
    FakeLight used, stale;
    // Holds a slot but is not marked during this frame, so the renderer has to take the slot away.
    stale.slot = true;
    Place(Add("dark"), 0, 30);
    Place(Add("lit_a"), 0, 20);
    Place(Add("lit_b"), 0, 10);
    root.FindChild("lit_a")->GetProperties().SetFlag(ofLightRec, true);
    root.FindChild("lit_b")->GetProperties().SetFlag(ofLightRec, true);
    lights.push_back({&used, false});
    lights.push_back({&stale, false});
    device.lighting = true;

    // Marks the light while collected, as a light's object does.
    struct Marker : DrawProbe
    {
        Marker(cGameObject* parent, Log* log, cSceneLightList* lights) : DrawProbe("marker", parent, log), m_lights(lights) {}
        void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override
        {
            (*m_lights)[0].usedThisFrame = true;
            DrawProbe::CollectRenderables(entries, camera);
        }
        cSceneLightList* m_lights;
    };
    // Sort order 1 puts the marker last, after both lit objects, and it is not a lit object
    // itself.
    Place(new Marker(&root, &log, &lights), 1, 0);

    RenderFrame();
    // The frame starts lit. "dark" turns lighting off, "lit_a" turns it on, "lit_b" needs no
    // change, "marker" turns it off, and the last entry restores the state of the frame start.
    EXPECT_EQ(log, (Log{"lighting:off", "dark", "lighting:on", "lit_a", "lit_b", "lighting:off", "marker",
                        "lighting:on"}));
    EXPECT_TRUE(used.slot);
    EXPECT_FALSE(stale.slot);
    EXPECT_EQ(stale.disables, 1);

    // No light enabled: light_rec entries meeting lighting off switch it off again.
    log.clear();
    lights.clear();
    RenderFrame();
    EXPECT_EQ(std::count(log.begin(), log.end(), "lighting:on"), 1) << "only the frame's restore";
}

TEST_F(RendererTest, CameraIsAppliedOnlyWhenItChanges)
{
    const struct
    {
        const char* name;
        int camera; // -1: none of its own
        float z;
    } rows[] = {{"a", 1, 50}, {"b", 1, 40}, {"c", -1, 30}, {"d", 2, 20}, {"e", 2, 10}, {"f", 1, 5}};
    // Falling z values make the draw order the same as the order of the rows.
    for (const auto& row : rows)
    {
        DrawProbe* probe = Add(row.name);
        Place(probe, 0, row.z);
        if (row.camera >= 0)
            probe->ownCamera = FakeCamera(row.camera);
    }
    RenderFrame();
    // "c" has no camera and causes no call, so camera 1 stays in force. "f" needs camera 1 applied
    // again because camera 2 came in between.
    EXPECT_EQ(log, (Log{"camera:1", "a", "b", "c", "camera:2", "d", "e", "camera:1", "f", "lighting:off"}));
}

// ---------------------------------------------------------------- through the device's state cache

namespace
{
class TestGraphics : public cGraphics
{
public:
    explicit TestGraphics(platform::cRenderDevice* device) { SetDevice(device); }
    // Detaches the device before the base class is torn down; the device itself outlives this
    // object.
    ~TestGraphics() override { SetDevice(nullptr); }
};
} // namespace

TEST(OutlineDrawerTest, SevenDimColoursByAddress)
{
    // The entries follow the bits of index + 1: 1 is red, 2 green, 4 blue, so 3 gives red and
    // green, and 7 grey.
    const uint32_t expected[7] = {0xFF7F0000, 0xFF007F00, 0xFF7F7F00, 0xFF00007F,
                                  0xFF7F007F, 0xFF007F7F, 0xFF7F7F7F};
    // The addresses are only used as numbers. k = 9 is address 72 and gives entry 2; going up to
    // 13 shows that the colours repeat after seven.
    for (uintptr_t k = 0; k < 14; ++k)
        EXPECT_EQ(cOutlineDrawer::OutlineColor(reinterpret_cast<const cGameObject*>(8 * k)), expected[k % 7]) << k;
}

TEST(OutlineDrawerTest, SceneDrawsOutlinesAndRestoresTheFrameLighting)
{
    // Outside the inner block, so that it can still be asked for its counts after the graphics and
    // the singletons are gone.
    platform::cRecordingDevice device{platform::sRdPresentParams()};
    {
        TestGraphics graphics(&device);
        // Depth test and lighting are on before the frame, so that switching them off and back on
        // are real changes of state.
        graphics.SetZEnable(true);
        graphics.SetLighting(true);
        cSceneManager* manager = GetSceneManager();
        cGameObject* outlined = new cGameObject("outlined", manager->GetRoot());
        outlined->SetOutlineMode(2);
        outlined->GetTransform().SetColor(1, 1, 1, 0); // outlines show even when faded out
        outlined->GetTransform().m_localBounds = cBox3(cVector3(0, 0, 1), cVector3(2, 3, 4));
        manager->Update(0);
        // Drops the calls made during setup, so that the positions below refer to the rendered
        // frame alone.
        device.ClearCalls();

        manager->Render();
        const std::vector<std::string>& calls = device.Calls();
        // Gives the position of the first matching call, or the size of the list if there is none;
        // hence the check on draw before it is compared.
        auto at = [&](const std::string& call) {
            return std::find(calls.begin(), calls.end(), call) - calls.begin();
        };
        const auto draw = at("DrawIndexedPrimitive(2,0,0,4,0,4)");
        ASSERT_LT(draw, static_cast<long>(calls.size()));
        EXPECT_LT(at("SetRenderState(7,0)"), draw) << "depth test off for the lines";
        EXPECT_GT(at("SetRenderState(7,1)"), draw) << "and back on";
        EXPECT_EQ(calls.back(), "SetRenderState(137,1)") << "lighting of the frame start";
        // The singletons go while the graphics and its device still exist, so that the buffers can
        // be released through them.
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }
    // Every vertex buffer made by the block must have been given back by its end.
    EXPECT_EQ(device.Count("CreateVertexBuffer"), device.Count("ReleaseVertexBuffer"));
}
