#include "frontend/cFrontendControlHooks.h"

#include "foundation/Log.h"
#include "frontend/ReportingAPI.h"

void cFrontendControlHooks::ReportEvent(int token, const std::string& parameter) {
  GetReportingAPI()->ReportEventText(token, parameter);
}

void cFrontendControlHooks::Report(int token) { GetReportingAPI()->Report(token); }

void cFrontendControlHooks::OpenLink(int linkId) { DK_LOG("No application link %d on this platform", linkId); }

bool cFrontendControlHooks::ShowRatePrompt(const std::u16string&, RateCallback, int) { return false; }

void InstallFrontendControlHooks() {
  static cFrontendControlHooks hooks;
  SetControlHooks(&hooks);
}
