// "psystem" objects over a particle-system double: the parent mode, the
// skipped first update, play and stop of modes, speed, and a missing resource.

#include "scene/cGamePSystem.h"

#include "SceneFileTestSupport.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResource.h"
#include "resources/cResourceManager.h"
#include "scene/cGameFlash.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
// Drives "psystem" scene objects over doubles that record what reaches the particle system. The
// fixture registers a particle resource and installs a factory before it builds the scene, because
// creating the objects looks the resource up by name and asks the factory for a system. Calls on
// an object's component and manager updates then end in a FakeSystem, whose lists and m_ fields
// the tests read back. The resource double loads nothing and only enters the particle registry.
class FakeParticleResource : public cResource
{
public:
    explicit FakeParticleResource(const std::string& name) : cResource(name, cResourceSource()) {}
    bool Load() override { return true; }
    bool Unload() override { return true; }
    void Register() override { RegisterIn(GetParticleRegistry()); }
    void Unregister() override { UnregisterFrom(GetParticleRegistry()); }
    const char* TypeName() const override { return "particle"; }
};

// Modes run 2 s; "burst" once, anything else loops.
class FakeSystem : public cParticleSystemRuntime
{
public:
    void SetMode(const std::string& name) override
    {
        modes.push_back(name);
        m_active = true;
        m_loop = name != "burst";
        // Each SetMode restarts the countdown at a full 2 s, even if a mode was already running.
        m_period = m_remaining = 2.0f;
    }
    void FinishLoop() override
    {
        // Without this guard a second call during the last cycle would refill m_remaining and
        // prolong it.
        if (!m_loop)
            return;
        m_loop = false;
        m_remaining = m_period;
    }
    void SetMatrix(const cMatrix4& world) override { matrices.push_back(world); }
    void Update(float dt) override
    {
        updates.push_back(dt);
        // A looping system never counts down, so m_remaining stays put however large dt is.
        if (!m_active || m_loop)
            return;
        m_remaining -= dt;
        // The comparison is strict: a system with exactly 0 s left is still active until a later
        // update takes it below zero.
        if (m_remaining < 0.0f)
            m_active = false;
    }
    void Draw() override { ++draws; }
    void SetCollisionSource(cModelInstance* source) override
    {
        m_shapeSource = source;
        shapeSources.push_back(source);
    }

    std::vector<std::string> modes;
    std::vector<cMatrix4> matrices;
    std::vector<float> updates;
    std::vector<cModelInstance*> shapeSources;
    int draws = 0;
};

// Keeps a pointer to each resource it was asked to build for, without owning it, so a test can see
// which objects got a system.
class FakeFactory : public iParticleSystemFactory
{
public:
    std::unique_ptr<cParticleSystemRuntime> CreateParticleSystem(cResource* resource) override
    {
        built.push_back(resource);
        return std::make_unique<FakeSystem>();
    }
    std::vector<cResource*> built;
};

// The last three numbers of "local" put the lamp at (1, 2, 3). Its children cover the exact mode
// word, the same word with a capital, and a particle name that is not registered.
const char* const kPSystemScene = R"(<scene>
  <flash name="lamp" local="1 0 0 0 1 0 0 0 1 1 2 3">
    <psystem name="sparks" particles="fire" mode="parent"/>
    <psystem name="other" particles="fire" mode="Parent"/>
    <psystem name="none" particles="nothing"/>
  </flash>
</scene>)";

class PSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetResourceManager();
        manager = GetSceneManager();
        SetParticleSystemFactory(&factory);
        fire.Register();
        resource = scenetest::CompileText(kPSystemScene);
        scene = manager->CreateObject(resource->GetRootNode(), manager->GetRoot());
        lamp = scene->FindChild("lamp");
    }
    void TearDown() override
    {
        delete scene; // gives the resource reference back
        fire.Unregister();
        // The factory is a member of the fixture, so the global pointer to it must be cleared
        // before the fixture dies.
        SetParticleSystemFactory(nullptr);
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }
    cGamePSystem* Object(const std::string& name) { return dynamic_cast<cGamePSystem*>(lamp->FindChild(name)); }
    // The unchecked cast holds because FakeFactory builds nothing but FakeSystem; a missing system
    // comes through as null.
    static FakeSystem* System(cGamePSystem* p)
    {
        return static_cast<FakeSystem*>(p->GetPSystemComponent().GetSystem());
    }

    FakeFactory factory;
    FakeParticleResource fire{"fire"};
    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> resource;
    cGameObject* scene = nullptr;
    cGameObject* lamp = nullptr;
};

TEST_F(PSystemTest, ParentModeIsExactAndTakesTheParentModelAsShape)
{
    cGamePSystem* sparks = Object("sparks");
    cGamePSystem* other = Object("other");
    ASSERT_NE(sparks, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_STREQ(sparks->GetTypeName(), "psystem");
    EXPECT_EQ(sparks->GetSortOrder(), 100);
    EXPECT_TRUE(sparks->GetPSystemComponent().UsesParentShape());
    EXPECT_FALSE(other->GetPSystemComponent().UsesParentShape()) << "\"Parent\" is not \"parent\"";
    // Three objects but two systems: "none" found no resource, so the factory was not asked. The
    // two others share "fire" and hold one reference each.
    EXPECT_EQ(factory.built.size(), 2u);
    EXPECT_EQ(factory.built[0], &fire);
    EXPECT_EQ(fire.GetRefCount(), 2);

    sparks->GetComponent()->Play("glow");
    EXPECT_EQ(System(sparks)->modes, std::vector<std::string>{"glow"});
    ASSERT_EQ(System(sparks)->shapeSources.size(), 1u);
    EXPECT_EQ(System(sparks)->shapeSources[0], lamp->GetComponent()->GetModelInstance());
    EXPECT_NE(System(sparks)->m_shapeSource, nullptr);
    other->GetComponent()->Play("glow");
    EXPECT_EQ(System(other)->m_shapeSource, nullptr);
}

TEST_F(PSystemTest, FirstUpdateMovesNothingThenFollowsTheWorldMatrix)
{
    cGamePSystem* sparks = Object("sparks");
    ASSERT_NE(sparks, nullptr);
    cGameComponent* c = sparks->GetComponent();
    c->Play("glow");
    // The first update passes on neither time nor matrix. Its 0.1 s is dropped, not saved up: the
    // list below holds 0.25 alone.
    manager->Update(0.1f);
    EXPECT_TRUE(System(sparks)->updates.empty());
    EXPECT_TRUE(System(sparks)->matrices.empty());
    manager->Update(0.25f);
    ASSERT_EQ(System(sparks)->updates, std::vector<float>{0.25f});
    EXPECT_EQ(System(sparks)->matrices[0].GetTranslation(), cVector3(1, 2, 3));
    c->Draw();
    EXPECT_EQ(System(sparks)->draws, 1);
}

TEST_F(PSystemTest, StopLetsALoopingSystemFinishOneMoreCycle)
{
    cGamePSystem* sparks = Object("sparks");
    ASSERT_NE(sparks, nullptr);
    cGameComponent* c = sparks->GetComponent();
    c->Play("glow");
    // Uses up the skipped first update, so that the 5 s really reach the system.
    manager->Update(0.0f);
    manager->Update(5.0f);
    EXPECT_TRUE(c->IsAnyPlaying());
    EXPECT_TRUE(c->IsLooping());
    System(sparks)->m_remaining = 0.5f;
    c->Stop();
    EXPECT_FALSE(c->IsLooping());
    EXPECT_FLOAT_EQ(c->GetTime(), 2.0f) << "the remaining time is a whole cycle again";
    manager->Update(1.5f);
    EXPECT_TRUE(c->IsAnyPlaying());
    // 2.0 - 1.5 leaves 0.5 s, and 0.6 takes that to -0.1, which ends the system.
    manager->Update(0.6f);
    EXPECT_FALSE(c->IsAnyPlaying());
    c->Stop(); // not looping: nothing changes
    EXPECT_FALSE(c->IsAnyPlaying());
}

TEST_F(PSystemTest, SpeedAndLoopAndAMissingResource)
{
    cGameComponent* c = Object("sparks")->GetComponent();
    // No mode has been set yet, so both 3s below come from this call and not from the 2 s of
    // SetMode.
    c->SetSpeed("ignored", 3.0f);
    EXPECT_FLOAT_EQ(c->GetLength(), 3.0f);
    EXPECT_FLOAT_EQ(c->GetTime(), 3.0f);
    c->PlayMode("any", true);
    EXPECT_TRUE(c->IsLooping());
    EXPECT_FALSE(c->IsPlaying("any"));
    EXPECT_EQ(c->GetCurrentName(), "");

    cGamePSystem* none = Object("none");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(System(none), nullptr);
    cGameComponent* n = none->GetComponent();
    // With no system behind it, each call must do nothing and the queries must give zero, false or
    // null.
    n->Play("glow");
    n->SetSpeed("x", 2.0f);
    n->Stop();
    n->Draw();
    EXPECT_EQ(n->GetLength(), 0.0f);
    EXPECT_FALSE(n->IsAnyPlaying());
    EXPECT_EQ(n->GetParticleSystem(), nullptr);
}
} // namespace
