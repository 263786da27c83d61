#pragma once
// The panel's hint button (its descendant "hint"). A click asks, in order, a
// running minigame (which it skips), the open hidden-object lists, the
// location's puzzles and then the hint search, and shows the answer as hint
// effects over objects or at points, an arrow over a held item, or a pointer
// a puzzle placed. After a hint the mascot recharges before the button works
// again. Everything kept across frames is held weakly: a gone object ends its
// effect and a gone item is forgotten.

#include <string>
#include <vector>

#include "foundation/cVector3.h"
#include "hints/cHintAction.h"
#include "resources/cResourceRef.h"
#include "scene/cGameObjectHandle.h"
#include "shell/GameScreenBases.h"

class cGameObject;
class cGamePanel;
class cInventoryManagerBase;
class cInventoryObject;
class cLocationForm;
class GamePanelMascot;

class cHintButton : public cHintButtonBase {
 public:
  enum ePendingKind { kNoPending = 0, kPositionHint = 2, kNoPointerKind = 3, kItemArrow = 4, kItemSource = 5 };
  static constexpr float kLateEffectDelay = 0.75f;
  static constexpr float kFollowUpEffectDelay = 0.5f;
  static constexpr float kShortRecharge = 2.5f;
  static constexpr float kRecharge = 30.0f;
  static constexpr float kExpertRecharge = 120.0f;
  static constexpr float kCheatRecharge = 5.0f;
  static constexpr float kEffectOffset = 0.1f;
  static constexpr float kPointerDepth = -800.0f;
  static constexpr int kKeyCompleteCharge = 0x23;  // H
  static constexpr const char* kEffectPrefix = "gamehint_effect_";
  static constexpr const char* kEffectAll = "gamehint_effect_all";

  explicit cHintButton(cGamePanel* panel);
  ~cHintButton() override;
  cHintButton(const cHintButton&) = delete;
  cHintButton& operator=(const cHintButton&) = delete;

  void Update(float dt);
  bool ProcessInput();
  // Null when the panel has no "hint" object.
  cGameObject* GetButtonObject() const override { return m_button.Get(); }
  void SetInteractive(bool interactive);
  void SetEnabled(bool enabled) override;
  void StartRecharge() override;
  // Pointer and arrow hidden, the inventory scrolls again, no pointer waits.
  void Reset() override;
  void OnClick();
  // As a click on the button (a developer key).
  void SimulateClick();
  // The arrow retreats when it points at that item.
  void HideHintArrow(cInventoryObject* item);

  // A puzzle's pointer at a point; with a held item's name the item is
  // scrolled into view instead. Kind 3 does nothing.
  void ShowHintAt(int kind, const cVector3& position, const std::string& itemName) override;
  // Scheduled hint effects: at a point ("gamehint_effect_all"), or on an
  // object; they count down while no pointer waits.
  void AddMoveTarget(const cVector3& position, float delay) override;
  void AddHintEffect(const std::string& object, const std::string& prefix, float delay, const std::string& suffix);
  void RemovePositionMoveTargets() override;
  // The first step of a found action: an item arrow, the item's source, or a
  // hint effect over the object.
  void ShowHintForAction(const cHintAction& action);
  // A hint effect over the object of the innermost open location, and one at
  // a point (shown in its model's pose at once).
  void ShowEffectOnObject(const std::string& object, const std::string& prefix, const std::string& suffix);
  void ShowEffectAt(const cVector3& position, const std::string& prefix, const std::string& suffix);

  // 0.1 in front of z0, but not in front of the limit unless the object
  // itself is.
  static float ClampEffectDepth(float z0, float limit);
  // -39, -190 or -600 as 0, 1 or more close-ups are open over the location.
  static float GetEffectDepthLimit(cLocationForm* location);

  cGameObject* GetPointer() const { return m_pointer.Get(); }
  cGameObject* GetHintPointer() override { return m_pointer.Get(); }
  cGameObject* GetArrow() const { return m_arrow.Get(); }
  cInventoryObject* GetPointedItem() const;
  bool IsPointerPending() const { return m_pointerPending; }
  int GetPendingKind() const { return m_pendingKind; }
  const cHintAction& GetAction() const { return m_action; }
  size_t GetScheduledCount() const { return m_scheduled.size(); }
  const std::string& GetLabel() const { return m_label; }

 private:
  struct ScheduledEffect {
    std::string object;
    std::string prefix;
    std::string suffix;
    cVector3 position;
    float delay = 0.0f;
  };

  GamePanelMascot* Mascot() const;
  cInventoryManagerBase* Inventory() const;
  void ApplyGate();
  bool TryIspyOrPuzzleHint();
  bool ShowScriptHints();
  void SayNothingLeft();
  void UpdatePointer(float dt);
  void UpdatePending();
  void ReportButtonOnce();
  void ShowItemArrow();
  void ShowItemSource();
  void UpdateScheduledEffects(float dt);
  cGameObject* CreateEffectObject(cLocationForm* location, const std::string& model, const cVector3& position);
  void AddTimedEffect(cLocationForm* location, cGameObject* effect);
  static void ReportClick(const cVector3& point);

  cGamePanel* m_owner;
  cGameObjectHandle m_button;
  cGameObjectHandle m_pointer;
  cGameObjectHandle m_arrow;
  cGameObjectHandle m_pointedItem;
  float m_pointerDelay = 0.0f;
  bool m_pointerPending = false;
  cSoundRef m_hintSound;
  bool m_interactive = true;
  bool m_enabled = true;
  bool m_delayedEffects = false;
  bool m_buttonReported = false;
  int m_pendingKind = kNoPending;
  cHintAction m_action;
  std::vector<ScheduledEffect> m_scheduled;
  std::string m_label = "hint";
};
