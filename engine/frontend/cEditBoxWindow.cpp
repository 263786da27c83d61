/*
 * Connects the edit window's buttons, keys and field to three event slots. Open stores the
 * caller's handlers and fills the texts; from then on a change of the field goes through
 * OnFieldChanged, which sets the OK state and runs the edit handler. Clicks and keys meet in
 * Accept and Cancel, which answer with the stored handler.
 */
#include "frontend/cEditBoxWindow.h"

#include "foundation/TextEncoding.h"

cEditBoxWindow::cEditBoxWindow()
    : cMessageWindow("Edit Box", "edit_box", "window_profile_small_q"),
      m_onAccept(&GetEventSlot("on_accept")),
      m_onCancel(&GetEventSlot("on_cancel")),
      m_onEdit(&GetEventSlot("on_edit")) {
  OnPartClick("ok", [this] { Accept(); });
  OnPartClick("cancel", [this] { Cancel(); });
  if (cGameObject* field = Part("edit_box"))
    field->SetEventHandler("on_change", SharedPtr<cObjectHandler>(
                                            MakeObjectHandler([this](cGameObject*) { OnFieldChanged(); })));
}

void cEditBoxWindow::Open(const std::u16string& title, const std::u16string& text, const std::string& fieldText,
                          const SharedPtr<cObjectHandler>& onAccept, const SharedPtr<cObjectHandler>& onCancel,
                          const SharedPtr<cObjectHandler>& onEdit) {
  // Tested before anything is written, so a refused Open leaves the texts and handlers in place.
  if (!AcceptsShow()) return;
  SetTexts(title, text);
  if (cGameObject* field = Part("edit_box")) {
    m_fillingField = true;
    SetStringPropertyFromString(field, "text", fieldText);
    m_fillingField = false;
  }
  *m_onAccept = onAccept;
  *m_onCancel = onCancel;
  *m_onEdit = onEdit;
  ShowOnTop();
  // A caller that must not allow cancelling disables it again afterwards.
  if (cGameObject* cancel = FindChildRecursive("cancel")) cancel->SetEnabled(true);
}

bool cEditBoxWindow::OnInput() {
  if (IsNewEnterPress() && m_okEnabled)
    Accept();
  else if (IsNewKeyPress(kKeyEscape))
    Cancel();
  return false;
}

std::u16string cEditBoxWindow::TrimBlanks(const std::u16string& text) {
  // The second loop stops at first, so a text of blanks alone ends empty instead of running below
  // zero. Blanks inside stay: " a b " becomes "a b".
  size_t first = 0, last = text.size();
  while (first < last && text[first] <= 32) ++first;
  while (last > first && text[last - 1] <= 32) --last;
  return text.substr(first, last - first);
}

std::u16string cEditBoxWindow::GetTrimmedField() const {
  cGameObject* field = Part("edit_box");
  if (!field) return {};
  // The property holds UTF-8; trimming works on the wide text, and GetFieldText converts the
  // result back.
  std::u16string wide;
  Utf8ToWide(GetStringProperty(field, "text"), wide);
  return TrimBlanks(wide);
}

std::string cEditBoxWindow::GetFieldText() const { return WideToString(GetTrimmedField()); }

void cEditBoxWindow::OnFieldChanged() {
  if (m_fillingField) return;
  m_okEnabled = !GetTrimmedField().empty();
  if (cGameObject* ok = Part("ok")) ok->SetEnabled(m_okEnabled);
  // The copy keeps the handler alive while it runs, even if it calls Open and so replaces the one
  // in the slot.
  const SharedPtr<cObjectHandler> handler = *m_onEdit;
  if (handler) handler->Invoke(nullptr);
}
