// The clip rectangle: its subtree is collected with its own camera, a copy of
// the camera in force with a scissor box from its world box; objects outside
// its subtree keep the camera they had.

#include <gtest/gtest.h>

#include "SceneFileTestSupport.h"
#include "scene/cGameCamera.h"
#include "scene/cGameClipRect.h"
#include "scene/cSceneManager.h"

namespace {

class ClipRectTest : public scenetest::SceneFolderTest {
 protected:
  void SetUp() override {
    SceneFolderTest::SetUp();
    manager = GetSceneManager();
  }
  static cGameObject* Drawable(const std::string& name, cGameObject* parent) {
    auto* object = new cGameObject(name, parent);
    object->GetProperties().SetFlag(ofAlwaysCollect, true);
    return object;
  }

  cSceneManager* manager = nullptr;
};

TEST_F(ClipRectTest, SubtreeIsCollectedWithTheClippedCamera) {
  cGameObject* holder = new cGameObject("holder", manager->GetRoot());
  auto* clip = new cGameClipRect("clip", holder);
  clip->GetTransform().m_localBounds = cBox3(cVector3(0, 0, 0), cVector3(400, 600, 0));
  cGameObject* inside = Drawable("inside", clip);
  cGameObject* deeper = Drawable("deeper", inside);
  cGameObject* outside = Drawable("outside", holder);
  manager->Update(0);

  ASSERT_NE(clip->GetCamera(), nullptr);
  EXPECT_EQ(clip->FindChild("camera"), clip->GetCamera());
  EXPECT_FALSE(clip->GetCamera()->IsPicking());

  cCameraView outer;
  cCameraView* camera = &outer;
  cRenderEntryList entries;
  holder->CollectRenderables(entries, camera);
  EXPECT_EQ(camera, &outer) << "the camera in force is restored";
  cCameraView* clipped = &clip->GetCamera()->GetView();
  EXPECT_TRUE(clipped->IsScissorOn());
  EXPECT_FALSE(outer.IsScissorOn());
  int seen = 0;
  for (const cRenderEntry& entry : entries) {
    if (entry.object == inside || entry.object == deeper || entry.object == clip) {
      EXPECT_EQ(entry.camera, clipped) << entry.object->GetName();
      ++seen;
    } else if (entry.object == outside) {
      EXPECT_EQ(entry.camera, &outer);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 4);

  // A moved clip rectangle clips at its new place: the world box follows.
  clip->GetTransform().m_local.SetTranslation(100, 0, 0);
  clip->GetTransform().m_worldDirty = true;
  manager->Update(0);
  entries.clear();
  holder->CollectRenderables(entries, camera);
  EXPECT_EQ(clip->GetTransform().m_worldBounds.min.x, 100.0f);
  EXPECT_EQ(clip->GetTransform().m_worldBounds.max.x, 500.0f);
}

}  // namespace

#include "support/ControlTestSupport.h"
#include "ObjectRenderTestSupport.h"

namespace {

// Identity camera: the screen spans -1..1. The box model, scaled 2 and
// moved, shows its white quadrant over all of it; the clip rectangle's model
// covers the left half.
class ClipRectRenderTest : public objtest::RenderSceneTest {
 protected:
  cGameObject* LoadControls(const std::string& name) {
    ctltest::AddControlModels(m_scenes, "clip");
    m_resource = scenetest::CompileText(ctltest::ReadControlFixture(name));
    scene = m_resource ? manager->CreateObject(m_resource->GetRootNode(), manager->GetRoot()) : nullptr;
    return scene;
  }
};

TEST_F(ClipRectRenderTest, LeftHalfBoxHidesTheRightHalfOfItsChildrenOnly) {
  ASSERT_NE(LoadControls("clip_rect.xml"), nullptr);
  auto* clip = dynamic_cast<cGameClipRect*>(scene->FindChildByPath("eye/clip"));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->GetTransform().m_localBounds.max.x, 0.0f) << "the box comes from the model";
  const auto got = Frame({Centre(-100, 0), Centre(100, 0), Centre(-300, 200), Centre(300, -200)});
  EXPECT_EQ(got[0], (std::array<int, 3>{0, 255, 0})) << "the child inside the box";
  EXPECT_EQ(got[1], (std::array<int, 3>{255, 0, 0})) << "clipped child; the outside object still drawn";
  EXPECT_EQ(got[2], (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(got[3], (std::array<int, 3>{255, 0, 0}));
}

}  // namespace
