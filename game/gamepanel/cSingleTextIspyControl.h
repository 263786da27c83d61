#pragma once
// The hidden-object list as one counter line in the panel's "description"
// (the list's text, e.g. "%1 items left", with the number of items still to
// find). A found item pulses and fades out where it was found and counts as
// arrived two frames later; no line is struck.

#include <string>

#include "gamepanel/cTextIspyControl.h"

class cSingleTextIspyControl : public cTextIspyControl {
 public:
  // The text: chapter "default", else "ce", section and phrase the list's name.
  cSingleTextIspyControl(const std::string& name, cIspyManager* manager);

  const char* GetTypeName() const override { return "single_text"; }
  void StartItemFlight(const cIspyItemRef& item) override;
  void UpdateLines() override;
  void OnItemArrived(const std::u16string& displayName) override;

  // The counter line for n left (placeholder text when the template is empty).
  std::u16string FormatCounter(int left) const;

 private:
  std::u16string m_textTemplate;
};
