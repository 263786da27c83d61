#pragma once
// "about": the game's about window (the scene "about"), modal while shown,
// closed by its "ok", deleted once it has disappeared. Its "text_version"
// shows the version line. It stands under the scene camera (posted there by
// the constructor).

#include <string>

#include "scene/cGameForm.h"

class cAboutForm : public cModalForm {
 public:
  static constexpr const char* kName = "about";

  cAboutForm();
};

// The text "about/about_version", a blank and the build's version.
std::string GetAboutVersionText();
// Puts the version line into the form's descendant "text_version", if any.
void ShowAboutVersionText(cGameObject* form);
