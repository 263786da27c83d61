/*
 * Runs the menu opened over a game: it pauses the game, offers the buttons and leads on to the
 * options, the guide, the main menu or the exit. Show pauses, and OnFinished resumes only after
 * the menu has closed. The options and exit buttons just record a request in m_pending, which the
 * next Update carries out and clears. Leaving the game takes longer, so m_exiting keeps that
 * request alive until the exit clip has ended.
 */
#include "gui/InGameOptions.h"

#include "foundation/Log.h"
#include "foundation/cInputManager.h"
#include "foundation/cWin32Application.h"
#include "gamepanel/cGamePanel.h"
#include "gamepanel/cInventoryManagerBase.h"
#include "gui/MainMenuExtras.h"
#include "gui/cGameModeOptions.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cCursorSystem.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/GameMainForm.h"
#include "shell/cEditionFlags.h"

namespace {

constexpr const char* kMenuExitClip = "woods_disappear";

void SetMenuEngineCursor() {
  if (cCursorSystem* cursor = cCursorSystem::Existing()) cursor->SetCursor("cursor");
}

// The click that pressed a menu button does not also act on the inventory.
void MarkMenuClickTaken() {
  cGamePanel* panel = FindGamePanel();
  if (cInventoryManagerBase* inventory = panel ? panel->GetActiveInventory() : nullptr) inventory->SetInputHandled(true);
}

}  // namespace

InGameOptions::InGameOptions(const std::string& modelName) : cModalForm(kName, nullptr) {
  if (cSceneResource* scene = cSceneResource::Find(modelName)) {
    if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
    // The scene is given back only after Load has read its nodes, because root points into it.
    cResourceManager::ReleaseResource(scene);
  } else {
    DK_WARNING("In-game menu: no model \"%s\"", modelName.c_str());
  }
  m_toMainMenu = FindChildRecursive("to_main_menu");
  m_close = FindChildRecursive("close");
  m_options = FindChildRecursive("options");
  BindButton("to_main_menu", &InGameOptions::OnToMainMenu);
  BindButton("close", &InGameOptions::OnClose);
  BindButton("options", &InGameOptions::OnOptions);
  BindButton("exit_game", &InGameOptions::OnExitGame);
  if (cGameObject* guide = FindChildRecursive("strategy_guide")) {
    // Other editions hide the button and bind no handler to it.
    if (GetEditionFlags()->collectorsEdition)
      BindButton("strategy_guide", &InGameOptions::OnStrategyGuide);
    else
      guide->SetVisible(false);
  }
  m_openSound.SetByName("window");
  m_closeSound.SetByName("close_window");
  cSceneManager* scene = GetSceneManager();
  // The options window hangs on the camera and not on this menu, so IsOpen has to ask for it
  // separately.
  m_optionsSlot.SetParent(scene->GetDefaultCamera());
  m_optionsSlot.SetName("options");
  m_optionsSlot.SetCreator(MakeFormCreator<cGameModeOptions>());
  // Each opening gets a fresh window, deleted once it has closed.
  m_optionsSlot.SetDeleteWhenFinished(true);
  SetVisible(false);
  scene->PostDeferred(this, scene->GetDefaultCamera(), SharedPtr<cObjectHandler>());
}

void InGameOptions::BindButton(const char* name, void (InGameOptions::*handler)(cGameObject*)) {
  // The handler holds a plain pointer to the menu, so it must not be called after the menu is
  // gone.
  BindChildEvent(name, "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler(
                                       [this, handler](cGameObject* sender) { (this->*handler)(sender); })));
}

bool InGameOptions::IsOpen() const {
  // The slot has no form before the first opening, nor after a closed window has been deleted.
  const cGameForm* window = m_optionsSlot.GetForm();
  return IsVisible() || (window && window->IsVisible());
}

void InGameOptions::SetGamePaused(bool paused) {
  GameMainForm* screen = GetGameMainForm();
  if (!screen) return;
  screen->SetPaused(paused);
  // The objects manager keeps a pause state of its own, so it is switched together with the
  // screen.
  if (cObjectsManagerBase* objects = screen->GetGameObjectsManager()) objects->SetPaused(paused);
}

void InGameOptions::Show() {
  DK_LOG("Ingame menu started");
  SetGamePaused(true);
  cModalForm::Show();
  SetEnabled(true);
}

void InGameOptions::Hide() {
  // Disabled before the fade starts, so a menu on its way out takes no more clicks; Show enables
  // it again.
  SetEnabled(false);
  cModalForm::Hide();
}

// The game stays paused until the menu has faded out.
void InGameOptions::OnFinished() {
  DK_LOG("Ingame menu stopped");
  SetGamePaused(false);
}

bool InGameOptions::OnInput() {
  if (cCursorSystem* cursor = cCursorSystem::Existing()) {
    cursor->SetCursor("cursor");
    cursor->SetVisible(true);
  }
  // Escape goes back to the game as "close" does.
  cInputManager* input = cInputManager::Existing();
  // OnClose does not use its sender, so null will do here.
  if (input && input->GetState(cInputManager::kKeyboard).IsPressed(kKeyEscape)) OnClose(nullptr);
  return cModalForm::OnInput();
}

void InGameOptions::Update(float dt) {
  if (m_pending == kOpenOptions) ShowOptionsWindow();
  if (m_pending == kExitGame) SetMenuEngineCursor();
  // A request lives until the next Update only. kToMainMenu needs no work here; until it is
  // cleared it keeps OnStrategyGuide from acting as well.
  m_pending = kNone;
  // If the clip is not playing, the exit follows at once. The flag is cleared first so that Quit
  // is asked for only once.
  if (m_exiting && !IsAnimationPlaying(this, kMenuExitClip)) {
    m_exiting = false;
    DK_LOG("In-game menu: leaving the game");
    if (cWin32Application* application = cWin32Application::Existing()) application->Quit(0);
  }
  cModalForm::Update(dt);
}

void InGameOptions::ShowOptionsWindow() {
  if (m_optionsSlot.GetForm())
    m_optionsSlot.ShowOrCreate();
  else
    OpenGameModeOptions(m_optionsSlot, true);
  // Asked again because the slot may have been filled only by the call above.
  if (cGameForm* window = m_optionsSlot.GetForm()) {
    window->m_deleteWhenFinished = true;
    PlaceInFrontOfMenu(window);
    GetMainMenuExtras()->Attach(window);
  }
  SetMenuEngineCursor();
}

// The options window places itself at z -1000, behind the menu (the panel
// puts it at -1600): it must stand in front of the menu it was opened from.
void InGameOptions::PlaceInFrontOfMenu(cGameForm* window) {
  cMatrix4 world = window->GetTransform().m_world;
  // Row 3 of the matrix holds the translation, so only z changes and the window keeps its x, y and
  // scale. A smaller z is nearer: with the menu at -1600 the window goes to -1600 less
  // kOptionsWindowLead.
  world.m[3][2] = GetTransform().m_world.GetTranslation().z - kOptionsWindowLead;
  window->GetTransform().SetWorldMatrix(world);
}

void InGameOptions::MoveUnderGamePanel() {
  if (cGamePanel* panel = FindGamePanel()) SetParent(panel, true);
}

void InGameOptions::OnClose(cGameObject*) {
  if (!CanAct()) return;
  Hide();
  // Drops a request made earlier in the same frame, so pressing "options" and Escape together
  // closes the menu without opening the window.
  m_pending = kNone;
  MarkMenuClickTaken();
}

void InGameOptions::OnOptions(cGameObject*) {
  if (!CanAct()) return;
  m_pending = kOpenOptions;
  MarkMenuClickTaken();
}

void InGameOptions::OnToMainMenu(cGameObject*) {
  if (!CanAct()) return;
  m_pending = kToMainMenu;
  // Under the panel it goes with the game screen.
  MoveUnderGamePanel();
  // Like the other handlers, this keeps the click from the inventory.
  MarkMenuClickTaken();
  Hide();
  GetFormsManager()->ShowMainMenu();
}

void InGameOptions::OnStrategyGuide(cGameObject*) {
  // Marked before the test, so even a click that is then ignored does not reach the inventory.
  MarkMenuClickTaken();
  if (m_pending != kNone) return;
  MoveUnderGamePanel();
  GetFormsManager()->ShowStrategyGuide(true);
  Hide();
}

void InGameOptions::OnExitGame(cGameObject*) {
  if (!CanAct()) return;
  // The menu is not hidden here, so OnFinished is not brought on and the game stays paused while
  // the clip plays.
  PlayAnimation(this, kMenuExitClip);
  m_pending = kExitGame;
  m_exiting = true;
  MarkMenuClickTaken();
}
