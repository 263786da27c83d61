#pragma once
// One item flight: the keys of its path, a copy of the item picture and the
// particle trail behind it.

#include <memory>
#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cKeyFrameAnimator.h"

class cDeviceModel;
class cGameObject;
class cItemFly;

struct cItemTrail {
  // Flights without a centre show count as flying until dropped.
  static constexpr float kNoCentreShow = 1e20f;

  // Drives no object: computes the current matrix and colour only.
  cKeyFrameAnimator keys;
  std::shared_ptr<cDeviceModel> picture;
  SharedPtr<cGameObject> trail;
  cItemFly* owner = nullptr;
  float centreEnd = kNoCentreShow;
  // "center" while the centre show runs.
  std::string style;
};
