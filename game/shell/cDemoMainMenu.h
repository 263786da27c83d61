#pragma once
// The demo's main menu until the game's own exists: the engine's menu over
// the scene "mainmenu" with the demo's extras: the title's particle effects
// playing, the high-scores screen on "high_score", the banners checkbox
// kept in the player's record "mainmenu", the music "demo_music", the extra
// buttons of its options window and its newsletter button (MainMenuExtras).
// "on_game" is bound by GameMain.

#include <string>

#include "frontend/cGameMainMenu.h"

class cHighScoresForm;

class cDemoMainMenu : public cGameMainMenu {
 public:
  cDemoMainMenu(const std::string& name, cGameObject* parent);

  void Show() override;
  void Hide() override;
  void OnOptions(cGameObject* sender) override;

 private:
  void BindBannersBox();

  cHighScoresForm* m_highScores = nullptr;
};
