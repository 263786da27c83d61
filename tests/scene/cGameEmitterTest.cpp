// "emitter" objects over a runtime double: the sim-over-parent mode, the
// skipped first update, positions, the motion calls by resource name and an
// unknown emitter.

#include "scene/cGameEmitter.h"

#include "FakeEmitterResource.h"
#include "SceneFileTestSupport.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
using scenetest::FakeEmitterResource;

struct Recorded
{
    float dt;
    cColorRGBA colour;
};

// Records what the component passes on and keeps a simple clock. Updates are noted even while
// stopped, but the times advance only while playing, scaled by the speed factor, so a test can
// tell a call that never arrived from one that had no effect.
class FakeRuntime : public cEmitterRuntime
{
public:
    void Update(float dt, const cColorRGBA& colour) override
    {
        updates.push_back({dt, colour});
        if (!playing)
            return;
        elapsed += dt * speedFactor;
        for (float& t : instanceTimes)
            t += dt * speedFactor;
    }
    void Draw() override { ++draws; }
    void RestartInstances() override
    {
        for (float& t : instanceTimes)
            t = 0.0f;
    }
    void SetShader(const std::string& name) override { shaders.push_back(name); }

    // The start times differ from zero so that a restart, which sets them to 0, can be told from
    // no restart.
    std::vector<float> instanceTimes{0.25f, 0.75f};
    std::vector<Recorded> updates;
    std::vector<std::string> shaders;
    int draws = 0;
};

// Called through the runtime factory whenever a component needs a runtime. Duration and loop are
// copied from the fake resource, so the tests can check that an emitter starts with its resource's
// own settings; another kind of resource leaves the runtime's defaults.
std::unique_ptr<cEmitterRuntime> MakeFake(cResource& resource)
{
    auto runtime = std::make_unique<FakeRuntime>();
    if (auto* fake = dynamic_cast<FakeEmitterResource*>(&resource))
    {
        runtime->duration = fake->duration;
        runtime->loop = fake->loop;
    }
    return runtime;
}

std::string ReadEmitterFixture(const std::string& name)
{
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/objects/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class EmitterTest : public ::testing::Test
{
protected:
    // The factory and both resources have to be in place before the scene is created, because the
    // emitters look up their resource by name and get their runtime while they load.
    void SetUp() override
    {
        GetResourceManager();
        manager = GetSceneManager();
        SetEmitterRuntimeFactory(&MakeFake);
        sparks.Register();
        smoke.Register();
        m_resource = scenetest::CompileText(ReadEmitterFixture("emitters.xml"));
        scene = manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
        holder = scene->FindChild("holder");
    }
    void TearDown() override
    {
        // The objects give their references back while the resource manager lives.
        delete scene;
        sparks.Unregister();
        smoke.Unregister();
        SetEmitterRuntimeFactory(nullptr);
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }

    cGameEmitter* Emitter(const std::string& name) { return dynamic_cast<cGameEmitter*>(holder->FindChild(name)); }
    static FakeRuntime* Runtime(cGameEmitter* e)
    {
        // The static cast holds because the runtimes in these tests are made by MakeFake; an
        // emitter without a runtime gives null.
        return static_cast<FakeRuntime*>(e->GetEmitterComponent().GetRuntime());
    }

    // The two resources differ in both duration and loop setting, so a runtime built from the
    // wrong one is noticed.
    FakeEmitterResource sparks{"sparks", 2.0f, true};
    FakeEmitterResource smoke{"smoke", 5.0f, false};
    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> m_resource;
    cGameObject* scene = nullptr;
    cGameObject* holder = nullptr;
};

TEST_F(EmitterTest, SimOverParentIsReadOnceLoadedAndSetsTheReferenceLevel)
{
    struct Case
    {
        const char* name;
        bool on;
        // The level counts how many parents up the reference object lies. Only "parent" gets 1;
        // "junk" still turns the mode on but ends at level 0, just like "own".
        int levels;
    } cases[] = {{"world", false, 0}, {"own", true, 0}, {"parent", true, 1}, {"junk", true, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cGameEmitter* e = Emitter(c.name);
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->GetTypeName(), "emitter");
        EXPECT_EQ(e->GetEmitterComponent().IsSimOverParent(), c.on);
        EXPECT_EQ(e->GetEmitterComponent().GetLevelsUp(), c.levels);
        ASSERT_NE(Runtime(e), nullptr);
        EXPECT_TRUE(Runtime(e)->loop); // the resource's own setting
    }
    // The shader reaches the runtime when it is built, and again when set.
    EXPECT_EQ(Runtime(Emitter("world"))->shaders, std::vector<std::string>{"color"});
    EXPECT_EQ(Runtime(Emitter("parent"))->shaders, (std::vector<std::string>{"color", "glow"}));
}

TEST_F(EmitterTest, TheFirstUpdateSkipsThenPositionsFollowTheOwner)
{
    // The runtimes are set playing directly, without Play, so that elapsed would move if the first
    // update got through.
    for (const char* name : {"world", "own", "parent"})
        Runtime(Emitter(name))->playing = true;
    manager->Update(0.1f);
    for (const char* name : {"world", "own", "parent"})
    {
        FakeRuntime* runtime = Runtime(Emitter(name));
        EXPECT_TRUE(runtime->updates.empty()) << name;
        EXPECT_EQ(runtime->position.x, 0.0f) << name;
        EXPECT_EQ(runtime->elapsed, 0.0f) << name;
    }

    manager->Update(0.1f);
    struct Case
    {
        const char* name;
        // The same place in three frames of reference: "world" gets the full world position, "own"
        // is its own origin, and "parent" gets its place within the holder.
        cVector3 position;
    } cases[] = {{"world", {11, 22, 33}}, {"own", {0, 0, 0}}, {"parent", {1, 2, 3}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeRuntime* runtime = Runtime(Emitter(c.name));
        EXPECT_NEAR(runtime->position.x, c.position.x, 1e-4f);
        EXPECT_NEAR(runtime->position.y, c.position.y, 1e-4f);
        EXPECT_NEAR(runtime->position.z, c.position.z, 1e-4f);
        // Two manager updates give one recorded update of 0.1 s, so the time of the skipped one is
        // not made up later.
        ASSERT_EQ(runtime->updates.size(), 1u);
        EXPECT_FLOAT_EQ(runtime->updates[0].dt, 0.1f);
        // The owner's effective colour: the holder's "ccff80ff" inherited.
        EXPECT_NEAR(runtime->updates[0].colour.a, 0.8f, 1e-2f);
        // Alpha cc is 204 / 255 = 0.8 and green 80 is 128 / 255, about 0.502, hence the tolerance
        // of 0.01.
        EXPECT_NEAR(runtime->updates[0].colour.g, 0.5f, 1e-2f);
    }
}

TEST_F(EmitterTest, MotionCallsAnswerOnlyToTheResourcesName)
{
    cEmitterComponent& c = Emitter("world")->GetEmitterComponent();
    FakeRuntime* runtime = Runtime(Emitter("world"));

    // Another resource's name must change nothing: the runtime stays stopped and the first
    // instance keeps its start time of 0.25.
    c.Play("smoke");
    EXPECT_FALSE(c.IsAnyPlaying());
    EXPECT_EQ(runtime->instanceTimes[0], 0.25f);
    c.Play("sparks");
    EXPECT_TRUE(c.IsAnyPlaying());
    EXPECT_TRUE(c.IsPlaying("sparks"));
    EXPECT_FALSE(c.IsPlaying("smoke"));
    EXPECT_TRUE(c.IsCurrent("sparks"));
    EXPECT_EQ(c.GetCurrentName(), "sparks");
    // Play with the right name also restarts the instances, so both times drop to 0.
    EXPECT_EQ(runtime->instanceTimes, (std::vector<float>{0, 0}));

    c.SetSpeed("smoke", 8.0f);
    EXPECT_EQ(runtime->speedFactor, 1.0f);
    c.SetSpeed("sparks", 4.0f); // play length 4 s of a 2 s emitter
    // The factor is the requested length over the resource's duration, 4 / 2 = 2, and GetLength
    // then reports the 4 s.
    EXPECT_FLOAT_EQ(runtime->speedFactor, 2.0f);
    EXPECT_FLOAT_EQ(c.GetLength(), 4.0f);

    c.SetLoop("smoke", false);
    EXPECT_TRUE(c.IsLooping());
    c.SetLoop("sparks", false);
    EXPECT_FALSE(c.IsLooping());

    runtime->elapsed = 1.5f;
    EXPECT_EQ(c.GetTime(), 1.5f);
    EXPECT_EQ(c.GetEmitter(), runtime);

    c.Draw();
    EXPECT_EQ(runtime->draws, 1);
    c.Stop();
    EXPECT_FALSE(c.IsAnyPlaying());
    c.Draw(); // a stopped emitter draws nothing
    EXPECT_EQ(runtime->draws, 1);
}

TEST_F(EmitterTest, DrawUsesTheReferenceWorldOnlyWithSimOverParent)
{
    // A step of zero brings the world matrices up to date without advancing time.
    manager->Update(0.0f);
    for (const char* name : {"world", "parent"})
    {
        Runtime(Emitter(name))->playing = true;
        Emitter(name)->GetEmitterComponent().Draw();
    }
    // Positions of "world" are already in world space, so it draws with the identity. Those of
    // "parent" are relative to the holder and need the holder's world matrix to land in the right
    // place.
    EXPECT_EQ(Emitter("world")->GetEmitterComponent().GetMatrix(), cMatrix4::Identity());
    EXPECT_EQ(Emitter("parent")->GetEmitterComponent().GetMatrix(), holder->GetTransform().m_world);
}

// With an unknown resource name the component has no runtime, and each call must cope with that:
// the commands do nothing and the queries answer zero, false, empty or null.
TEST_F(EmitterTest, AnUnknownEmitterLeavesNoRuntimeAndAnswersNothing)
{
    cEmitterComponent& c = Emitter("missing")->GetEmitterComponent();
    EXPECT_EQ(c.GetRuntime(), nullptr);
    EXPECT_EQ(c.GetResource(), nullptr);
    c.Play("nothing");
    c.SetSpeed("nothing", 3.0f);
    c.SetLoop("nothing", true);
    c.Update(0.1f);
    // The first update is skipped in any case, so only a second one gets as far as using the
    // runtime.
    c.Update(0.1f);
    c.Draw();
    c.Stop();
    EXPECT_EQ(c.GetLength(), 0.0f);
    EXPECT_EQ(c.GetTime(), 0.0f);
    EXPECT_FALSE(c.IsAnyPlaying());
    EXPECT_FALSE(c.IsPlaying("nothing"));
    EXPECT_FALSE(c.IsCurrent("nothing"));
    EXPECT_FALSE(c.IsLooping());
    EXPECT_EQ(c.GetCurrentName(), "");
    EXPECT_EQ(c.GetEmitter(), nullptr);
}

TEST_F(EmitterTest, ANewEmitterReleasesTheOldResource)
{
    // Other emitters in the scene may hold "sparks" too, so only the change in its count is
    // checked.
    const int before = sparks.GetRefCount();
    cGameEmitter* e = Emitter("world");
    e->SetProperty("emitter", "smoke");
    EXPECT_EQ(sparks.GetRefCount(), before - 1);
    EXPECT_EQ(smoke.GetRefCount(), 1);
    EXPECT_EQ(e->GetEmitterComponent().GetCurrentName(), "smoke");
    // The runtime was rebuilt from "smoke", which does not loop.
    EXPECT_FALSE(Runtime(e)->loop);
    // An unknown name still lets go of the old resource and its runtime, so the emitter does not
    // go on playing "smoke".
    e->SetProperty("emitter", "nothing");
    EXPECT_EQ(smoke.GetRefCount(), 0);
    EXPECT_EQ(e->GetEmitterComponent().GetRuntime(), nullptr);
}
} // namespace
