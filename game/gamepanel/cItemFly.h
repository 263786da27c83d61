#pragma once
// The flights of newly found items into one inventory slot: the picture
// fades in where the item was found, leaves a particle trail and flies to
// the slot at 800 units per second ("center" items first show enlarged in
// the middle of the screen and pulse twice). Every slot owns one as its
// child "fly", 300 units in front of it. While items fly the panel stays
// slid in; when a flight ends the slot shows its picture and count.

#include <string>
#include <vector>

#include "gamepanel/cItemTrail.h"
#include "scene/cGameObject.h"

class cDeviceModel;
class cInventoryObject;
struct cItemRecord;

class cItemFly : public cGameObject {
 public:
  static constexpr float kFlightSpeed = 800.0f;
  static constexpr float kFadeInSeconds = 0.2f;
  // Target height when the panel has no "static_center".
  static constexpr float kDefaultTargetY = -344.0f;

  cItemFly(const std::string& name, cInventoryObject* owner);
  ~cItemFly() override;

  const char* GetTypeName() const override { return "item_fly"; }
  void Update(float dt) override;
  void Draw() override;

  // Its own instance of the picture model ("items.key"); an empty name
  // flies the trail alone.
  void AddFlight(const std::string& pictureModel, const cItemRecord& record);
  void ClearFlights();
  // Some flight is still before the end of its centre show.
  bool IsFlying() const;
  const std::vector<cItemTrail>& GetFlights() const { return m_flights; }

 private:
  cGameObject* FindCentreObject();
  cMatrix4 FindTargetMatrix();
  void AddPathKeys(cItemTrail& flight, const cItemRecord& record, const cMatrix4& target);
  SharedPtr<cGameObject> MakeTrailObject();

  std::vector<cItemTrail> m_flights;
  cInventoryObject* m_ownerItem = nullptr;
  cGameObject* m_centreObject = nullptr;
};
