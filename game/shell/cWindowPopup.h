#pragma once
// A location's window popup: plays its clip "main" and closes when the clip
// ends, or on a click or Escape once its first two seconds are over. Under
// another modal form it stands still.

#include <string>

#include "shell/cLocationPopupForm.h"

class cWindowPopup : public cLocationPopupForm {
 public:
  static constexpr float kCloseDelay = 2.0f;

  cWindowPopup(const std::string& name, cGameObject* parent);

  void Show() override;
  void Hide() override;
  void Update(float dt) override;
  void SelectState(int state) override;
  void PrepareInput() override { m_inputSeen = false; }
  bool OnInput() override;

  float GetCloseDelay() const { return m_closeDelay; }

 protected:
  bool OnWork(float dt) override;

 private:
  float m_closeDelay = 0;
  bool m_inputSeen = false;
};
