#pragma once
// A location form whose location-switch and close-up state a test sets:
// whether it is being left, its open close-up (any location form, whose
// form state the test selects) and its parent location; whether its
// scenario loads; the objects it was asked to hang on the cursor; its
// camera matrix, camera resets, saves to the profile and scene-object hiding; and a
// hook its destructor calls with its name (where a test stores a marker, as
// the real form stores its state); each item record it is given, with the
// logic's last clicked object at that moment (the record still goes on to
// the inventory). Later needs grow this one double.

#include <functional>
#include <string>
#include <vector>

#include "gamepanel/cItemRecord.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"

namespace testsupport {

class FakeLocationForm : public cLocationForm {
 public:
  explicit FakeLocationForm(const std::string& name, cGameObject* parent = nullptr) : cLocationForm(name, parent) {}

  bool IsLeaving() const override { return leaving; }
  cLocationForm* GetOpenCloseUp() const override { return closeUp; }
  cLocationForm* GetParentLocation() const override { return parentLocation; }
  bool LoadScenario() override {
    ++scenarioLoads;
    return loadSucceeds;
  }
  void AddObjectToCursor(const std::string& path) override { cursorObjects.push_back(path); }
  using cLocationForm::AddItemToInventory;
  void AddItemToInventory(const cItemRecord& record) override {
    addedItems.push_back({record, GetLogic().GetLastClicked()});
    cLocationForm::AddItemToInventory(record);
  }
  cMatrix4 GetCameraMatrix() const override { return cameraMatrix; }
  void ResetCamera() override { ++cameraResets; }
  void HideSceneObjects(bool hide, const std::vector<cGameObject*>& exceptions) override {
    hideCalls.push_back({hide, exceptions});
  }
  void SaveToProfile() override { ++profileSaves; }
  ~FakeLocationForm() override {
    if (onDestroyed) onDestroyed(GetName());
  }

  // Every fake's destructor calls this with its name when set.
  static inline std::function<void(const std::string&)> onDestroyed;

  bool leaving = false;
  cLocationForm* closeUp = nullptr;
  cLocationForm* parentLocation = nullptr;
  bool loadSucceeds = true;
  int scenarioLoads = 0;
  std::vector<std::string> cursorObjects;
  struct sAddedItem {
    cItemRecord record;
    cGameObject* lastClicked;
  };
  std::vector<sAddedItem> addedItems;
  cMatrix4 cameraMatrix;
  int cameraResets = 0;
  int profileSaves = 0;
  struct sHideCall {
    bool hide;
    std::vector<cGameObject*> exceptions;
  };
  std::vector<sHideCall> hideCalls;
};

}  // namespace testsupport
