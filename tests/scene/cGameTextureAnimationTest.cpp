/*
 * Checks that a texture animation object follows its source property: a registered name attaches
 * the resource and takes its box as the local bounds, and an unknown name leaves neither. The
 * fixture registers one resource under the name quad before the object is made, which is what lets
 * the property find it.
 */
#include "graphics/cResourceTextureAnimation.h"
#include "resources/cResourceManager.h"
#include "scene/cGameTextureAnimation.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class GameTextureAnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetResourceManager();
        resource = std::make_unique<cResourceTextureAnimation>(
            "quad", cResourceSource(std::string(MV_FIXTURES_DIR) + "/texanim/quad.texanim", false));
        resource->Register();
        object = std::make_unique<cGameTextureAnimation>("sprite", nullptr);
    }
    void TearDown() override
    {
        // The object goes while the resource it may point at still exists, and the resource is
        // unregistered before it is destroyed. The singletons come down last.
        object.reset();
        resource->Unregister();
        resource.reset();
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }
    std::unique_ptr<cResourceTextureAnimation> resource;
    std::unique_ptr<cGameTextureAnimation> object;
};

TEST_F(GameTextureAnimationTest, SourceLoadsTheAnimationAndTakesTheFrameBox)
{
    EXPECT_STREQ(object->GetTypeName(), "texture_animation");
    EXPECT_EQ(object->GetComponent(), &object->GetAnimationComponent());
    object->SetProperty("source", "quad");
    EXPECT_EQ(object->GetAnimationComponent().GetResource(), resource.get());
    const cBox3* box = object->GetAnimationComponent().GetBox();
    const cBox3& bounds = object->GetTransform().m_localBounds;
    EXPECT_EQ(bounds.min.x, box->min.x);
    EXPECT_EQ(bounds.max.x, box->max.x);
    EXPECT_LE(bounds.min.x, bounds.max.x) << "not empty";

    // An unknown name drops the earlier resource, and the bounds turn inverted, min above max,
    // which marks an empty box.
    object->SetProperty("source", "no_such_animation");
    EXPECT_EQ(object->GetAnimationComponent().GetResource(), nullptr);
    EXPECT_GT(object->GetTransform().m_localBounds.min.x, object->GetTransform().m_localBounds.max.x) << "empty";
}
} // namespace
