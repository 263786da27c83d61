#pragma once
// The global OK window "Message Box ( Ok )" from the scene "mb_ok": a title,
// a text and one button. OK or Enter runs "on_ok", then the window hides.

#include <string>

#include "frontend/cMessageWindow.h"

class cMessageBoxOk : public cMessageWindow {
 public:
  cMessageBoxOk();

  // Fills, binds and shows, unless the window is appearing or working.
  void Open(const std::u16string& title, const std::u16string& text, const SharedPtr<cObjectHandler>& onOk);
  // Enter answers; input goes on to the buttons.
  bool OnInput() override;

 private:
  void Accept() { Answer(*m_onOk); }

  SharedPtr<cObjectHandler>* m_onOk;
};
