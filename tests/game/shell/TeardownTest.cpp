// The end of a run whose last frames left built objects queued for the scene
// (a loader's screen not yet handed over): the teardown deletes them while
// the services they release into are up, and an object that deletes another
// queued one (a screen and the parent of its minigames) deletes it once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cObjectHandler.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "support/cGameBench.h"

namespace {

using testsupport::cGameBench;

// Owns another object that is not among its children.
class cOwningObject : public cGameObject {
 public:
  cOwningObject(const std::string& name, cGameObject* owned) : cGameObject(name, nullptr), m_owned(owned) {}
  ~cOwningObject() override { delete m_owned; }

 private:
  cGameObject* m_owned;
};

// Whether the resource manager was up when each object went.
std::vector<bool>& ManagerUpAtDeletion() {
  static std::vector<bool> seen;
  return seen;
}

void WatchDeletion(cGameObject* object) {
  object->SetEventHandler("on_delete", SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {
                            ManagerUpAtDeletion().push_back(cResourceManager::IsAlive());
                          })));
}

}  // namespace

TEST(GameTeardownTest, QueuedObjectsHoldingResourcesGoOnceWhileTheResourceManagerIsUp) {
  ManagerUpAtDeletion().clear();
  {
    cGameBench bench;
    ASSERT_TRUE(bench.Start());
    cSceneManager* scene = bench.Scene();
    cSceneResource* resource = cSceneResource::Find("bench");
    ASSERT_NE(resource, nullptr);
    // Both built from the bench scene: models, their textures, click sounds.
    cGameObject* owned = scene->CreateObject(resource->GetRootNode(), nullptr);
    auto* owner = new cOwningObject("owner", owned);
    ASSERT_NE(scene->CreateObject(resource->GetRootNode(), owner), nullptr);
    cResourceManager::ReleaseResource(resource);
    WatchDeletion(owned);
    WatchDeletion(owner);
    // As a loader hands its build over; the run ends before the next update.
    scene->PostDeferred(owned, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
    scene->PostDeferred(owner, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
  }
  EXPECT_EQ(ManagerUpAtDeletion(), (std::vector<bool>{true, true}));
}
