/*
 * Asks a question with two answers, each kept in its own event slot that Open fills before the
 * window shows. Clicks and keys meet in AnswerYes and AnswerNo, which check the form's state
 * before they answer.
 */
#include "frontend/cMessageBoxYesNo.h"

cMessageBoxYesNo::cMessageBoxYesNo()
    : cMessageWindow("Message Box (Yes/No )", "mb_yn", "window_profile_small"),
      m_onYes(&GetEventSlot("on_yes")),
      m_onNo(&GetEventSlot("on_no")) {
  OnPartClick("yes", [this] { AnswerYes(); });
  OnPartClick("no", [this] { AnswerNo(); });
}

void cMessageBoxYesNo::Open(const std::u16string& title, const std::u16string& text,
                            const SharedPtr<cObjectHandler>& onYes, const SharedPtr<cObjectHandler>& onNo) {
  if (!AcceptsShow()) return;
  SetTexts(title, text);
  *m_onYes = onYes;
  *m_onNo = onNo;
  ShowOnTop();
}

bool cMessageBoxYesNo::IsAnswering() const { return GetState() == gfsAppear || GetState() == gfsWorking; }

void cMessageBoxYesNo::AnswerYes() {
  if (IsAnswering()) Answer(*m_onYes);
}

void cMessageBoxYesNo::AnswerNo() {
  if (IsAnswering()) Answer(*m_onNo);
}

bool cMessageBoxYesNo::OnInput() {
  const bool enter = IsNewEnterPress();
  const bool escape = IsNewKeyPress(kKeyEscape);
  // Enter wins when both keys go down in the same frame, so one frame gives at most one answer.
  if (enter)
    AnswerYes();
  else if (escape)
    AnswerNo();
  return enter || escape;
}
