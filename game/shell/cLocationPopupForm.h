#pragma once
// The base of the locations' popups: a modal form that stays open until its
// owner or its own input clears the flag; the popup then hides at its next
// working update.

#include <string>

#include "scene/cGameForm.h"

class cLocationPopupForm : public cModalForm {
 public:
  cLocationPopupForm(const std::string& name, cGameObject* parent);
  void Show() override;

  bool IsStayingOpen() const { return m_stayOpen; }

 protected:
  // The scene of the popup's own name, when there is one.
  void LoadOwnScene();
  // The world matrix with its translation's z replaced.
  void PlaceAtDepth(float z);
  static bool LeftPressedThisFrame();

  bool m_stayOpen = false;
};
