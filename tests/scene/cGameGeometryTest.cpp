// "geometry" collection and the registered object types.

#include "scene/cGameGeometry.h"

#include "ObjectTestSupport.h"
#include "SceneTestSupport.h"

namespace
{
class GeometryTest : public objtest::DeviceSceneTest
{
};

TEST_F(GeometryTest, OnlyAModelWithPartsAddsAnEntryChildrenAreCollectedAnyway)
{
    ASSERT_NE(Load("render_targets.xml"), nullptr);
    auto* plain = Find<cGameGeometry>("plain");
    auto* child = Find<cGameGeometry>("plain/child");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(plain->GetProperties().HasFlag(ofNoBatching));

    // Owned by child, which has no parts of its own.
    auto* grandchild = new ComponentObject("drawn", child);
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    plain->CollectRenderables(entries, camera);
    // Of the three objects, child adds no entry, yet the walk goes on through it and reaches the
    // grandchild.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].object, plain);
    EXPECT_EQ(entries[1].object, grandchild);
}

TEST_F(GeometryTest, AnotherInstalledComponentGetsTheBaseCollection)
{
    class Reskinned : public cGameGeometry
    {
    public:
        Reskinned() : cGameGeometry("reskinned", nullptr) { SetComponent(&stub); }
        // The stub is a member and is destroyed before the base destructor runs, so the pointer to
        // it is cleared first.
        ~Reskinned() override { SetComponent(nullptr); }
        StubComponent stub;
    } object;
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    object.CollectRenderables(entries, camera);
    ASSERT_EQ(entries.size(), 1u); // the stub has no model, yet the object is collected
}

TEST_F(GeometryTest, TheFactoryMakesEachTypeUnderItsName)
{
    for (const char* type : {"geometry", "camera", "camera_ex", "camera_screen", "render_target", "emitter", "clear_z"})
    {
        // Made without a parent, so the unique_ptr is the owner.
        std::unique_ptr<cGameObject> object(manager->GetFactory().Create(type, "x", nullptr));
        ASSERT_NE(object, nullptr) << type;
        // The object must report the very name it was registered under, not that of a base type.
        EXPECT_STREQ(object->GetTypeName(), type);
    }
}
} // namespace
