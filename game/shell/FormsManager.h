#pragma once
// The four full screens (main menu, game, bonus section, strategy guide) and
// the switch between them: the current screen fades out, a screen rebuilt on
// every visit is discarded, and the next is built on a loader thread behind
// the working form. Also the effect layer "effect" under which every
// screen's windows hang, and the guide opened over the running game.
//
// Created from the start-up loading thread (PreloadStep) while the main
// thread updates: the getter is locked. Everything else: main thread.

#include <memory>
#include <string>

#include "foundation/SingletoneBase.h"
#include "frontend/cFormSlot.h"

class cGameForm;
class cGameObject;

class FormsManager : public cSingleton<FormsManager> {
 public:
  enum eScreen { kNone = 0, kMainMenu = 1, kGame = 2, kExtraContent = 3, kStrategyGuide = 4 };

  FormsManager();
  ~FormsManager() override;

  // Ignored for the current screen, during a switch and while the game
  // screen is still being built; with the guide over the game it only
  // closes the guide.
  void SwitchTo(int screen);
  void ShowMainMenu() { SwitchTo(kMainMenu); }
  // The profile's current location, then the game screen.
  void StartGame(const std::string& location);
  void ShowExtraContent();
  // asOverlay: over the running game, which stays current.
  void ShowStrategyGuide(bool asOverlay);
  bool IsStrategyGuideOverlay() const { return m_overlay == kStrategyGuide; }
  // The panel as the game had it before the guide opened over it.
  void RestorePanel();
  void SetCeMode(bool ceMode);
  void SetMainMenuActive(bool active);
  // While switching, unless "global.logic_freezed" is "false".
  bool IsLogicFrozen() const;
  bool IsSwitching() const { return m_switching; }
  int GetCurrentScreen() const { return m_current; }
  cGameForm* GetFormsParent() const;
  // One step of the start-up preloading: the effect layer, then the main
  // menu (built, not shown); true once done.
  bool PreloadStep();
  void Update();

  // How each screen is built (kMainMenu .. kStrategyGuide); the game
  // screen's is set by the manager.
  void SetScreenCreator(int screen, cFormCreator creator);
  cFormSlot& GetSlot(int screen);
  cGameForm* GetScreen(int screen);

 private:
  // Logs and answers false when the screen has neither a form nor a creator.
  bool CanShow(int screen);
  void DetachAndLoad(cGameForm* form);
  void LoadScreen(cGameObject* formToDelete);
  void CloseOverlay();
  void OnOverlayShown(cGameObject* form);
  bool IsMainMenuDone();

  int m_current = kNone;
  int m_overlay = kNone;
  bool m_switching = false;
  bool m_panelWasVisible = false;
  cGameForm* m_effectLayer = nullptr;
  int m_preloadStep = 0;
  bool m_fromMainMenu = true;
  cGameForm* m_formToHide = nullptr;
  bool m_detachAfterHide = false;
  bool m_waitingForButtons = false;
  cFormSlot m_gameSlot;
  cFormSlot m_mainMenuSlot;
  cFormSlot m_extraSlot;
  cFormSlot m_guideSlot;
};

// Safe from any thread.
FormsManager* GetFormsManager();
