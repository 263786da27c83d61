#pragma once
// The bonus section's minigame gallery and its host. cMinigameForm shows one
// thumbnail per minigame (the children of the model "<pictures>_small",
// named after their minigames), full bright under the cursor, and opens the
// clicked one in its host. cMinigamePseudoPanel ("minigame form") stands in
// for the game panel outside a game: from "gamepanel_ss" it keeps the title
// and the hint button, relabelled "close"; it holds the modal stack while
// open and closes when the minigame has finished. Main thread only, but for
// the constructors, which the bonus section's loader runs off the tree.

#include <string>

#include "gui/cFadingForm.h"
#include "gui/cThumbnailGallery.h"

class cMinigameBase;

class cMinigamePseudoPanel : public cFadingForm {
 public:
  cMinigamePseudoPanel(const std::string& name, cGameObject* parent);
  ~cMinigamePseudoPanel() override;

  void Update(float dt) override;
  // Nothing without a hosted minigame.
  void Show() override;
  void Hide() override;
  // The minigame goes with the host's closing.
  void OnFinished() override;

  // A hosted minigame is closed and goes at the next update (a click of the
  // input pass may reach here); an id the factory does not know hosts none.
  void OpenMinigame(const std::string& name);
  void OnCloseClick(cGameObject* clicked);

  cMinigameBase* GetMinigame() const { return m_minigame; }
  cGameObject* GetPanel() const { return m_panel; }

 private:
  void DropMinigame();

  cMinigameBase* m_minigame = nullptr;
  cGameObject* m_panel = nullptr;
  cGameObject* m_title = nullptr;
  cGameObject* m_closeButton = nullptr;
};

class cMinigameForm : public cThumbnailGallery {
 public:
  cMinigameForm(const std::string& name, cGameObject* parent);
  ~cMinigameForm() override;

  bool OnInput() override;
  void OnPictures(const std::string& pictures) { BuildThumbnails(pictures); }

  cMinigamePseudoPanel* GetHost() const { return m_host; }

 private:
  cMinigamePseudoPanel* m_host = nullptr;
};
