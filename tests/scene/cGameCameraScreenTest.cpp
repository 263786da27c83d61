// "camera_screen" on the recording device: its child camera, the target
// sized to the projected box, and the scissored direct mode.

#include "scene/cGameCameraScreen.h"

#include "ObjectTestSupport.h"
#include "foundation/cInputManager.h"

#include <cmath>
#include "scene/cGameCamera.h"

namespace
{
// Two screens of one scene file are drawn on a device that records its calls, one through a render
// target and one straight to the screen. The tests compare the recorded calls, and the camera
// state left behind, with what the projected box calls for.
class CameraScreenTest : public objtest::DeviceSceneTest
{
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        ASSERT_NE(Load("camera_screens.xml"), nullptr);
        target = Find<cGameCameraScreen>("target");
        direct = Find<cGameCameraScreen>("direct");
        ASSERT_NE(target, nullptr);
        ASSERT_NE(direct, nullptr);
        // The unit box of the quad, scaled 100 by the screens' matrices.
        for (cGameCameraScreen* s : {target, direct})
        {
            // The bounds are written by hand, so the dirty flag has to be set too, and the Update
            // below then brings the world box up to date.
            s->GetTransform().m_localBounds = cBox3(cVector3(-1, -1, 0), cVector3(1, 1, 0));
            s->GetTransform().m_boundsDirty = true;
        }
        manager->Update(0.0f);
        // A 2D camera with the origin at the centre of the 1024 x 768 screen.
        flat.SetCameraMatrix(cMatrix4::Identity());
        // One unit covers one pixel here. A box from -100 to 100 around the origin is therefore
        // 200 pixels wide and high, and runs from 512 - 100 = 412 to 612 across the screen.
        flat.SetOrtho(-512, -384, 1024, 768, -10, 100);
        flat.Apply();
    }

    void TearDown() override
    {
        // The current view may still be the member flat, which dies with the fixture, so the
        // static pointer is dropped first.
        cCameraView::ForgetCurrent();
        DeviceSceneTest::TearDown();
    }

    cGameCameraScreen* target = nullptr;
    cGameCameraScreen* direct = nullptr;
    cCameraView flat;
};

TEST_F(CameraScreenTest, TheChildCameraExIsTheScreenCameraAndNeverPicks)
{
    ASSERT_NE(target->GetScreenCamera(), nullptr);
    EXPECT_FALSE(target->GetScreenCamera()->IsPicking());
    auto* lonely = Find<cGameCameraScreen>("lonely");
    EXPECT_EQ(lonely->GetScreenCamera(), nullptr);
    // A plain camera child is not taken as the screen camera, and it keeps picking. That is why it
    // must be hidden before the ray check below.
    EXPECT_TRUE(dynamic_cast<cGameCamera*>(lonely->FindChild("camera"))->IsPicking());

    // With the lonely plain camera hidden, the default camera (visited
    // first) is the only one to set the ray: the screen cameras after it
    // leave its ray alone.
    lonely->SetVisible(false);
    manager->GetDefaultCamera()->GetView().SetOrtho(-512, -384, 1024, 768, 1, 2000);
    GetInputManager()->GetPosition(cInputManager::kMousePosition) = {100, 100, 0};
    // This ray serves as a marker: if no camera set a new one, the comparison below would fail.
    manager->SetPickRay(cRay(cVector3(7, 7, 7), cVector3(0, 0, 1)));
    manager->ProcessInput();
    const cRay expected = manager->GetDefaultCamera()->GetView().GetPickRay(100, 100, cMatrix4::Identity());
    EXPECT_EQ(manager->GetPickRay().origin, expected.origin);
    EXPECT_EQ(manager->GetPickRay().direction, expected.direction);
    const cRay eye = target->GetScreenCamera()->GetView().GetPickRay(100, 100, cMatrix4::Identity());
    EXPECT_FALSE(eye.origin == expected.origin) << "the check would not see a screen camera's ray";
}

TEST_F(CameraScreenTest, ThroughTheTargetThePictureIsSizedToTheProjectedBox)
{
    Recorder().ClearCalls();
    target->Draw();
    EXPECT_EQ(target->GetTargetComponent().GetViewport().width, 200u);
    EXPECT_EQ(target->GetTargetComponent().GetViewport().height, 200u);
    // The index of the clear is the starting point for the next two searches, so the viewport and
    // the draw have to follow it.
    const long clear = IndexOf("Clear(7,00000000,1,0)");
    ASSERT_GE(clear, 0);
    EXPECT_GE(IndexOf("SetViewport(0,0,200,200,0,1)", clear), 0);
    EXPECT_GE(IndexOf("DrawIndexedPrimitive(4,0,0,4,0,2)", clear), 0);
    // Drawing into the target must leave no render target pushed, or later drawing would still go
    // into it.
    EXPECT_EQ(graphics->GetRenderTargetStackDepth(), 0u);
}

TEST_F(CameraScreenTest, DirectlyTheChildPictureIsScissoredToTheBoxAndTheViewRestored)
{
    cGameCameraEx* eye = direct->GetScreenCamera();
    ASSERT_NE(eye, nullptr);
    // Copied before Draw, so the comparison at the end has the matrix as it was before the direct
    // mode touched the camera.
    const cMatrix4 projection = eye->GetView().GetProjection();
    Recorder().ClearCalls();
    direct->Draw();
    // The projected box in pixels: 512 - 100 and 384 - 100 give the left and top, 512 + 100 and
    // 384 + 100 the right and bottom.
    const long scissor = IndexOf("SetScissorRect(412,284,612,484)");
    ASSERT_GE(scissor, 0);
    const long draw = IndexOf("DrawIndexedPrimitive(4,0,0,4,0,2)", scissor);
    EXPECT_GT(draw, scissor);
    EXPECT_GT(IndexOf("SetRenderState(174,0)", draw), draw);
    EXPECT_FALSE(eye->GetView().IsScissorOn());
    EXPECT_EQ(eye->GetExtraProjection(), cMatrix4::Identity());
    EXPECT_EQ(eye->GetView().GetProjection(), projection);
    EXPECT_EQ(cCameraView::GetCurrent(), &flat);
}
} // namespace

#include "ObjectRenderTestSupport.h"

namespace
{
class CameraScreenRenderTest : public objtest::RenderSceneTest
{
protected:
    // The screen rectangle of the box (-4, -3)..(4, 3) at z 10 seen by the eye.
    platform::sRdRect BoxRectangle(cGameCamera* eye)
    {
        const cMatrix4 m = eye->GetView().GetViewMatrix() * eye->GetView().GetProjection();
        const platform::sRdViewport v = graphics->GetGameViewport();
        // The first corner has the larger y because screen y grows downwards, which makes it the
        // top left and the second the bottom right.
        const cVector3 a = cMatrix4::TransformCoord(cVector3(-4, 3, 10), m);
        const cVector3 b = cMatrix4::TransformCoord(cVector3(4, -3, 10), m);
        // Maps -1..1 onto the viewport and rounds to the nearest pixel: in a 1024 wide viewport
        // starting at 0, x = 0.5 gives 0.75 * 1024 = 768. The y version is flipped, so 1 lands on
        // the top edge.
        auto px = [&](float x) { return int32_t(std::lround(v.x + (x * 0.5f + 0.5f) * v.width)); };
        auto py = [&](float y) { return int32_t(std::lround(v.y + (0.5f - y * 0.5f) * v.height)); };
        return {px(a.x), py(a.y), px(b.x), py(b.y)};
    }

    void ExpectPictureFillsTheBox(const char* useRt)
    {
        ASSERT_NE(Load("camera_screen_view.xml"), nullptr);
        auto* eye = dynamic_cast<cGameCamera*>(scene->FindChild("eye"));
        auto* screen = dynamic_cast<cGameCameraScreen*>(scene->FindChildByPath("eye/screen"));
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->GetScreenCamera(), nullptr);
        screen->SetProperty("use_rt", useRt);
        // The eye's matrices must be current before the expected rectangle is worked out from
        // them.
        manager->Update(0.0f);
        const platform::sRdRect r = BoxRectangle(eye);
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        // 2 px inside and outside each edge (right and bottom are exclusive).
        const std::vector<std::pair<int, int>> points = {
            {r.left + 2, cy}, {r.right - 3, cy}, {cx, r.top + 2}, {cx, r.bottom - 3},
            {r.left - 3, cy}, {r.right + 2, cy}, {cx, r.top - 3}, {cx, r.bottom + 2}};
        const auto got = Frame(points);
        for (size_t i = 0; i < got.size(); ++i)
        {
            // The order of the points matters: the first four lie inside the box and the last four
            // outside.
            const bool in = i < 4;
            EXPECT_NEAR(got[i][1], in ? 255 : 0, 3) << points[i].first << "," << points[i].second;
            EXPECT_NEAR(got[i][2], in ? 0 : 255, 3) << points[i].first << "," << points[i].second;
        }
    }
};

TEST_F(CameraScreenRenderTest, DirectlyTheChildPictureFillsTheBox)
{
    ExpectPictureFillsTheBox("false");
}

TEST_F(CameraScreenRenderTest, ThroughTheTargetTheChildPictureFillsTheBox)
{
    ExpectPictureFillsTheBox("true");
}
} // namespace
