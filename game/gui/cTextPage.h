#pragma once
// "goals": the diary's goals page. Each time it shows, its text object
// "text_left" lists the texts of the player's current goals, one a line.

#include <string>

#include "gui/cFadingForm.h"

class cTextPage : public cFadingForm {
 public:
  static constexpr const char* kTextName = "text_left";

  // Built from the scene of its name when there is one.
  cTextPage(const std::string& name, cGameObject* parent);

  void Show() override;

  // Null when the scene has no direct child "text_left".
  cGameObject* GetTextObject() const { return m_text; }

 private:
  cGameObject* m_text = nullptr;
};
