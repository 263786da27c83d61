#pragma once
// The working form built from the scene "loading" that covers the screen
// while a game screen is prepared: its show also starts the "progress"
// animation and motion of the form and its descendants. Built off the tree
// (the start-up loading thread makes it) and attached by the next update.

#include <string>

#include "scene/cGameForm.h"

class cLoadingForm : public cGameForm {
 public:
  cLoadingForm(const std::string& name, cGameObject* parent, const std::string& sceneName = "loading");
  ~cLoadingForm() override;
  void Show() override;

  // The global working form "loading" under the scene camera; any thread.
  static cLoadingForm* ShowWorkingForm();
};
