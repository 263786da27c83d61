/*
 * Forwards each control hook to the front-end service that does the work, so the controls need to
 * know only the hook interface.
 */
#include "frontend/cFrontendControlHooks.h"

#include "frontend/ReportingAPI.h"
#include "frontend/cAppLinks.h"
#include "frontend/cRatePrompt.h"

void cFrontendControlHooks::ReportEvent(int token, const std::string& parameter) {
  GetReportingAPI()->ReportEventText(token, parameter);
}

void cFrontendControlHooks::Report(int token) { GetReportingAPI()->Report(token); }

void cFrontendControlHooks::OpenLink(int linkId) { GetAppLinks()->OpenLink(linkId); }

bool cFrontendControlHooks::ShowRatePrompt(const std::u16string& text, RateCallback callback, int limit) {
  return GetRatePrompt()->Show(
      text,
      [callback](int) {
        // The prompt's own result number is dropped: IsRated is read when the prompt answers, not
        // when it opens.
        if (callback) callback(GetRatePrompt()->IsRated());
      },
      limit);
}

void InstallFrontendControlHooks() {
  // Static, because SetControlHooks is given only its address.
  static cFrontendControlHooks hooks;
  SetControlHooks(&hooks);
}
