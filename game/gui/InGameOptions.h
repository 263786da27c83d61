#pragma once
// "In Game Options Menu": the in-game menu that the game panel's "menu"
// button (or Escape on the game) shows; Escape closes it again. It pauses the game and the minigames from Show until it has
// finished closing, and offers back to the game ("close"), the options
// window ("options", a fresh cGameModeOptions each time), the strategy guide
// over the game (collector's edition only), the main menu and leaving the
// game ("exit_game": "woods_disappear", then the program ends through its
// normal exit, which saves the profile and the settings).
//
// Built by the panel on the game screen's loader thread; it posts its own
// attachment under the scene camera. Everything else on the main thread.

#include <string>

#include "frontend/cFormSlot.h"
#include "scene/cGameForm.h"

class InGameOptions : public cModalForm {
 public:
  static constexpr const char* kName = "In Game Options Menu";
  static constexpr const char* kModelName = "in_game_options";
  enum ePending { kNone = 0, kToMainMenu = 1, kOpenOptions = 2, kExitGame = 4 };
  static constexpr int kKeyEscape = 0x01;
  // How far in front of the menu its options window stands.
  static constexpr float kOptionsWindowLead = 100.0f;

  explicit InGameOptions(const std::string& modelName);

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  void OnFinished() override;

  // The menu or its options window is on screen.
  bool IsOpen() const;
  int GetPending() const { return m_pending; }
  cFormSlot& GetOptionsSlot() { return m_optionsSlot; }

  void OnToMainMenu(cGameObject* sender);
  void OnClose(cGameObject* sender);
  void OnOptions(cGameObject* sender);
  void OnExitGame(cGameObject* sender);
  void OnStrategyGuide(cGameObject* sender);

 private:
  void BindButton(const char* name, void (InGameOptions::*handler)(cGameObject*));
  bool CanAct() const { return m_pending == kNone && !m_exiting && GetState() == gfsWorking; }
  void ShowOptionsWindow();
  void PlaceInFrontOfMenu(cGameForm* window);
  void MoveUnderGamePanel();
  static void SetGamePaused(bool paused);

  cGameObject* m_toMainMenu = nullptr;
  cGameObject* m_close = nullptr;
  cGameObject* m_options = nullptr;
  int m_pending = kNone;
  cFormSlot m_optionsSlot;
  // "exit_game" was chosen: the program ends once "woods_disappear" has.
  bool m_exiting = false;
};
