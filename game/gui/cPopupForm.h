#pragma once
// The modal base of full screens closed by their "close" button (bonus
// section, strategy guide). A click on "close" disables the button, so a
// second click before the screen goes does nothing, and calls the done
// handler with the form; the form does not hide itself: the handler's owner
// decides where to go. Show enables "close" again.

#include "foundation/SharedPtr.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"

#include <string>

class cPopupForm : public cModalForm
{
public:
    // The form is built from the scene's root; an empty or unknown scene name
    // leaves it empty.
    cPopupForm(const std::string& name, cGameObject* parent, const std::string& sceneName);
    ~cPopupForm() override;

    void Show() override;
    // The previous handler is released (deleted when nobody else holds it).
    void SetFormDoneCallback(const SharedPtr<cObjectHandler>& handler) { m_onDone = handler; }
    void OnClose(cGameObject* clicked);

private:
    SharedPtr<cObjectHandler> m_onDone;
};
