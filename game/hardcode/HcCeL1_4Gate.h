#pragma once
// A gate with five slots (click areas "c_fire", "c_ground", "c_iron",
// "c_water", "c_tree") for the elements fire, ground, iron, water and tree
// (objects of those names with "_light" and "_shadow"). The items
// "ce_fire".."ce_tree" bring the elements into the slots; a selected
// element swaps with another or moves into a free slot (0.3 s fades). Iron
// starts in the fire slot. Every element in its own slot: "gate_complete".
// "c_lock" and the gate area "c_all" make the heroine comment. The placed
// elements are mirrored into the location "ce_location_1_4" above the
// close-up until the gate is solved. The skip button shows once a click
// finds every element placed.

#include <string>
#include <vector>

#include "hardcode/PuzzleHelpers.h"
#include "hardcode/cHardcodeLogic.h"
#include "resources/cResourceRef.h"
#include "scene/cKeyFrameAnimator.h"

struct ElementRecord {
  cGameObject* element = nullptr;
  cGameObject* light = nullptr;
  cGameObject* shadow = nullptr;
  int slot = -1;
  int ownIndex = 0;
  cKeyFrameAnimator fade;
  bool placed = false;
};

struct GateSlotRecord {
  cGameObject* clickArea = nullptr;
  bool free = true;
};

class HcCeL1_4Gate : public cHardcodeLogic {
 public:
  enum eState { kIdle = 0, kPlacing = 1, kSolved = 2 };
  static constexpr float kItemFadeSeconds = 0.5f;
  static constexpr float kMoveFadeSeconds = 0.3f;
  static constexpr float kHintEffectDelay = 0.5f;

  HcCeL1_4Gate(const std::string& name, cGameObject* parent);
  const char* GetTypeName() const override { return "hc_ce_l1_4_gate"; }

  void Update(float dt) override;
  void OnClick() override;
  void GetCursorName(std::string& name) override;
  bool IsMouseOver() override;
  bool TryHint() override;
  void OnLocationLeave() override;
  void OnLocationStart() override;
  void Skip() override;
  void GetState(std::string& state) override;
  void SetState(const std::string& state) override;

  int GetGateState() const { return m_state; }
  int GetSelected() const { return m_selected; }
  const std::vector<ElementRecord>& GetElements() const { return m_elements; }
  const std::vector<GateSlotRecord>& GetSlots() const { return m_slots; }

 private:
  void BindSlots();
  void BindElements();
  // The element's former slot is freed unless another element stands there.
  void PlaceElement(int element, int slot, float seconds);
  void HideElement(int element);
  void UseItemOnSlot(const std::string& item, int slot);
  void SwapElements(int a, int b);
  void UpdateParentLocation();
  void Deselect();
  int FirstFreeSlot() const;
  bool AllPlaced() const;
  void Speak(const std::string& phrase);

  std::vector<ElementRecord> m_elements;
  std::vector<std::string> m_itemNames;
  std::vector<GateSlotRecord> m_slots;
  cGameObject* m_lockArea = nullptr;
  cGameObject* m_gateArea = nullptr;
  bool m_bound = false;
  int m_state = kIdle;
  int m_selected = -1;
  cSoundRef m_selectSound;
  cSoundRef m_swapSound;
  cSoundRef m_putSound;
  cSoundRef m_finishSound;
  cGameObject* m_parentLocation = nullptr;
};
