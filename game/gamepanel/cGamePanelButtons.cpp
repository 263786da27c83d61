// The panel's own buttons (menu, strategy guide, exit, house, diary, lock),
// the developer keys and the hold-reason log of the input step.

#include <string>

#include "devtools/CheatMode.h"
#include "devtools/cCheatsWindow.h"
#include "foundation/Log.h"
#include "foundation/TextEncoding.h"
#include "foundation/cInputManager.h"
#include "frontend/MessageBoxes.h"
#include "frontend/cProfileManager.h"
#include "gamepanel/GamePanelMascot.h"
#include "gamepanel/cCursorManager.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cHintButton.h"
#include "gamepanel/cInventoryManager.h"
#include "gui/InGameOptions.h"
#include "location/cGameLogic.h"
#include "location/cLocationForm.h"
#include "resources/cResourceRef.h"
#include "scene/AnimationUtils.h"
#include "scene/ObjectTreeUtils.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/cGameProfile.h"
#include "shell/cGameStatistics.h"
#include "shell/cSimpleFormList.h"
#include "sound/cResourceSound.h"
#include "sound/cSoundPlayer.h"

namespace {

// Two tests share this bound with different edges: IsPanelButtonShown needs an alpha strictly
// above it, while the diary button test also accepts an alpha equal to it.
constexpr float kPanelButtonMinAlpha = 0.0001f;

cDialogManagerBase* PanelDialogs() {
  GameMainForm* screen = GetGameMainForm();
  return screen ? screen->GetDialogManager() : nullptr;
}

// A button faded down to the bound counts as hidden even while its visible flag is set; a null
// button counts as hidden too.
bool IsPanelButtonShown(const cGameObject* button) {
  return button && button->IsVisible() && button->GetTransform().GetAlpha() > kPanelButtonMinAlpha;
}

}  // namespace

// ---- Scene-object buttons ---------------------------------------------------

void cGamePanel::OnMenuClick() {
  GameMainForm* screen = GetGameMainForm();
  // A missing screen does not stop the menu, but a busy one or an open diary does, and then
  // nothing below has been touched yet.
  if ((screen && screen->IsBusy()) || IsDiaryFlagSet()) return;
  if (m_activeInventory) m_activeInventory->CancelSelection(true);
  if (cCursorManager* cursor = GetGameCursor()) cursor->EndClickPenalty();
  if (cDialogManagerBase* dialogs = PanelDialogs()) dialogs->FinishPhrase();
  if (m_menuButton) {
    m_menuButton->SetEnabled(false);
    m_menuButton->Update(0.0f);
  }
  if (m_menuWindow) {
    // Drawn last, in front of the panel.
    m_menuWindow->MoveInParent(false);
    m_menuWindow->Show();
    // The local matrix is written directly, so the dirty flag has to be set by hand on the next
    // line; otherwise the world matrix could keep the old place.
    m_menuWindow->GetTransform().m_local.SetTranslation(0.0f, 0.0f, -1600.0f);
    m_menuWindow->GetTransform().m_worldDirty = true;
  }
  // Tells the active inventory that this frame's mouse input is already used.
  if (m_activeInventory) m_activeInventory->SetInputHandled(true);
  if (screen) screen->ResetCursorText();
}

void cGamePanel::OpenInGameMenu() {
  // Goes through the click path, so a busy screen or an open diary refuses this call as well; with
  // no menu, or one already open, nothing happens.
  if (m_menuWindow && !m_menuWindow->IsOpen()) OnMenuClick();
}

void cGamePanel::OnStrategyGuideClick() {
  GameMainForm* screen = GetGameMainForm();
  if (screen && screen->IsInputBlocked()) {
    // Over a minigame the guide still opens; over anything else it waits.
    cObjectsManagerBase* objects = screen->GetGameObjectsManager();
    // Blocked input with a running minigame and the diary closed lets the guide open; blocked
    // input without a minigame, or without an objects manager, returns before any state changes.
    if (!objects || !objects->IsMinigameActive() || IsDiaryFlagSet()) return;
  }
  if (cDialogManagerBase* dialogs = PanelDialogs()) dialogs->FinishPhrase();
  if (m_activeInventory) m_activeInventory->CancelSelection(true);
  if (screen) screen->ResetCursorText();
  if (cCursorManager* cursor = GetGameCursor()) cursor->EndClickPenalty();
  // Takes the hint arrow and pointer off the screen and releases the inventory's scroll lock
  // before the guide covers them.
  if (m_hintButton) m_hintButton->Reset();
  GetFormsManager()->ShowStrategyGuide(true);
}

void cGamePanel::OnExitClick() {
  // Only raises the event in the location's logic; the leaving itself is not done here.
  if (cLocationForm* location = GetGameMainLocation()) location->GetLogic().RaiseEvent("exit");
  if (m_activeInventory) m_activeInventory->SetInputHandled(true);
}

// ---- Input step -------------------------------------------------------------

void cGamePanel::ProcessPanelInput() {
  GameMainForm* screen = GetGameMainForm();
  cLocationForm* location = screen ? screen->GetCurrentLocation() : nullptr;
  cGameProfile* profile = GetCurrentGameProfile();
  // A location switch clears the screen's panel input until the new one runs.
  if (!location || screen->IsBusy() || !profile || !profile->GetSysPanel()) return;
  if (IsCheatMode()) ProcessDeveloperKeys(location);
  cInputManager* input = cInputManager::Existing();
  // Button index 0 of the mouse; without an input manager this is false, so the steps below still
  // follow the hover but take no click.
  const bool pressed = input && input->GetState(cInputManager::kMouse).IsPressed(0);
  // The diary gets the press before the tutorial test below, so a running tutorial stops clicks on
  // the house and lock buttons but not this one.
  ProcessDiaryButton(pressed);
  ProcessAutoSlide();
  ProcessHouseHover(location);
  cHelpManagerBase* help = screen->GetHelpManager();
  if (!pressed || (help && help->IsTutorialActive())) return;
  ProcessHouseClick(location);
  ProcessLockClick();
}

void cGamePanel::ProcessDeveloperKeys(cLocationForm* location) {
  const cInputDeviceState& keys = GetInputManager()->GetState(cInputManager::kKeyboard);
  // The keys are tested one by one with no else, so several pressed in the same frame each act, in
  // this order.
  if (keys.IsPressed(kKeyConsole) && m_console) m_console->Show();
  if (keys.IsPressed(kKeyFinishChapter)) GetGameStatistics()->FinishChapter(true);
  if (keys.IsPressed(kKeySaveSlot)) {
    // The location writes itself into the profile first, so that the slot saved next holds its
    // present state.
    location->SaveToProfile();
    if (!GetProfileManager()->SaveToSlot(StringToWide(location->GetName())))
      DK_WARNING("Save slot \"%s\" not written", location->GetName().c_str());
  }
  if (keys.IsPressed(kKeyFinishBonus)) GetGameStatistics()->FinishChapter(false);
  if (keys.IsPressed(kKeyHintClick) && m_hintButton) m_hintButton->SimulateClick();
  // The modulo wraps the doll from its last level back to level 0.
  if (keys.IsPressed(kKeyDollLevel) && m_mascot)
    m_mascot->SetLevel((m_mascot->GetLevel() + 1) % GamePanelMascot::kLevelCount, false);
  if (keys.IsPressed(kKeyHoldReason)) DK_LOG("%s", GetHoldReason().c_str());
}

void cGamePanel::ProcessDiaryButton(bool pressed) {
  // The first button counts when it is visible or its alpha reaches the bound: invisible at alpha
  // 0.5 still picks it. The second one takes over when the first is null or fails both tests.
  const bool firstShown =
      m_diaryButton && (m_diaryButton->IsVisible() || m_diaryButton->GetTransform().GetAlpha() >= kPanelButtonMinAlpha);
  cGameObject* button = firstShown ? m_diaryButton : m_diaryButton2;
  // The hover is refreshed before the checks below, so it is kept up to date on the other
  // sub-panels too; while the diary flag is set it keeps its last value.
  if (!IsDiaryFlagSet()) m_diaryHover = button && IsCursorOverTree(button);
  if (!m_diaryHover || !m_diaryShown || !pressed || m_panelType != kInventoryPanel) return;
  // The heroine's own lines never keep the diary shut; anyone else's do.
  cDialogManagerBase* dialogs = PanelDialogs();
  if (dialogs && !dialogs->IsHeroineSpeaking() && dialogs->HasPendingPhrases()) return;
  // Cleared by hand because the refresh above stops once the diary sets its flag; a hover left
  // true would last as long as the diary is open.
  m_diaryHover = false;
  PlayAnimation(this, "book_open");
  PlayAnimation(this, "book_list");
  GameMainForm* screen = GetGameMainForm();
  if (cDiaryBase* diary = screen ? screen->GetDiary() : nullptr) diary->Show();
}

bool cGamePanel::IsHouseReachable(cLocationForm* location) const {
  // Shared by hover and click: the button must be showing, the player must not be in the doll
  // house already, and the inventory panel must be up. Callers pass a location that is not null.
  return IsPanelButtonShown(m_houseButton) && location->GetName() != GameMainForm::kDollHouse &&
         m_panelType == kInventoryPanel;
}

void cGamePanel::ProcessHouseHover(cLocationForm* location) {
  if (!IsHouseReachable(location)) return;
  const bool over = IsCursorOverTree(m_houseButton);
  // Only a change of hover goes on; without this the mouse animation would start again each frame.
  if (over == m_houseHover) return;
  m_houseHover = over;
  PlayAnimation(this, over ? "house_mouse_over" : "house_mouse_out");
}

void cGamePanel::ProcessHouseClick(cLocationForm* location) {
  cGameProfile* profile = GetCurrentGameProfile();
  // Cheat mode stands in for the button's own click state and for nothing else: the enabled and
  // shown flags, the CE check and the cursor test still apply.
  if (!IsHouseReachable(location) || !(IsClickEnabled(m_houseButton) || IsCheatMode()) || !m_houseEnabled ||
      !m_houseShown || !profile || profile->IsCeMode() || !IsCursorOverTree(m_houseButton))
    return;
  // Taken before the selection is dropped: the home location gets the item
  // that was held when the button was pressed.
  const std::string held = m_activeInventory ? m_activeInventory->GetSelectedName() : std::string();
  const std::string from = location->GetName();
  if (m_inventory) m_inventory->CancelSelection(false);
  GameMainForm* screen = GetGameMainForm();
  // The two variables are written only after the request is accepted, so a refused one leaves
  // their old values, though the selection is already dropped.
  if (!screen || !screen->RequestLocation(GameMainForm::kDollHouse, std::string())) return;
  profile->GetVariable("global.location") = from;
  profile->GetVariable("global.pellacorn") = held;
}

void cGamePanel::ProcessLockClick() {
  if (m_panelType != kInventoryPanel || !m_lockButton || !IsPanelVisible() || !IsCursorOverTree(m_lockButton)) return;
  m_locked = !m_locked;
  // Stored at once: the panel's own save comes only when it is destroyed.
  SaveState();
  // The flag has been flipped by now, so the clip named is the one for the new state: a panel that
  // was locked plays "unlock_panel".
  PlayAnimation(this, m_locked ? "lock_panel" : "unlock_panel");
  cSoundRef coin;
  if (coin.SetByName("coin02")) GetSoundPlayer()->PlaySound(coin, false, 0.0f, 1.0f);
}

// ---- Hold reasons -------------------------------------------------------------

std::string cGamePanel::GetHoldReason() {
  // The tests run in a fixed order and the first match is returned, so with both the menu and a
  // message box open the menu is named. A manager that is null skips its test.
  GameMainForm* screen = GetGameMainForm();
  if (m_menuWindow && m_menuWindow->IsOpen()) return ">>> Panel hold by m_options";
  cLocationForm* innermost = screen ? screen->GetInnermostLocation() : nullptr;
  if (innermost && !innermost->IsEnabled()) return ">>> Location \"" + innermost->GetName() + "\" is disabled";
  if (IsMessageBoxVisible()) return ">>> Panel hold by messagebox";
  cDialogManagerBase* dialogs = PanelDialogs();
  // Stricter than the diary button's test: the phrases must be pending and the manager waiting as
  // well, and the heroine must not be speaking.
  if (dialogs && dialogs->HasPendingPhrases() && dialogs->IsWaiting() && !dialogs->IsHeroineSpeaking())
    return ">>> Hold by dialog";
  cObjectsManagerBase* objects = screen ? screen->GetGameObjectsManager() : nullptr;
  if (objects && objects->IsMinigameActive()) return ">>> Hold by gameobjects";
  if (IsDiaryFlagSet()) return ">>> Diary is visible";
  cCursorManager* cursor = GetGameCursor();
  if (cursor && !cursor->IsCursorShown()) return ">>> Mouse disabled by CursorManager";
  cSimpleFormList* simpleForms = screen ? screen->GetSimpleFormList() : nullptr;
  if (simpleForms && simpleForms->IsAnyFormActive()) return ">>> Hold by FormsManager";
  cHelpManagerBase* help = screen ? screen->GetHelpManager() : nullptr;
  // A tutorial without a target does not hold the panel, and neither does one whose target is
  // under the cursor.
  cGameObject* target = help && help->IsTutorialActive() ? help->GetTutorialTarget() : nullptr;
  if (target && !IsCursorOverObject(target)) return ">>> Hold by tutorial";
  FormsManager* forms = FormsManager::Existing();
  if (forms && forms->IsStrategyGuideOverlay()) return ">>> Hold by GameController";
  return ">>> Panel is free";
}
