/*
 * Shows a message with one answer: m_onOk points at the event slot itself, so the button and Enter
 * both run whatever handler Open stored there last.
 */
#include "frontend/cMessageBoxOk.h"

cMessageBoxOk::cMessageBoxOk()
    : cMessageWindow("Message Box ( Ok )", "mb_ok", "window_profile_small"), m_onOk(&GetEventSlot("on_ok")) {
  OnPartClick("ok", [this] { Accept(); });
}

void cMessageBoxOk::Open(const std::u16string& title, const std::u16string& text,
                         const SharedPtr<cObjectHandler>& onOk) {
  if (!AcceptsShow()) return;
  SetTexts(title, text);
  *m_onOk = onOk;
  ShowOnTop();
}

bool cMessageBoxOk::OnInput() {
  if (IsNewEnterPress()) Accept();
  return false;
}
