/*
 * Checks "scene_light" objects from their starting record to the light slots they hold while a
 * frame is drawn. Lights are created under the scene root; a frame updates the scene and then
 * renders it, and it is this pass that moves the object's position into the record and hands out
 * slots. The tests therefore read positions and slots only after a frame.
 */
#include "ObjectTestSupport.h"
#include "graphics/cDirectXLight.h"
#include "scene/cGameSceneLight.h"

#include <gtest/gtest.h>

namespace
{
class GameSceneLightTest : public objtest::DeviceSceneTest
{
protected:
    cGameSceneLight* AddLight(const std::string& name)
    {
        // A failed cast is reported but null is still returned, since a fatal assertion cannot be
        // used in a function that returns a value.
        auto* light = dynamic_cast<cGameSceneLight*>(manager->GetFactory().Create("scene_light", name, manager->GetRoot()));
        EXPECT_NE(light, nullptr);
        return light;
    }
    void Frame()
    {
        // Zero time passes; the update is there to bring the scene up to date before the render.
        manager->Update(0.0f);
        manager->GetRenderer().Render(manager->GetRoot());
    }
};

void ExpectColor(const platform::sRdColor& c, float r, float g, float b, float a)
{
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST_F(GameSceneLightTest, RecordStartsAsAPointLightAndTakesDiffuse)
{
    cGameSceneLight* light = AddLight("lamp");
    EXPECT_STREQ(light->GetTypeName(), "scene_light");
    const platform::sRdLight& record = light->GetLight().GetLight();
    EXPECT_EQ(record.type, platform::ltPoint);
    EXPECT_FLOAT_EQ(record.position[0], 512.0f);
    EXPECT_FLOAT_EQ(record.position[1], 384.0f);
    EXPECT_FLOAT_EQ(record.position[2], -600.0f);
    EXPECT_FLOAT_EQ(record.direction[2], 1.0f);
    ExpectColor(record.diffuse, 1, 1, 1, 0);
    ExpectColor(record.ambient, 0.1f, 0.1f, 0.1f, 0);
    ExpectColor(record.specular, 1, 1, 1, 0);
    EXPECT_FLOAT_EQ(record.range, 1000.0f);

    // The record is held by reference, so the change shows without fetching it again. Three
    // numbers are enough: alpha becomes 1, where the starting colour had 0.
    light->SetProperty("diffuse", "0.5 0.5 0.5");
    ExpectColor(record.diffuse, 0.5f, 0.5f, 0.5f, 1.0f);
}

TEST_F(GameSceneLightTest, CollectedLightsFollowTheObjectAndGetAtMostFourSlots)
{
    std::vector<cGameSceneLight*> lights;
    for (int i = 0; i < 5; ++i)
        lights.push_back(AddLight("lamp" + std::to_string(i)));
    lights[0]->GetTransform().m_local.m[3][0] = 100.0f;
    // The matrix is written directly, so the world matrix has to be marked stale by hand.
    lights[0]->GetTransform().m_worldDirty = true;
    Frame();
    EXPECT_FLOAT_EQ(lights[0]->GetLight().GetLight().position[0], 100.0f);
    // The starting depth of -600 is gone too: the whole position comes from the object.
    EXPECT_FLOAT_EQ(lights[0]->GetLight().GetLight().position[2], 0.0f);
    int withSlot = 0;
    for (cGameSceneLight* light : lights)
        withSlot += light->GetLight().GetSlot() >= 0 ? 1 : 0;
    EXPECT_EQ(withSlot, 4);
    EXPECT_LT(lights[4]->GetLight().GetSlot(), 0) << "the fifth used light gets no slot";

    // A light not collected this frame gives its slot up; the waiting one takes it.
    lights[1]->SetVisible(false);
    Frame();
    EXPECT_LT(lights[1]->GetLight().GetSlot(), 0);
    EXPECT_GE(lights[4]->GetLight().GetSlot(), 0);
}

TEST_F(GameSceneLightTest, DestroyedLightLeavesTheListAndItsSlot)
{
    cGameSceneLight* light = AddLight("lamp");
    iSceneLight* record = light->GetRecord();
    ASSERT_NE(manager->FindLight(record), nullptr);
    Frame();
    EXPECT_EQ(cDirectXLight::GetEnabledCount(), 1);
    // The slot is freed by the deletion itself, before another frame runs. From here on the record
    // pointer serves only as a key to look up.
    delete light;
    EXPECT_EQ(manager->FindLight(record), nullptr);
    EXPECT_EQ(cDirectXLight::GetEnabledCount(), 0);
    Frame();
}

TEST_F(GameSceneLightTest, LightingStaysOffWhenTheFrameStartsWithItOff)
{
    AddLight("lamp");
    cGameObject* quad = manager->GetFactory().Create("geometry", "quad", manager->GetRoot());
    quad->SetModel("box");
    quad->SetProperty("light_rec", "true");
    // Set before the recorder is cleared, so this call cannot show up in the counts.
    graphics->SetLighting(false);
    Recorder().ClearCalls();
    Frame();
    EXPECT_EQ(Recorder().Count("SetRenderState(137,1)"), 0);
    // Proves that the quad was drawn, so the zero above does not come from an empty frame.
    EXPECT_GT(Recorder().Count("DrawIndexedPrimitive"), 0);

    // Switched on for the frame, the lit quad draws with lighting, the plain one without.
    cGameObject* plain = manager->GetFactory().Create("geometry", "plain", manager->GetRoot());
    plain->SetModel("box");
    graphics->SetLighting(true);
    Recorder().ClearCalls();
    Frame();
    // Only the plain quad, which never got "light_rec", accounts for the single switch to 0 among
    // the two draws.
    EXPECT_EQ(Recorder().Count("SetRenderState(137,0)"), 1);
    EXPECT_EQ(Recorder().Count("DrawIndexedPrimitive"), 2);
    EXPECT_TRUE(graphics->GetLighting()) << "restored at the frame end";
    delete plain;
    delete quad; // before the models go
}
} // namespace
