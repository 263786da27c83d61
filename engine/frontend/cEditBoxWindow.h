#pragma once
// The global edit window "Edit Box" from the scene "edit_box": a title, a
// text, a one-line field, OK and Cancel. OK (or Enter while OK is enabled)
// runs "on_accept", Cancel (or Escape, even with Cancel disabled) runs
// "on_cancel", then the window hides. Each edit of the field enables OK when
// the trimmed text is not empty and runs "on_edit"; a field text set by Open
// counts as no edit.

#include <string>

#include "frontend/cMessageWindow.h"

class cEditBoxWindow : public cMessageWindow {
 public:
  cEditBoxWindow();

  void Open(const std::u16string& title, const std::u16string& text, const std::string& fieldText,
            const SharedPtr<cObjectHandler>& onAccept, const SharedPtr<cObjectHandler>& onCancel,
            const SharedPtr<cObjectHandler>& onEdit);
  // Never keeps input from the field and the buttons.
  bool OnInput() override;

  // The field's text without leading and trailing blanks and controls, as
  // UTF-8; empty without a field.
  std::string GetFieldText() const;
  bool IsOkEnabled() const { return m_okEnabled; }

  // Characters up to 32 go from the start, then from the end.
  static std::u16string TrimBlanks(const std::u16string& text);

 private:
  std::u16string GetTrimmedField() const;
  void OnFieldChanged();
  void Accept() { Answer(*m_onAccept); }
  void Cancel() { Answer(*m_onCancel); }

  SharedPtr<cObjectHandler>* m_onAccept;
  SharedPtr<cObjectHandler>* m_onCancel;
  SharedPtr<cObjectHandler>* m_onEdit;
  bool m_okEnabled = false;
  // Set while Open writes the field: the field reports that as a change.
  bool m_fillingField = false;
};
