#pragma once
// The working form built from the scene "loading" that covers the screen
// while a game screen is prepared: its show also starts the "progress"
// animation and motion of the form and its descendants.

#include <string>

#include "scene/cGameForm.h"

class cLoadingForm : public cGameForm {
 public:
  using cGameForm::cGameForm;
  void Show() override;
};
