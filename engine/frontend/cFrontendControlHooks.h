#pragma once
// The front end's answer to the controls' hooks: reports go to the analytics
// reporter, links to cAppLinks, the rate prompt to cRatePrompt (the button's
// callback hears whether the player rated).

#include "scene/ControlHooks.h"

class cFrontendControlHooks : public IControlHooks {
 public:
  void ReportEvent(int token, const std::string& parameter) override;
  void Report(int token) override;
  void OpenLink(int linkId) override;
  bool ShowRatePrompt(const std::u16string& text, RateCallback callback, int limit) override;
};

// Installs one process-wide instance for the controls.
void InstallFrontendControlHooks();
