#pragma once
// The question at the start of the game whether the player wants help (the
// scene "select_level"): "window_profile_small/yes" switches the tutorials
// on and expert mode off, "no" switches both on; either sets
// "global.show_help" and closes the window. It answers only while working.
// Modal, deleted once it has disappeared. Main thread only.

#include <string>

#include "scene/cGameForm.h"

class cYesNoWindow : public cModalForm {
 public:
  static constexpr const char* kScene = "select_level";

  cYesNoWindow(const std::string& name, cGameObject* parent);

  void Update(float dt) override;
  void Show() override;

  void OnYes(cGameObject* sender);
  void OnNo(cGameObject* sender);

 private:
  void Answer(bool expert);

  cGameObject* m_yes = nullptr;
  cGameObject* m_no = nullptr;
};
