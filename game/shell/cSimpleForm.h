#pragma once
// A small window over a location built from the scene of its name: notes,
// pictures, confirmations. With a close button at "form/close" it is modal
// while shown and a click on the button closes it; without one it is closed
// by name (cSimpleFormList::HideForm).

#include <string>

#include "scene/cGameForm.h"

class cSimpleForm : public cGameForm {
 public:
  static constexpr float kConnectorWaitMs = 1000.0f;
  // The second click of the test driver, below the close button's centre.
  static constexpr float kConnectorSecondClickDy = -130.0f;

  cSimpleForm(const std::string& name, cGameObject* parent);
  ~cSimpleForm() override;

  const char* GetTypeName() const override { return "simple_form"; }
  void OnLoaded() override;
  void Update(float dt) override;
  void Show() override;
  void SelectState(int state) override;

  cGameObject* GetCloseButton() const { return m_closeButton; }
  // Only while appearing or working: disabled and hidden.
  void OnCloseClicked();

 private:
  void TellConnector();

  cGameObject* m_closeButton = nullptr;
};
