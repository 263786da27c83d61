#pragma once
// The panel's own inventory: a horizontal strip of slots inside the clipping
// frame "cut_frame", seven visible at a time, scrolled by the buttons "left"
// and "right" (hovering steps on). Items fly into their slot, ride on the
// cursor after a click and can be combined by a script. What is held is the
// current profile's (name, count) list; the strip is rebuilt from it when a
// location's state is loaded.

#include <map>
#include <string>
#include <vector>

#include "gamepanel/cInventoryManagerBase.h"
#include "sound/cResourceSound.h"

class cGameObject;

class cInventoryManager : public cInventoryManagerBase {
 public:
  static constexpr int kVisibleSlots = 7;
  // Bringing an item into view steps this much faster.
  static constexpr float kShowStepFactor = 0.3f;

  explicit cInventoryManager(cGameObject* panel);
  ~cInventoryManager() override;
  cGameObject* GetPanel() const { return m_owner; }

  bool HasItem(const std::string& name, int count) override;
  bool ProcessInput() override;
  void Update(float dt) override;
  void Rebuild() override;
  void AddItem(const cItemRecord& record) override;
  // Takes out at most what is held.
  void RemoveItem(const std::string& name, int count) override;
  void UpdateScrollButtons() override;
  bool GetCursorName(std::string& name) override;
  void ShowItem(const std::string& name) override;
  bool IsBusy() override { return m_scrolling || !m_pendingShow.empty(); }
  void CombineItems(const std::vector<std::string>& values) override;
  void ScrollStep() override;
  void LoadFromProfile() override;
  void SelectItem(cInventoryObject* item) override;
  void UpdateItemVisibility(cInventoryObject* item) override;

  void StepForward(float factor);
  void StepBack(float factor);
  int GetScrollOffset() const { return m_scrollOffset; }
  cGameObject* GetFrame() const { return m_frame; }
  cGameObject* GetLeftButton() const { return m_leftButton; }
  cGameObject* GetRightButton() const { return m_rightButton; }
  cGameObject* GetCombineEffect() const { return m_combineEffect; }
  const std::string& GetPendingShow() const { return m_pendingShow; }

 private:
  void BindStripSlots();
  void BuildCombineEffect();
  void CacheStepLengths();
  bool CanStep() const;
  void PlayStep(const std::string& clip, float factor);
  void ShowPending();
  void FinishCombination();
  void ClickEmptyStrip();
  void RefreshDirtyButtons();
  void ScrollOnHover();

  int m_scrollOffset = 0;
  std::string m_scrollAnimation;
  cGameObject* m_frame = nullptr;
  cGameObject* m_leftButton = nullptr;
  cGameObject* m_rightButton = nullptr;
  cGameObject* m_combineEffect = nullptr;
  cSoundRef m_combineSound;
  cInventoryObject* m_combineTarget = nullptr;
  std::string m_combineResult;
  std::string m_pendingShow;
  bool m_lastStepForward = false;
  bool m_buttonsDirty = false;
  bool m_scrolling = false;
  std::map<std::string, float> m_stepLengths;
};
