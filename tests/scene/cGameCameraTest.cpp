// Camera objects: projection properties, when the view follows the object,
// the offset text, collection with the camera's view and the pick ray.

#include "scene/cGameCamera.h"

#include "AnimationTestSupport.h"
#include "SceneFileTestSupport.h"
#include "SceneTestSupport.h"
#include "foundation/cInputManager.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace
{
// A file that can't be opened yields an empty string rather than an error, so a wrong name shows
// up only later, when the text is compiled or the loaded object is checked.
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(MV_FIXTURES_DIR) + "/objects/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares with an absolute tolerance per element, because products and inverses of float matrices
// seldom match bit for bit.
bool SameMatrix(const cMatrix4& a, const cMatrix4& b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-4f)
                return false;
    return true;
}

// Cameras are built directly below the scene manager's root, or loaded from a fixture file, and
// then driven by Update, CollectRenderables and ProcessInput. The manager is fetched anew for each
// test, since TearDown destroys the singletons.
class CameraTest : public ::testing::Test
{
protected:
    void SetUp() override { manager = GetSceneManager(); }
    void TearDown() override
    {
        SingletoneBase::DestroyAll();
        FixScenePropertyIds();
    }

    // Without a parent the object goes below the manager's root. The tests leave it in the tree
    // and don't delete it, except for the animated camera, which has to go early.
    template <class T>
    T* Make(const std::string& name, cGameObject* parent = nullptr)
    {
        return new T(name, parent ? parent : manager->GetRoot());
    }

    cGameObject* Load(const std::string& fixture)
    {
        // The compiled resource is held by the fixture, so its nodes stay alive for the whole
        // test. A second Load in the same test would release the first resource.
        m_resource = scenetest::CompileText(ReadFixture(fixture));
        return manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot());
    }

    cSceneManager* manager = nullptr;
    std::unique_ptr<cSceneResource> m_resource;
};

TEST_F(CameraTest, ProjectionPropertiesTakeEffectAtTheNextUpdate)
{
    cGameCamera* camera = Make<cGameCamera>("camera");
    cGameCameraEx* eye = Make<cGameCameraEx>("eye");
    // The vertical scale of a perspective matrix is the cotangent of half the field of view. The
    // property is in radians, so 0.5 gives 1 / tan(0.25), about 3.92, whereas SetPerspective takes
    // degrees.
    const float cot = 1.0f / std::tan(0.25f);

    camera->SetProperty("fov", "0.5");
    eye->SetProperty("fov", "0.5");
    // Setting a property only marks the projection as changed. The matrix stays as it was until
    // Update rebuilds it and clears the mark.
    EXPECT_TRUE(camera->IsProjectionChanged());
    EXPECT_NE(camera->GetView().GetProjection().m[1][1], cot);
    manager->Update(0.0f);
    EXPECT_FALSE(camera->IsProjectionChanged());
    EXPECT_NEAR(camera->GetView().GetProjection().m[1][1], cot, 1e-4f);
    EXPECT_NEAR(eye->GetView().GetProjection().m[1][1], cot, 1e-4f);

    // "aspect" is ignored by "camera" (the game rectangle decides) and used by "camera_ex".
    const cMatrix4 before = camera->GetView().GetProjection();
    // The horizontal scale is the element that depends on the aspect ratio, while m[1][1] depends
    // on the field of view alone.
    const float eyeBefore = eye->GetView().GetProjection().m[0][0];
    camera->SetProperty("aspect", "3");
    eye->SetProperty("aspect", "3");
    manager->Update(0.0f);
    EXPECT_TRUE(SameMatrix(camera->GetView().GetProjection(), before));
    EXPECT_NE(eye->GetView().GetProjection().m[0][0], eyeBefore);

    // The floats can only be set.
    std::string text = "unchanged";
    camera->GetProperty("fov", text);
    EXPECT_EQ(text, "");
}

TEST_F(CameraTest, ExtraProjectionMultipliesTheCameraExPerspective)
{
    cGameCameraEx* eye = Make<cGameCameraEx>("eye");
    cMatrix4 extra;
    // Vectors are rows here, so as the right-hand factor this matrix acts after the perspective:
    // it halves x and then adds a quarter of w to it.
    extra.m[0][0] = 0.5f;
    extra.m[3][0] = 0.25f;
    eye->SetExtraProjection(extra);
    eye->SetProperty("aspect", "1");
    cRenderEntryList entries;
    cCameraView* none = nullptr;
    eye->CollectRenderables(entries, none); // the collection rebuilds a changed projection too
    cCameraView plain;
    // The near and far planes and the 90 degrees are not set on the camera, so this also pins down
    // its starting values.
    plain.SetPerspective(90.0f, 1.0f, 1.0f, 2000.0f);
    EXPECT_TRUE(SameMatrix(eye->GetView().GetProjection(), plain.GetProjection() * extra));
}

TEST_F(CameraTest, ACameraFollowsItsObjectOnlyAfterAChangeOrWhileAnimatedCameraExAlways)
{
    cGameCamera* camera = Make<cGameCamera>("camera");
    cGameCameraEx* eye = Make<cGameCameraEx>("eye");
    manager->Update(0.0f);
    const cMatrix4 still = camera->GetView().GetViewMatrix();

    for (cGameObject* o : {static_cast<cGameObject*>(camera), static_cast<cGameObject*>(eye)})
    {
        o->GetTransform().m_local.SetTranslation(0, 0, 7);
        // Writing m_local directly does not mark the world matrix as stale, so it is done by hand.
        o->GetTransform().m_worldDirty = true;
    }
    manager->Update(0.0f);
    // The object has moved, but its projection has not changed and no clip plays, so the plain
    // camera keeps its old view.
    EXPECT_TRUE(SameMatrix(camera->GetView().GetViewMatrix(), still));
    // camera_ex reads the world matrix, current from the last propagation.
    manager->Update(0.0f);
    // The view is the inverse of the camera's matrix, so an eye at z = 7 gives a translation of
    // -7.
    EXPECT_NEAR(eye->GetView().GetViewMatrix().m[3][2], -7.0f, 1e-4f);

    // A projection property is enough to make the plain camera pick up its position as well, which
    // brings in the move made earlier.
    camera->SetProperty("znear", "2");
    manager->Update(0.0f);
    EXPECT_NEAR(camera->GetView().GetViewMatrix().m[3][2], -7.0f, 1e-4f);

    // A clip playing on the camera moves the view with the clip. The camera
    // goes before the clip's model does.
    gscenetest::cScenes scenes;
    scenes.Add("anim", animtest::MakeAnimScene());
    camera->GetAnimation().SetAnimation("anim.walk");
    animtest::AddClips(*camera->GetAnimation().GetPlayer());
    camera->GetAnimation().Play("cycle");
    manager->Update(0.5f);
    manager->Update(0.5f);
    const float x = camera->GetTransform().m_local.m[3][0];
    // Shows that the clip has really moved the camera. The next check alone would also hold for a
    // camera that had stayed in place.
    EXPECT_GT(std::fabs(x), 1.0f);
    EXPECT_TRUE(SameMatrix(camera->GetView().GetViewMatrix(), camera->GetTransform().m_local.Inverted()));
    // The scenes object is local and is destroyed on return, before TearDown runs, so the camera
    // can't be left to the manager's clean-up.
    delete camera;
}

TEST_F(CameraTest, LoadedCameraReadsItsPropertiesMovesToTheFrontAndViewsItsSubtree)
{
    cGameObject* scene = Load("cameras.xml");
    ASSERT_NE(scene, nullptr);
    cGameObject* screen = scene->FindChild("screen");
    ASSERT_NE(screen, nullptr);
    auto* persp = dynamic_cast<cGameCamera*>(screen->FindChild("persp"));
    ASSERT_NE(persp, nullptr);
    EXPECT_STREQ(persp->GetTypeName(), "camera");
    // Both cameras moved to the front, the later one first.
    ASSERT_EQ(screen->GetChildren().size(), 3u);
    EXPECT_EQ(screen->GetChildren()[0]->GetName(), "flat");
    EXPECT_EQ(screen->GetChildren()[1]->GetName(), "persp");

    std::string offset;
    persp->GetProperty("offset", offset);
    // Twelve numbers, written row by row: nine for the identity rotation, then the translation,
    // which puts the eye 10 units back along z.
    EXPECT_EQ(offset, "1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
                      "0.000000 0.000000 -10.000000");
    // offset x local: the eye sits at (3, 4, -5).
    const cMatrix4 eye = persp->GetView().GetViewMatrix().Inverted();
    EXPECT_NEAR(eye.m[3][0], 3.0f, 1e-4f);
    EXPECT_NEAR(eye.m[3][2], -5.0f, 1e-4f);

    // Everything below the camera is collected with its view.
    auto* drawn = new ComponentObject("drawn", persp->FindChild("inside"));
    auto* outside = new ComponentObject("outside", screen);
    cRenderEntryList entries;
    cCameraView* none = nullptr;
    screen->CollectRenderables(entries, none);
    // Counts the entries found, as the loop would pass without checking anything if neither object
    // were collected.
    int checked = 0;
    for (const cRenderEntry& entry : entries)
    {
        if (entry.object == drawn)
        {
            EXPECT_EQ(entry.camera, &persp->GetView());
            ++checked;
        }
        if (entry.object == outside)
        {
            // The object is a sibling of the cameras and is added after them, so this fails if a
            // camera's view leaks out of its own subtree.
            EXPECT_EQ(entry.camera, nullptr);
            ++checked;
        }
    }
    EXPECT_EQ(checked, 2);
}

TEST_F(CameraTest, ThePickRayComesFromTheLastPickingCameraVisited)
{
    cInputManager* input = GetInputManager();
    input->GetPosition(cInputManager::kMousePosition) = {0.25f, 0.75f, 0};
    cGameCamera* first = Make<cGameCamera>("first");
    cGameCamera* second = Make<cGameCamera>("second");
    cGameCamera* silent = Make<cGameCamera>("silent");
    silent->SetPicking(false);
    // A plain camera follows its object after a projection change, so setting a property also
    // brings the translations below into the views at the next Update.
    for (cGameCamera* c : {first, second, silent})
        c->SetProperty("fov", "1");
    second->GetTransform().m_local.SetTranslation(5, 0, 0);
    silent->GetTransform().m_local.SetTranslation(9, 0, 0);
    second->SetProperty("znear", "3");
    silent->SetProperty("znear", "3");
    manager->Update(0.0f);

    manager->ProcessInput();
    const cRay expected = second->GetView().GetPickRay(0.25f, 0.75f, cMatrix4::Identity());
    const cRay ray = manager->GetPickRay();
    EXPECT_NEAR(ray.origin.x, expected.origin.x, 1e-4f);
    EXPECT_NEAR(ray.origin.z, expected.origin.z, 1e-4f);
    EXPECT_NEAR(ray.direction.y, expected.direction.y, 1e-3f);
    // The second camera stands at x = 5 and the first at 0, so the ray can't be the first one's.
    // The silent camera at 9 is ruled out by the comparison with the expected origin.
    EXPECT_GT(ray.origin.x, 4.0f);

    // Moves the second camera to the front of the children, which makes the first one the last
    // picking camera visited, with its origin near x = 0.
    second->MoveInParent(true);
    manager->ProcessInput();
    EXPECT_LT(manager->GetPickRay().origin.x, 1.0f);
}

TEST_F(CameraTest, AnOrthoCameraCopiesTheDefaultCamerasWholeView)
{
    // The game's view of the default camera: a centred 1024 x 768 picture.
    cGameCamera* standard = manager->GetDefaultCamera();
    ASSERT_NE(standard, nullptr);
    cMatrix4 eye = cMatrix4::Identity();
    eye.SetTranslation(0, 0, -1800);
    eye.LookAt(cVector3(0, 0, 0));
    cCameraView& source = standard->GetView();
    source.SetOrtho(-512, -384, 1024, 768, 1, 2000);
    source.SetCameraMatrix(eye);
    source.SetViewport(0, 0, 1024, 768, 0, 1);
    // The scissor and depth settings are filled in as well, so that the comparison of whole views
    // covers more than the matrices.
    source.SetScissorRect(true, platform::sRdRect{1, 2, 3, 4});
    source.SetScissorBox(true, cBox3(cVector3(-1, -1, 0), cVector3(1, 1, 0)));
    source.SetDepthOverride(false, true);

    // Placed where the default camera stands, so its own camera matrix
    // (set after the copy) is the same too.
    cGameCamera* flat = Make<cGameCamera>("flat");
    flat->GetTransform().m_local = eye;
    flat->SetProperty("fov", "0.5"); // no perspective with ortho set
    flat->SetProperty("ortho", "true");
    manager->Update(0.0f);
    EXPECT_TRUE(flat->GetView() == source);
    std::string ortho;
    flat->GetProperty("ortho", ortho);
    EXPECT_EQ(ortho, "true");

    // A camera_ex in ortho mode copies the view without its extra projection.
    cGameCameraEx* ex = Make<cGameCameraEx>("ex");
    cMatrix4 extra;
    extra.m[0][0] = 0.5f;
    ex->SetExtraProjection(extra);
    ex->SetProperty("ortho", "1");
    manager->Update(0.0f);
    // The copied projection must match exactly: with the extra matrix applied, its horizontal
    // scale would be halved.
    EXPECT_EQ(ex->GetView().GetProjection(), source.GetProjection());
    EXPECT_TRUE(ex->GetView().IsScissorOn());

    // The default camera never copies itself.
    standard->SetProperty("ortho", "true");
    manager->Update(0.0f);
    EXPECT_EQ(standard->GetView().GetProjection(), flat->GetView().GetProjection());
}
} // namespace
