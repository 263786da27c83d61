#pragma once
// "ispy_cloud": a decoration drawn only outside expert mode; the object and
// its subtree collect nothing while the player's expert flag is set.

#include <string>

#include "scene/cGameObject.h"

class IspyCloud : public cGameObject {
 public:
  using cGameObject::cGameObject;
  const char* GetTypeName() const override { return "ispy_cloud"; }
  void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
};
