#pragma once
// The game's main menu over the engine's: the chapter buttons by edition
// (main story "start" / "start_se", bonus chapter "start_ce") and by the
// player's chapter mode, the bonus section's box ("click_box", closed
// "extra_content_1", open "extra_content_2", opened once by "open_box"), the
// intro movie on "movie" at the first showing of a run, the menu's ambience
// and music, the end-of-chapter messages, the options window with the
// difficulty boxes, credits, high scores, the guide, more games, quit and the
// chapter words of the console.
//
// Built on the screen manager's loader thread (scene objects only, under the
// detached form); everything else runs on the main thread.

#include <string>
#include <vector>

#include "frontend/cGameMainMenu.h"
#include "scene/cGameObjectHandle.h"
#include "shell/GameScreenBases.h"
#include "sound/cResourceSound.h"

class cHighScoresForm;

class cMainMenuForm : public cGameMainMenu, public cMainMenuBase {
 public:
  static constexpr const char* kDefaultCheatWord = "pomvel";
  static constexpr const char* kSeWord = "tudorsak";
  static constexpr const char* kCeWord = "hurlbotex";

  cMainMenuForm(const std::string& name, cGameObject* parent);
  ~cMainMenuForm() override;

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;
  bool OnAppear(float dt) override;
  void OnOptions(cGameObject* sender) override;
  void AskQuit(cGameObject* sender) override;
  void OnCheatWord(cGameObject* field) override;
  void OnMoreGames(cGameObject* sender) override;
  void RefreshPromoButtons(bool flag) override;

  void UpdateChapterButtons(bool ceMode) override;
  void PlayMenuSounds(bool stop) override;

  void EnterMenu();
  void PlayIntroMovie();
  // Every direct child but "movie" and "console"; showing restores only
  // what hiding hid.
  void SetMenuObjectsVisible(bool visible);
  // Starts the game at the player's location ("on_game").
  void OnGame(cGameObject* sender);

  bool IsIntroPlaying() const { return m_introPlaying; }
  bool IsMovieFading() const { return m_movieFading; }
  cGameObject* GetMovie() const { return m_movie; }
  cHighScoresForm* GetHighScores() const { return m_highScores; }

  // Whether the next Show is the run's first (plays the intro); the bench
  // sets it back, "-nointro" clears it.
  static bool IsFirstShowOfRun() { return s_firstShowOfRun; }
  static void SetFirstShowOfRun(bool first) { s_firstShowOfRun = first; }

 private:
  void BindMenuButton(const char* name, void (cMainMenuForm::*handler)(cGameObject*));
  void OnChapterStart(cGameObject* sender);
  void OnExtraContent(cGameObject* sender);
  void OnStrategyGuide(cGameObject* sender);
  void OnCredits(cGameObject* sender);
  void OnQuitClick(cGameObject* sender);
  // "start_se", or "start" in its place when the scene has no "start_se".
  cGameObject* FindMainStoryButton() const;
  bool IsBusy() const;
  void KeepKeysForConsole();

  cHighScoresForm* m_highScores = nullptr;
  cGameObject* m_movie = nullptr;
  bool m_introPlaying = false;
  bool m_introFirstFrame = false;
  bool m_movieFading = false;
  float m_movieFadeLeft = 0.5f;
  std::vector<cGameObjectHandle> m_hiddenForIntro;
  cSoundRef m_ambience;
  cSoundRef m_rain;
  cSoundRef m_splashSounds;

  static inline bool s_firstShowOfRun = true;
};
