#pragma once
// "credits_scene": the credits roll over the main menu. It plays
// "movie_credits" while it shows; while it works the menu is off and every
// playing sound paused; a click, or the roll's end, closes it, the menu comes
// back and the sounds resume. Modal under the scene camera, deleted once it
// has disappeared. Main thread only.

#include "scene/cGameForm.h"

class cCreditsForm : public cModalForm {
 public:
  static constexpr const char* kName = "credits_scene";
  static constexpr const char* kClip = "movie_credits";

  cCreditsForm();

  bool OnInput() override;
  void Show() override;
  void SelectState(int state) override;

 private:
  // Set once the working state has paused the menu: the disappearing
  // undoes only what was done (a click while appearing skips both).
  bool m_menuPaused = false;
};
