#pragma once
// The engine's main menu "Main Menu": loads the scene "mainmenu" (its
// screen-size variant first), binds its buttons, owns the options, profile
// and save-slots windows, asks for a player name on the first showing while
// nobody plays, keeps the welcome line with the current player's name,
// confirms quitting, plays "game_start" before it raises "on_game" and has a
// hidden console (F1) in which the cheat word switches cheat mode on. The
// game's menu derives from it. Built once (on a loader thread in the game),
// attached under the camera by a posted action; main thread afterwards.

#include <atomic>
#include <string>

#include "foundation/SharedPtr.h"
#include "frontend/cFormSlot.h"
#include "resources/cResourceRef.h"
#include "sound/cResourceSound.h"
#include "scene/cGameForm.h"

class cGameEditBox;

class cGameMainMenu : public cModalForm {
 public:
  static constexpr int kTokenStart = 1000022, kTokenOptions = 1000023, kTokenProfile = 1000024;
  static constexpr int kTokenHighScore = 1000025, kTokenHelp = 1000030, kTokenSubscribe = 1000011;
  static constexpr int kTokenRating = 1000013;
  static constexpr int kKeyF1 = 0x3B;

  cGameMainMenu();
  // For form creators: the menu is always "Main Menu" without a parent.
  cGameMainMenu(const std::string& ignoredName, cGameObject* ignoredParent);
  ~cGameMainMenu() override;

  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  void OnStateChanged(int state) override;

  virtual void OnProfileSelect(cGameObject* sender);
  virtual void OnSubscribe(cGameObject* sender);
  virtual void OnOptions(cGameObject* sender);
  // With a sender asks first; without one (the "Yes") stops the application.
  virtual void AskQuit(cGameObject* sender);
  virtual cGameObject* GetMoreGamesBadge();
  virtual void OnCheatWord(cGameObject* field);
  virtual void RefreshPromoButtons(bool flag);
  virtual void OnMoreGames(cGameObject* sender);

  // The start button: disables the menu and plays "game_start"; Update
  // raises "on_game" once it has ended.
  void OnStart(cGameObject* sender);
  // Asks for a name when nobody plays and the profile window exists.
  void RunNamePrompt();

  cGameForm* GetOptionsWindow() const { return m_optionsSlot.GetForm(); }
  cGameForm* GetProfileWindow() const { return m_profileSlot.GetForm(); }
  cGameForm* GetSaveSlotsWindow() const { return m_saveSlotsSlot.GetForm(); }
  cGameEditBox* GetConsole() const { return m_console; }
  cGameObject* GetWelcomeText() const { return m_welcomeText; }
  const std::u16string& GetCheatWord() const { return m_cheatWord; }
  bool IsStartRequested() const { return m_startRequested; }

  // What the save-slots slot builds; an empty modal form until the paged
  // save-slots menu is set here (before any menu is built).
  static void SetSaveSlotsCreator(cFormCreator creator);
  // What the options slot builds; the engine's options window unless the
  // game sets its own here (before any menu is built).
  static void SetOptionsCreator(cFormCreator creator);
  // Whether the next menu that starts working checks the sound device (once
  // per run).
  static void SetSoundCheckPending(bool pending) { s_soundCheckPending = pending; }

  std::u16string m_cheatWord;
  bool m_namePromptCancelAllowed = true;
  cSoundRef m_menuMusic;
  cSoundRef m_startSound;

 private:
  void Build(cGameObject* parent);
  void LoadMenuScene();
  void CreateSubWindows(cGameObject* parent);
  void BindButtons();
  void BindAppStore();
  void Bind(cGameObject* button, const char* event, void (cGameMainMenu::*handler)(cGameObject*));
  void Raise(SharedPtr<cObjectHandler>& slot);
  void Report(int token);
  void UpdateWelcomeLine();
  void OnCheats(cGameObject* sender);
  void OnJump(cGameObject* sender);
  void OnRating(cGameObject* sender);
  void OnAppStore(cGameObject* sender);
  cGameObject* FindTextParent() const;

  SharedPtr<cObjectHandler>& m_onGame;
  SharedPtr<cObjectHandler>& m_onOptions;
  SharedPtr<cObjectHandler>& m_onHighScore;
  SharedPtr<cObjectHandler>& m_onHelp;
  SharedPtr<cObjectHandler>& m_onProfile;
  SharedPtr<cObjectHandler>& m_onChangeProfile;
  cGameObject* m_welcomeText = nullptr;
  cGameObject* m_ratingButton = nullptr;
  cFormSlot m_optionsSlot;
  cFormSlot m_profileSlot;
  cFormSlot m_saveSlotsSlot;
  cGameEditBox* m_console = nullptr;
  std::u16string m_cachedName;
  std::u16string m_welcomePrefix;
  std::u16string m_welcomeSuffix;
  bool m_startRequested = false;
  bool m_logoEnded = true;
  bool m_nameCheckPending = false;
  bool m_nameCheckOnFirstShow = true;
  static std::atomic<bool> s_soundCheckPending;
};
