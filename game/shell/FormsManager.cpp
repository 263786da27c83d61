/*
 * Carries out one screen switch at a time, spread over several frames. SwitchTo records the target
 * in m_current and starts the old screen's exit; Update waits for the menu buttons, the fade or
 * the game's own closing; LoadScreen then brings up the target and clears m_switching. During a
 * switch m_current therefore already names the new screen while the old one may still be in view.
 * The guide over the game is tracked apart, in m_overlay, and leaves m_current alone.
 */
#include "shell/FormsManager.h"

#include "foundation/Log.h"
#include "gui/cPopupForm.h"
#include "location/cScreenFade.h"
#include "scene/AnimationUtils.h"
#include "scene/cGameForm.h"
#include "scene/cSceneManager.h"
#include "shell/GameMainForm.h"
#include "shell/GameScreenBases.h"
#include "shell/cGameProfile.h"

namespace {

constexpr const char* kDisappearButtons = "disappear_buttons";

// Null when the slot is empty, so callers test the result before use.
GameMainForm* HeldGameScreen(cFormSlot& slot) { return dynamic_cast<GameMainForm*>(slot.GetForm()); }

}  // namespace

// The start-up loading thread may make it first.
FormsManager* GetFormsManager() { return FormsManager::SharedInstance(); }

FormsManager::FormsManager() : m_gameSlot(MakeFormCreator<GameMainForm>()) {
  cGameObject* camera = nullptr;
  if (cSceneManager* scene = cSceneManager::Existing()) camera = scene->GetDefaultCamera();
  m_gameSlot.SetName(GameMainForm::kFormName);
  m_extraSlot.SetName("extra_content");
  m_guideSlot.SetName("strategy_guide");
  for (cFormSlot* slot : {&m_gameSlot, &m_mainMenuSlot, &m_extraSlot, &m_guideSlot}) slot->SetParent(camera);
  auto overlayShown = MakeSharedObjectHandler([this](cGameObject* form) { OnOverlayShown(form); });
  m_extraSlot.SetShownCallback(overlayShown);
  m_guideSlot.SetShownCallback(overlayShown);
}

FormsManager::~FormsManager() = default;

// kNone and unknown numbers also land on the game slot, which is why LoadScreen tests for kNone
// first.
cFormSlot& FormsManager::GetSlot(int screen) {
  switch (screen) {
    case kMainMenu:
      return m_mainMenuSlot;
    case kExtraContent:
      return m_extraSlot;
    case kStrategyGuide:
      return m_guideSlot;
    default:
      return m_gameSlot;
  }
}

cGameForm* FormsManager::GetScreen(int screen) { return GetSlot(screen).GetForm(); }

void FormsManager::SetScreenCreator(int screen, cFormCreator creator) { GetSlot(screen).SetCreator(std::move(creator)); }

// Null until the first PreloadStep has made the layer.
cGameForm* FormsManager::GetFormsParent() const { return m_effectLayer; }

void FormsManager::StartGame(const std::string& location) {
  if (cGameProfile* profile = GetCurrentGameProfile()) profile->SetCurrentLocation(location);
  SwitchTo(kGame);
}

// A screen that nothing can build is not switched to: the player would wait
// on the working form for ever.
bool FormsManager::CanShow(int screen) {
  if (GetSlot(screen).CanShow()) return true;
  DK_LOG("Screens: screen %d cannot be built", screen);
  return false;
}

void FormsManager::ShowExtraContent() {
  if (!CanShow(kExtraContent)) return;
  // Closing the bonus section leads back to the main menu; OnOverlayShown's handler reads this
  // flag.
  m_fromMainMenu = true;
  SwitchTo(kExtraContent);
}

void FormsManager::ShowStrategyGuide(bool asOverlay) {
  if (!CanShow(kStrategyGuide)) return;
  if (!asOverlay) {
    // Must be read before SwitchTo overwrites m_current. A guide opened from any other screen
    // returns to the game.
    m_fromMainMenu = m_current == kMainMenu;
    SwitchTo(kStrategyGuide);
    return;
  }
  m_overlay = kStrategyGuide;
  m_guideSlot.ShowOrLoad();
  GameMainForm* game = HeldGameScreen(m_gameSlot);
  if (!game || !game->GetPanel()) return;
  // Remembered before hiding, so that a panel the game had already hidden stays hidden when the
  // guide closes.
  m_panelWasVisible = game->IsPanelVisible();
  game->SetPanelVisible(false, false);
}

void FormsManager::RestorePanel() {
  if (m_overlay != kStrategyGuide || !m_panelWasVisible) return;
  // Clearing the flag keeps CloseOverlay from showing the panel a second time.
  m_panelWasVisible = false;
  if (GameMainForm* game = HeldGameScreen(m_gameSlot)) game->SetPanelVisible(true, false);
}

void FormsManager::SetCeMode(bool ceMode) {
  if (auto* menu = dynamic_cast<cMainMenuBase*>(m_mainMenuSlot.GetForm())) menu->UpdateChapterButtons(ceMode);
}

void FormsManager::SetMainMenuActive(bool active) {
  cGameForm* form = m_mainMenuSlot.GetForm();
  if (!form) return;
  if (auto* menu = dynamic_cast<cMainMenuBase*>(form)) {
    if (active) menu->RefreshPromoButtons(false);
    menu->PlayMenuSounds(!active);
  }
  form->SetVisible(active);
}

bool FormsManager::IsLogicFrozen() const {
  if (!m_switching) return false;
  cGameProfile* profile = GetCurrentGameProfile();
  // Having no current profile counts as frozen.
  return !profile || profile->FindVariable("global.logic_freezed") != "false";
}

void FormsManager::CloseOverlay() {
  if (cGameForm* guide = m_guideSlot.GetForm()) {
    InvokeFormCallback(m_guideSlot.GetHiddenCallback(), guide);
    guide->Hide();
  }
  GameMainForm* game = HeldGameScreen(m_gameSlot);
  if (game && game->GetPanel() && m_panelWasVisible) {
    m_panelWasVisible = false;
    game->SetPanelVisible(true, false);
  }
  if (game) game->SetPaused(false);
  // While this is set, SwitchTo does nothing but close the overlay.
  m_overlay = kNone;
}

void FormsManager::SwitchTo(int screen) {
  // The requested screen is dropped, not kept for later: with the guide over the game, a call for
  // the main menu just uncovers the game.
  if (m_overlay != kNone) {
    CloseOverlay();
    return;
  }
  if (screen == m_current || m_switching || (m_current == kGame && !m_gameSlot.GetForm())) return;
  m_switching = true;
  m_detachAfterHide = false;
  switch (m_current) {
    case kMainMenu:
      m_formToHide = m_mainMenuSlot.GetForm();
      break;
    case kGame: {
      GameMainForm* game = HeldGameScreen(m_gameSlot);
      // The game screen closes by itself, without m_formToHide or a fade started here; Update
      // waits for its finished phase.
      game->SetPaused(false);
      game->CloseGame();
      m_current = screen;
      return;
    }
    case kExtraContent:
    case kStrategyGuide:
      m_formToHide = GetSlot(m_current).GetForm();
      // These screens are deleted after hiding, whereas the main menu is only hidden and keeps its
      // form.
      m_detachAfterHide = true;
      break;
    default:
      break;
  }
  m_current = screen;
  if (m_formToHide && m_formToHide == m_mainMenuSlot.GetForm()) {
    // The buttons leave first; Update starts the fade once their animation has ended.
    m_waitingForButtons = true;
    PlayAnimation(m_formToHide, kDisappearButtons);
  } else if (m_formToHide) {
    GetScreenFade()->Start(m_formToHide);
  } else {
    // With nothing to hide the switch ends within this call: from kNone (0) to kMainMenu (1), the
    // menu slot is shown or loaded and m_switching is false again on return.
    LoadScreen(nullptr);
  }
}

bool FormsManager::IsMainMenuDone() {
  cGameObject* menu = m_mainMenuSlot.GetForm();
  // The name may be playing as an animation or as a motion, so both must have stopped.
  return !menu->GetAnimation().IsPlaying(kDisappearButtons) && !menu->GetMotion().IsPlaying(kDisappearButtons);
}

void FormsManager::Update() {
  if (!m_switching) return;
  if (m_waitingForButtons && m_mainMenuSlot.GetForm()) {
    if (!IsMainMenuDone()) return;
    m_formToHide = m_mainMenuSlot.GetForm();
    GetScreenFade()->Start(m_formToHide);
    m_waitingForButtons = false;
    return;
  }
  GameMainForm* game = HeldGameScreen(m_gameSlot);
  if (game && game->GetPhase() == GameMainForm::kPhaseFinished) {
    DetachAndLoad(game);
    return;
  }
  // The form stays visible until the fade has captured it; hidden earlier, it would be missing
  // from the captured picture.
  if (m_formToHide && GetScreenFade()->HasCaptured()) {
    m_formToHide->Hide();
    if (m_detachAfterHide)
      DetachAndLoad(m_formToHide);
    else
      LoadScreen(nullptr);
    // Update may run again before the posted detach is handled, and the form is deleted after
    // that, so the pointer must not linger.
    m_formToHide = nullptr;
    m_detachAfterHide = false;
  }
}

void FormsManager::DetachAndLoad(cGameForm* form) {
  // The new parent is null; the handler receives the detached form and passes it to LoadScreen,
  // which deletes it.
  GetSceneManager()->PostDeferred(form, nullptr,
                                  MakeSharedObjectHandler([this](cGameObject* detached) { LoadScreen(detached); }));
}

void FormsManager::LoadScreen(cGameObject* formToDelete) {
  if (!m_switching) return;
  // The old form goes before the next one is requested. Null, passed when the old form is kept, is
  // harmless to delete.
  delete formToDelete;
  if (m_current == kMainMenu) m_waitingForButtons = false;
  if (m_current != kNone) GetSlot(m_current).ShowOrLoad();
  m_switching = false;
}

// The bonus section and the guide close through their done callback, whether
// built on the screen base or on the popup form.
void FormsManager::OnOverlayShown(cGameObject* form) {
  // The destination is chosen when the callback fires, not when the form is shown. For a guide
  // over the game it does not matter, as SwitchTo then only closes the overlay.
  auto done = MakeSharedObjectHandler([this](cGameObject*) { SwitchTo(m_fromMainMenu ? kMainMenu : kGame); });
  if (auto* screen = dynamic_cast<cClosableScreenBase*>(form))
    screen->SetFormDoneCallback(done);
  else if (auto* popup = dynamic_cast<cPopupForm*>(form))
    popup->SetFormDoneCallback(done);
}

// Does one step per call: the first makes the effect layer, the second the menu, and the third and
// later ones return true.
bool FormsManager::PreloadStep() {
  if (m_preloadStep == 0) {
    // Made whole before it is posted: the main thread's scene update owns it
    // from then on.
    m_effectLayer = new cGameForm("effect", nullptr);
    m_effectLayer->m_noWorkingAnimation = true;
    m_effectLayer->m_closeSound.SetByName("journal_page");
    m_effectLayer->Show();
    if (cSceneManager* scene = cSceneManager::Existing())
      scene->PostDeferred(m_effectLayer, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
  } else if (m_preloadStep == 1) {
    m_mainMenuSlot.CreateNow(false);
  } else {
    return true;
  }
  ++m_preloadStep;
  return false;
}
