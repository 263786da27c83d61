#pragma once
// "game_panel": the form under the location view during play, built from the
// model "gamepanel_ss". It owns the managers on it (cursor, hint button,
// inventory, i-spy lists, mascot, effects, score, in-game menu, console),
// shows one of four sub-panels with cross-fades, slides in under the mouse
// unless locked open, routes the frame's input and update in a fixed order,
// plays short effect objects and keeps its state in the profile record
// "gpanel".
//
// Built on the game screen's loader thread: construction is CPU work only
// and three deferred actions attach the console, the panel and the cursor
// manager on the main thread's next scene update.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cPanelScore.h"
#include "scene/cGameObjectHandle.h"
#include "scene/cKeyFrameAnimator.h"
#include "shell/GameScreenBases.h"

class InGameOptions;
class cCheatsWindow;
class LocationFormProfile;
class cCursorManager;
class cGameProfile;
class cInventoryManager;
class cInventoryManagerBase;
class cIspyManager;
class cLocationForm;
class cPanelEffects;
class cSceneResource;

class cGamePanel : public cGamePanelBase {
 public:
  enum ePanelType { kInventoryPanel = 0, kMinigamePanel = 1, kIspyPanel = 2, kSpiritsPanel = 3, kPanelTypeCount = 4 };
  static constexpr const char* kModelName = "gamepanel_ss";
  // Seconds a shown, unlocked panel stays in after the mouse left it.
  static constexpr float kHoldSeconds = 2.0f;

  // Null, with one error line, when the model is missing.
  static cGamePanel* Create(cGameObject* parentForm);
  ~cGamePanel() override;
  // Whether a panel exists now (any thread).
  static bool Exists() { return s_exists.load(); }

  const char* GetTypeName() const override { return "game_panel"; }
  bool OnInput() override;
  void Update(float dt) override;
  void Draw() override;
  void Show() override;
  void Hide() override;
  void OnStateChanged(int state) override;

  // cGamePanelBase.
  cCursorManagerBase* GetCursorManager() override;
  bool IsInventoryFlightActive() override;
  bool IsMenuOpen() override;
  bool IsOptionsMenuShown() override;
  bool IsArtifactAnimationPlaying() override { return m_mascot && m_mascot->IsArtifactAnimationPlaying(); }
  void SetHouseAndDiaryVisible(bool visible) override;
  void RefreshIspyControls() override;
  void LoadState() override;
  void SetPanelShown(bool shown) override;
  void ClearOptionsMenu() override { m_menuWindow = nullptr; }

  void SaveState();
  // Null once the scene took it down.
  cCursorManager* GetGameCursor() const;

  // Sub-panels and sliding.
  void SetPanelType(int type, float duration, float delay) override;
  void SetPanelTypeInstant(int type);
  int GetPanelType() const { return m_panelType; }
  bool IsIspyPanelType() const { return m_panelType == kIspyPanel || m_panelType == kSpiritsPanel; }
  bool IsPanelVisible() const;
  bool IsLocked() const { return m_locked; }
  float GetHoldTimer() const { return m_holdTimer; }
  cGameObject* GetSubPanel(int type) const;
  void SetMinigameTitle(const std::string& textId) override;
  // The input pass's own step: developer keys, the diary, house and lock
  // buttons and the automatic slide.
  void ProcessPanelInput();

  // Inventory and managers.
  cHintButton* GetHintButton() override { return m_hintButton.get(); }
  cInventoryManagerBase* GetActiveInventory() const override { return m_activeInventory; }
  // Null: the panel's own inventory.
  void SetActiveInventory(cInventoryManagerBase* inventory);
  cIspyManager* GetIspyManager() const { return m_ispyManager.get(); }
  GamePanelMascot* GetMascot() override { return m_mascot; }
  bool HasIspyControls() const override;
  bool IsMouseOverInventory() override;
  // The location logic's questions, answered by the active inventory.
  bool HasSelectedItem() override;
  bool HasInventoryTakenMouse() override;
  void OpenInGameMenu() override;
  void CancelSelection() override;
  void SelectItemByName(const std::string& name) override;
  void AddInventoryItem(const std::string& name, const cMatrix4& start, bool fly) override;
  void AddInventoryRecord(const cItemRecord& record) override;
  std::string GetSelectedName() override;
  bool IsIspyObject(cGameObject* object) override;

  // Menu and buttons.
  // Developer keys (scan codes), acting only in cheat mode.
  static constexpr int kKeyConsole = 0x3E;        // F4
  static constexpr int kKeyFinishChapter = 0x12;  // E
  static constexpr int kKeySaveSlot = 0x3C;       // F2
  static constexpr int kKeyFinishBonus = 0x11;    // W
  static constexpr int kKeyHintClick = 0x2C;      // Z
  static constexpr int kKeyDollLevel = 0x26;      // L
  static constexpr int kKeyHoldReason = 0x2E;     // C
  // "on_click" of "menu", "strategy_guide" and "panel_menu/exit".
  void OnMenuClick();
  void OnStrategyGuideClick();
  void OnExitClick();
  // The first reason the panel does not react, as the hold-reason key logs it.
  std::string GetHoldReason();
  bool IsHouseHover() const { return m_houseHover; }
  bool IsDiaryHover() const { return m_diaryHover; }
  cCheatsWindow* GetCheatsWindow() const { return m_console; }
  InGameOptions* GetMenuWindow() const { return m_menuWindow; }
  void AddDiaryPage() override;
  void ShowDiaryButton(bool shown);
  void ShowHouseButton(bool shown);
  void SetHouseEnabled(bool enabled);
  bool IsCursorOverDiaryOrMascot();
  bool IsCursorOverObject(cGameObject* object);

  // Effect objects.
  void PlayEndEffect() override;
  void PlayPanelEffect(const std::string& model);
  bool IsEffectPlaying() override;
  float GetEffectProgress() override;
  cGameObject* GetEndEffectObject() const { return m_effectObject; }
  size_t GetPanelEffectCount() const { return m_effectObjects.size(); }
  // The particle effects the panel plays and owns.
  cPanelEffects* GetEffects() const { return m_effects.get(); }

  // The pick ray against the object's shape, then its shown children.
  static bool IsCursorOverTree(cGameObject* object);
  // The profile's diary-open flag, which the diary sets while it is open:
  // the panel stays out of the diary's way.
  static bool IsDiaryFlagSet();

 private:
  cGamePanel(cGameObject* parentForm, cSceneResource* model);
  void BuildFromModel(cSceneResource* model);
  void FindPanelObjects();
  void BindButtonHandlers();
  void ProcessDeveloperKeys(cLocationForm* location);
  void ProcessDiaryButton(bool pressed);
  void ProcessAutoSlide();
  bool IsHouseReachable(cLocationForm* location) const;
  void ProcessHouseHover(cLocationForm* location);
  void ProcessHouseClick(cLocationForm* location);
  void ProcessLockClick();
  void CreateManagers();
  void PostAttachments(cGameObject* parentForm);
  void StartSubPanelFade(cGameObject* panel, bool fadeIn, float duration, float delay);
  void UpdateEffectObjects();
  void UpdateDiaryGate();
  void ResetCursorOverPanel();
  // On the whole panel, or on one part of it.
  void RestAnimationAtEnd(const std::string& name, bool atEnd, cGameObject* part = nullptr);
  // The panel's children that slide with the strip, or those holding the
  // doll, the menu and the guide.
  void ForEachSlidePart(bool strip, const std::function<void(cGameObject*)>& action);
  void SlidePart(cGameObject* part, bool shown);
  cGameObject* CreateEffectObject(const std::string& model);
  LocationFormProfile* CurrentRecord() const;

  static std::atomic<bool> s_exists;

  // In the scene under the camera, not under the panel: the scene's
  // teardown may delete it first.
  cGameObjectHandle m_cursorManager;
  std::unique_ptr<cHintButton> m_hintButton;
  std::unique_ptr<cInventoryManager> m_inventory;
  std::unique_ptr<cIspyManager> m_ispyManager;
  std::unique_ptr<cPanelEffects> m_effects;
  cInventoryManagerBase* m_activeInventory = nullptr;
  InGameOptions* m_menuWindow = nullptr;
  // The scene's teardown may delete the menu first.
  cGameObjectHandle m_menuHandle;
  cGameObject* m_inventoryPanel = nullptr;
  cGameObject* m_mouseOverArea = nullptr;
  cGameObject* m_houseButton = nullptr;
  cGameObject* m_mascotArea = nullptr;
  GamePanelMascot* m_mascot = nullptr;
  cGameObject* m_diaryButton = nullptr;
  cGameObject* m_diaryButton2 = nullptr;
  cGameObject* m_lockButton = nullptr;
  cGameObject* m_menuButton = nullptr;
  cGameObject* m_subPanels[kPanelTypeCount] = {};
  cGameObject* m_effectObject = nullptr;
  cGameObject* m_strategyGuideButton = nullptr;
  cGameObject* m_exitButton = nullptr;
  cCheatsWindow* m_console = nullptr;
  LocationFormProfile* m_profileRecord = nullptr;
  // The profile the record belongs to; the record is touched only while
  // that profile is current (a profile switched or gone took it along).
  const cGameProfile* m_recordProfile = nullptr;
  float m_holdTimer = 0.0f;
  int m_panelType = kInventoryPanel;
  cPanelScore m_score;
  std::vector<cKeyFrameAnimator> m_fades;
  std::vector<cGameObject*> m_effectObjects;
  // The doll, the menu and the guide rest slid in (they stay while a list or
  // a minigame sends the strip away).
  bool m_toolsShown = true;
  bool m_locked = true;
  bool m_houseEnabled = true;
  bool m_houseShown = true;
  bool m_diaryShown = true;
  bool m_houseHover = false;
  bool m_diaryHover = false;
};

// The game screen's panel, or null.
cGamePanel* FindGamePanel();
// Makes the game screen build cGamePanel (keeps the other creators).
void InstallGamePanelCreator();
