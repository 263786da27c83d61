/*
 * Covers the scene objects that belong to post effects: which types the factory offers while
 * effects are switched off, how a motion blur object behaves when it is never animated, and in
 * what order a post effect object and its child are collected for drawing. The fixture prepares
 * the scene folder and then takes the shared scene manager, whose root is the parent of the
 * objects under test. Errors are checked through the captured log.
 */
#include "SceneFileTestSupport.h"
#include "graphics/cDirectXGraphics.h"
#include "resources/cResourceManager.h"
#include "scene/cGameMotionBlur.h"
#include "scene/cGamePostEffect.h"
#include "scene/cGameSubscene.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
using scenetest::LogCapture;

class GameEffectObjectsTest : public scenetest::SceneFolderTest
{
protected:
    void SetUp() override
    {
        SceneFolderTest::SetUp();
        manager = GetSceneManager();
    }
    cSceneManager* manager = nullptr;
};

TEST_F(GameEffectObjectsTest, EffectTypesAreNotRegisteredWhileTheSwitchIsOff)
{
    // The expectations below depend on this switch, so the test stops here if it is on.
    ASSERT_FALSE(cDirectXGraphics::IsEffectsEnabled());
    EXPECT_EQ(manager->GetFactory().GetIndex("posteffect"), -1);
    EXPECT_EQ(manager->GetFactory().GetIndex("motionblur"), -1);
    for (const char* type : {"target_object", "texture_animation", "scene_light", "water2d", "subscene"})
        EXPECT_GE(manager->GetFactory().GetIndex(type), 0) << type;

    GetResourceManager()->AddFile(std::string(MV_FIXTURES_DIR) + "/scene_objects");
    cGameObject* holder = manager->GetFactory().Create("subscene", "holder", manager->GetRoot());
    // Drops earlier log lines, so the errors found below come from loading this scene.
    LogCapture::Lines().clear();
    holder->SetProperty("scene", "effects");
    EXPECT_TRUE(LogCapture::HasError("Create object failed: bloom, posteffect \n"));
    EXPECT_TRUE(LogCapture::HasError("Create object failed: blur, motionblur \n"));
    // An object that cannot be created is logged and skipped, and loading goes on: "after" is
    // still made.
    ASSERT_EQ(holder->GetChildren().size(), 1u);
    EXPECT_EQ(holder->GetChildren()[0]->GetName(), "after");
}

TEST_F(GameEffectObjectsTest, MotionBlurThatNeverAnimatesStaysStillAndOff)
{
    cGameMotionBlur blur("blur", manager->GetRoot());
    EXPECT_STREQ(blur.GetTypeName(), "motionblur");
    EXPECT_EQ(blur.GetComponent(), &blur.GetPostEffect());
    for (int frame = 0; frame < 10; ++frame)
    {
        blur.GetTransform().m_local.m[3][0] = float(frame * 10);
        // Writing the local matrix directly does not mark it as changed, so the flag is set by
        // hand for the update to pick up the new position.
        blur.GetTransform().m_worldDirty = true;
        manager->Update(0.05f);
    }
    EXPECT_EQ(blur.GetVelocity().x, 0.0f);
    EXPECT_EQ(blur.GetSmoothedVelocity().x, 0.0f);
    EXPECT_FALSE(blur.GetPostEffect().IsEnabled());
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    blur.CollectRenderables(entries, camera); // no "pe_motionblur" effect: nothing is set
    EXPECT_EQ(LogCapture::Errors(), 0);
}

TEST_F(GameEffectObjectsTest, PostEffectCollectsItselfAndItsSubtree)
{
    cGamePostEffect effect("fx", manager->GetRoot());
    EXPECT_STREQ(effect.GetTypeName(), "posteffect");
    // Declared after its parent, so it is destroyed before it.
    cGameObject child("child", &effect);
    // The plain child has nothing to draw, so the flag is what gets it into the list.
    child.GetProperties().SetFlag(ofAlwaysCollect, true);
    cRenderEntryList entries;
    cCameraView* camera = nullptr;
    effect.CollectRenderables(entries, camera);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].object, &effect);
    EXPECT_EQ(entries[1].object, &child);
}
} // namespace
