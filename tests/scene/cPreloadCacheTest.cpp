/*
 * Checks by reference counts that preloaded resources stay held for as long as their cache lives.
 * Fake emitter resources are registered with the resource manager, found by name and handed to the
 * cache, which takes a handle and, for AddEmitter, also builds a hidden object using the resource.
 * The last test covers the handle vector alone. The managers must exist before the fakes register,
 * and the fakes unregister before the singletons go.
 */
#include "scene/cPreloadCache.h"

#include "FakeEmitterResource.h"
#include "SceneFileTestSupport.h"
#include "resources/cResourceHandleVector.h"
#include "resources/cResourceManager.h"
#include "scene/cGameEmitter.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using scenetest::FakeEmitterResource;

class PreloadCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetResourceManager();
        GetSceneManager();
        trail.Register();
        sparks.Register();
        scenetest::LogCapture::Start();
    }
    void TearDown() override
    {
        scenetest::LogCapture::Stop();
        trail.Unregister();
        sparks.Unregister();
        SingletoneBase::DestroyAll();
    }

    FakeEmitterResource trail{"i_spy_trail", 1.0f, false};
    FakeEmitterResource sparks{"sparks", 2.0f, true};
};
} // namespace

TEST_F(PreloadCacheTest, KeepsAHiddenEmitterWithoutParentAndReleasesEverythingWhenItGoes)
{
    auto cache = std::make_unique<cPreloadCache>();
    EXPECT_FALSE(cache->AddEmitter(nullptr));
    EXPECT_TRUE(cache->GetEmitters().empty());
    ASSERT_TRUE(cache->AddEmitter(cResourceManager::FindEmitter("i_spy_trail")));
    // AddResource takes a handle without building an object, so sparks ends at one reference and
    // the emitter list stays at one entry. The null call adds nothing and logs nothing.
    cache->AddResource(cResourceManager::FindEmitter("sparks"));
    cache->AddResource(nullptr);
    ASSERT_EQ(cache->GetEmitters().size(), 1u);
    auto* emitter = dynamic_cast<cGameEmitter*>(cache->GetEmitters()[0]);
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->GetName(), "emitter");
    EXPECT_EQ(emitter->GetParent(), nullptr);
    EXPECT_FALSE(emitter->IsVisible());
    EXPECT_EQ(emitter->GetEmitterComponent().GetResource(), &trail);
    EXPECT_EQ(trail.GetRefCount(), 2); // the cache's handle and the object's
    EXPECT_EQ(sparks.GetRefCount(), 1);
    cache.reset();
    EXPECT_EQ(trail.GetRefCount(), 0);
    EXPECT_EQ(sparks.GetRefCount(), 0);
    EXPECT_EQ(scenetest::LogCapture::Lines().size(), 0u);
}

TEST_F(PreloadCacheTest, DeleteEmittersKeepsTheHandles)
{
    cPreloadCache cache;
    cache.AddEmitter(cResourceManager::FindEmitter("i_spy_trail"));
    // Drops the object's reference only: the count goes from 2 to 1.
    cache.DeleteEmitters();
    EXPECT_TRUE(cache.GetEmitters().empty());
    EXPECT_EQ(trail.GetRefCount(), 1);
}

TEST(ResourceHandleVectorTest, ReleasesEveryHeldHandleOnce)
{
    GetResourceManager();
    FakeEmitterResource trail{"i_spy_trail", 1.0f, false};
    trail.Register();
    {
        cResourceHandleVector handles;
        handles.push_back(cResourceManager::FindEmitter("i_spy_trail"));
        handles.push_back(nullptr);
        handles.push_back(cResourceManager::FindEmitter("i_spy_trail"));
        // Three pushes but two references: the null entry counts for nothing, and the duplicate
        // holds its own reference, which is released separately at the end of the scope.
        EXPECT_EQ(trail.GetRefCount(), 2);
    }
    EXPECT_EQ(trail.GetRefCount(), 0);
    trail.Unregister();
    SingletoneBase::DestroyAll();
}
