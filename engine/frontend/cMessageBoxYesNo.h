#pragma once
// The global question window "Message Box (Yes/No )" from the scene "mb_yn".
// Yes or Enter runs "on_yes", No or Escape "on_no", then the window hides;
// only while it appears or works, so a closing window answers nothing.

#include <string>

#include "frontend/cMessageWindow.h"

class cMessageBoxYesNo : public cMessageWindow {
 public:
  cMessageBoxYesNo();

  void Open(const std::u16string& title, const std::u16string& text, const SharedPtr<cObjectHandler>& onYes,
            const SharedPtr<cObjectHandler>& onNo);
  // True whenever Enter or Escape was newly pressed, answered or not: the
  // buttons below do not also take that frame.
  bool OnInput() override;

 private:
  bool IsAnswering() const;
  void AnswerYes();
  void AnswerNo();

  SharedPtr<cObjectHandler>* m_onYes;
  SharedPtr<cObjectHandler>* m_onNo;
};
