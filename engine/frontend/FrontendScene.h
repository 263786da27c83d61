#pragma once
// What front-end services need of the scene manager: its "camera" object and
// its deferred-action queue, the only safe way to attach objects made outside
// the scene update. The scene manager (or a test double) installs itself;
// without one, objects made by front-end services stay detached and their
// services delete them.

#include "foundation/SharedPtr.h"
#include "scene/cObjectHandler.h"

class cGameObject;

class IFrontendScene {
 public:
  virtual ~IFrontendScene() = default;
  // The parent of screens, menus and service objects; null when missing.
  virtual cGameObject* GetCamera() = 0;
  // At the start of the next scene update: the object (when given) moves under
  // the new parent (none: detached), then the handler runs with the object.
  virtual void PostDeferred(cGameObject* object, cGameObject* newParent,
                            const SharedPtr<cObjectHandler>& handler) = 0;
};

// Null while no scene is installed.
IFrontendScene* GetFrontendScene();
void SetFrontendScene(IFrontendScene* scene);
