#pragma once
// A location form whose location-switch and close-up state a test sets:
// whether it is being left, its open close-up (any location form, whose
// form state the test selects) and its parent location. Later needs grow
// this one double.

#include <string>

#include "location/cLocationForm.h"

namespace testsupport {

class FakeLocationForm : public cLocationForm {
 public:
  explicit FakeLocationForm(const std::string& name, cGameObject* parent = nullptr) : cLocationForm(name, parent) {}

  bool IsLeaving() const override { return leaving; }
  cLocationForm* GetOpenCloseUp() const override { return closeUp; }
  cLocationForm* GetParentLocation() const override { return parentLocation; }

  bool leaving = false;
  cLocationForm* closeUp = nullptr;
  cLocationForm* parentLocation = nullptr;
};

}  // namespace testsupport
