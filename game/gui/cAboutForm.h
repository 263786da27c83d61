#pragma once
// "about": the game's about window (the scene "about"), modal while shown,
// closed by its "ok", deleted once it has disappeared. It stands under the
// scene camera. Until the version text and the window's own looks exist it
// shows the scene as it is; the windows made are counted for the tests of
// the menus that open it.

#include "scene/cGameForm.h"

class cAboutForm : public cModalForm {
 public:
  static constexpr const char* kName = "about";

  cAboutForm();

  // How many about windows were made in this run.
  static int GetCreatedCount() { return s_created; }

 private:
  static inline int s_created = 0;
};
