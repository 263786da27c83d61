#pragma once
// "inventory": one slot of an inventory strip showing one item, its picture
// and, for items collected in parts, a count ("2/5"). The managers bind the
// slots and decide what each shows; the slot reports hover ("select"),
// clicks ("click") and running out ("drop") through its events and starts
// the flight of a newly found item to itself through its child "fly".

#include <memory>
#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cGameGeometry.h"

class cDeviceModel;
class cItemFly;
struct cItemRecord;
struct cMatrix4;

class cInventoryObject : public cGameGeometry {
 public:
  static constexpr float kMaxHoverScale = 1.12f;
  // The picture sits this far in front of the slot.
  static constexpr float kPictureDepth = -40.0f;

  cInventoryObject(const std::string& name, cGameObject* parent);
  ~cInventoryObject() override;

  void OnLoaded() override;
  bool OnInput() override;
  const char* GetTypeName() const override { return "inventory"; }
  void Draw() override;
  void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
  void Update(float dt) override;

  // A new item with count 0; "!N" in the name sets the parts to collect.
  void SetItem(const std::string& name);
  void SetPicture(const std::string& name);
  // Adds the record's units; flies or shows; may fire "drop".
  void AddCount(const cItemRecord& record);
  void AddCountAt(const cMatrix4& start, bool fly, int count);
  // "name#count" (count 1 without "#"), shown at once.
  void SetItemFromSpec(const std::string& spec);
  void ShowArrived();
  void RefreshCountText();
  // The slot hides while its item rides on the cursor.
  void SetSelected(bool selected);
  void ClearFly();
  bool IsFlying() const;

  const std::string& GetItemName() const { return m_itemName; }
  int GetCount() const { return m_count; }
  int GetMaxCount() const { return m_maxCount; }
  bool IsArrived() const { return m_arrived; }
  bool IsSelected() const { return m_selected; }
  bool IsHovered() const { return m_hovered; }
  float GetHoverScale() const { return m_hoverScale; }
  bool IsInFrame() const { return m_inFrame; }
  void SetInFrame(bool inFrame) { m_inFrame = inFrame; }
  void SetFrame(cGameObject* frame) { m_frame = frame; }
  cGameObject* GetFrame() const { return m_frame; }
  cGameObject* GetCountText() const { return m_countText; }
  cItemFly* GetFlight() const { return m_flight; }
  cDeviceModel* GetPicture() const { return m_picture.get(); }
  // The object name the picture was asked for; empty without one.
  const std::string& GetPictureName() const { return m_pictureName; }

 private:
  void FireSlotEvent(SharedPtr<cObjectHandler>* slot);

  cGameObject* m_frame = nullptr;
  cGameObject* m_countText = nullptr;
  cItemFly* m_flight = nullptr;
  bool m_arrived = false;
  bool m_inFrame = false;
  bool m_hovered = false;
  bool m_selected = false;
  bool m_skipInput = false;
  SharedPtr<cObjectHandler>* m_onClick = nullptr;
  SharedPtr<cObjectHandler>* m_onSelect = nullptr;
  SharedPtr<cObjectHandler>* m_onDrop = nullptr;
  SharedPtr<cObjectHandler>* m_onCheckVisible = nullptr;
  std::string m_itemName;
  std::string m_pictureName;
  int m_maxCount = 0;
  int m_count = 0;
  float m_hoverScale = 1.0f;
  std::unique_ptr<cDeviceModel> m_picture;
};
