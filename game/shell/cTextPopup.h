#pragma once
// A location's picture story in parts: its clip "show" plays, a click jumps
// to the start of the next part, and once the story has played the line
// "press_key" fades in over 0.8 s; the next click closes the popup.

#include <string>

#include "shell/cLocationPopupForm.h"

class cGameText;

class cTextPopup : public cLocationPopupForm {
 public:
  static constexpr float kPressKeyFade = 0.8f;

  cTextPopup(const std::string& name, cGameObject* parent);

  void Show() override;
  void Update(float dt) override;
  bool OnInput() override;

  cGameText* GetPressKeyText() const { return m_pressKey; }
  float GetPartDuration() const { return m_partDuration; }
  bool IsShowFinished() const { return m_showFinished; }

 protected:
  // Waits for the closing click, however its clips end.
  bool OnWork(float) override { return false; }

 private:
  void SetPressKeyAlpha(float alpha);

  cGameText* m_pressKey = nullptr;
  float m_partDuration = 0;
  float m_fadeTimer = 0;
  bool m_showFinished = false;
  bool m_showPending = false;
};
