// "flash" objects read from scene XML: the shown and hidden times on the
// engine's seeded generator, equal bounds, and manual showing.

#include "scene/cGameFlash.h"

#include "SceneFileTestSupport.h"
#include "foundation/MathUtils.h"
#include "resources/cResourceManager.h"
#include "scene/cSceneManager.h"

#include <gtest/gtest.h>

namespace
{
// "plain" sets no attributes, so it shows the defaults: hidden for 5 to 10 s, shown for 0.3 s. The
// other two each change just the attributes their test needs.
const char* const kScene = R"(<scene>
  <flash name="plain"/>
  <flash name="fixed" random_min="5" random_max="5" visible_time="0.5"/>
  <flash name="manual" manual="true"/>
</scene>)";

class FlashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetResourceManager();
        manager = GetSceneManager();
        resource = scenetest::CompileText(kScene);
        scene = manager->CreateObject(resource->GetRootNode(), manager->GetRoot());
    }
    void TearDown() override
    {
        // The scene hangs under the manager's root, so it is deleted while the manager still
        // exists; DestroyAll comes after.
        delete scene;
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }
    cGameFlash* Flash(const std::string& name) { return dynamic_cast<cGameFlash*>(scene->FindChild(name)); }
    static float Alpha(cGameFlash* f) { return f->GetTransform().m_color.a; }

    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> resource;
    cGameObject* scene = nullptr;
};

TEST_F(FlashTest, ShowsForTheVisibleTimeThenHidesForARandomTime)
{
    cGameFlash* f = Flash("plain");
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->GetTypeName(), "flash");
    EXPECT_NE(f->GetComponent(), nullptr);
    SeedRandom(1234);
    // Drawn ahead and then seeded again with the same value, so that Update gets these same two
    // numbers in this order.
    const float r1 = RandomUnit(), r2 = RandomUnit();
    SeedRandom(1234);
    f->Update(0.01f); // the timer starts at 0: the first update hides
    EXPECT_FALSE(f->IsShown());
    // The wait is the minimum plus a random share of the range: a draw of 0.4 would give 5 + 0.4 *
    // 5 = 7 s.
    EXPECT_FLOAT_EQ(f->GetTimer(), 5.0f + r1 * 5.0f);
    EXPECT_EQ(Alpha(f), 0.0f);
    f->Update(f->GetTimer() + 0.01f);
    EXPECT_TRUE(f->IsShown());
    EXPECT_FLOAT_EQ(f->GetTimer(), 0.3f);
    EXPECT_EQ(Alpha(f), 1.0f);
    f->Update(0.2f);
    EXPECT_TRUE(f->IsShown()) << "still within the 0.3 s";
    // 0.2 + 0.11 = 0.31 s, just past the visible time.
    f->Update(0.11f);
    EXPECT_FALSE(f->IsShown());
    // The second draw is used here, so showing the object took no number from the generator.
    EXPECT_FLOAT_EQ(f->GetTimer(), 5.0f + r2 * 5.0f);
}

TEST_F(FlashTest, EqualBoundsAlwaysWaitTheMinimum)
{
    cGameFlash* f = Flash("fixed");
    ASSERT_NE(f, nullptr);
    SeedRandom(99);
    for (int i = 0; i < 4; ++i)
    {
        // Stepping just past the current timer flips the state on each pass: hidden 5 s, shown 0.5
        // s, hidden, shown.
        f->Update(f->GetTimer() + 0.01f);
        if (f->IsShown())
            EXPECT_FLOAT_EQ(f->GetTimer(), 0.5f);
        else
            EXPECT_FLOAT_EQ(f->GetTimer(), 5.0f);
    }
}

TEST_F(FlashTest, ManualStaysHiddenUntilShowModel)
{
    cGameFlash* f = Flash("manual");
    ASSERT_NE(f, nullptr);
    f->Update(0.01f);
    EXPECT_FALSE(f->IsShown());
    // 60 s in all, far beyond the longest default wait of 10 s.
    for (int i = 0; i < 3; ++i)
        f->Update(20.0f);
    EXPECT_FALSE(f->IsShown()) << "no showing without a request";
    // The value does not matter; setting the property is itself the request.
    EXPECT_TRUE(SetStringPropertyFromString(f, "show_model", "anything"));
    EXPECT_TRUE(f->IsShown());
    EXPECT_FLOAT_EQ(f->GetTimer(), 0.3f);
    EXPECT_EQ(Alpha(f), 1.0f);
    f->Update(0.31f);
    EXPECT_FALSE(f->IsShown());
    EXPECT_EQ(Alpha(f), 0.0f);
}
} // namespace
