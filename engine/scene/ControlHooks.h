#pragma once
// What the controls need of the front end, which lives in a higher layer:
// analytics reports, application links and the rate prompt. The front end
// installs its implementation at start-up; without one the controls still
// work and report nothing. Sounds go through the forms' sound seam.

#include <functional>
#include <string>


class IControlHooks
{
public:
    // Runs when the rate prompt is answered; gets the prompt's done flag and
    // returns the new visibility of the button that showed it.
    using RateCallback = std::function<bool(bool done)>;

    virtual ~IControlHooks() = default;
    // A token with one parameter text, submitted at once.
    virtual void ReportEvent(int token, const std::string& parameter) = 0;
    // A token without parameters.
    virtual void Report(int token) = 0;
    virtual void OpenLink(int linkId) = 0;
    // False when the prompt was not shown (done, showing, or limit reached).
    virtual bool ShowRatePrompt(const std::u16string& text, RateCallback callback, int limit) = 0;
};

// Null while no front end is installed.
IControlHooks* GetControlHooks();
void SetControlHooks(IControlHooks* hooks);

// Reports through the installed hooks; nothing without them.
void ReportControlEvent(int token, const std::string& parameter);
void ReportControlToken(int token);
