#pragma once
// The three global message windows: one OK window, one Yes/No window and one
// edit window, built once and reused for every message. They hang under the
// scene manager's "camera" and die with the scene tree. Everything but
// CreateMessageBoxes runs on the main thread. A show request while its
// window appears or works is dropped: the first message wins and the later
// request's handlers never run. Handlers run with no sender, before the
// window hides.

#include <string>

#include "foundation/SharedPtr.h"
#include "scene/cObjectHandler.h"

class cMessageBoxOk;
class cMessageBoxYesNo;
class cEditBoxWindow;
class cMessageWindow;

struct sMessageWindows {
  cMessageBoxOk* ok = nullptr;
  cMessageBoxYesNo* yesNo = nullptr;
  cEditBoxWindow* edit = nullptr;
};
// Each null until created and again once destroyed.
sMessageWindows GetMessageWindows();
// All three windows exist and at least one of them is visible.
bool IsMessageBoxVisible();

// Any thread, any number of callers: builds each missing window outside the
// tree and posts its attachment under "camera" to the next scene update.
// Nothing without a scene manager.
void CreateMessageBoxes();
// Hides each visible window; runs no handler.
void HideMessageBoxes();
void SetMessageBoxOpenSound(const std::string& sound);
void SetMessageBoxCloseSound(const std::string& sound);

void ShowMessageOk(const std::u16string& title, const std::u16string& text);
void ShowMessageOkWithCallback(const std::u16string& title, const std::u16string& text,
                               const SharedPtr<cObjectHandler>& onOk);
// The texts are looked up in the text tables.
void ShowMessageOkById(const std::string& titleId, const std::string& textId);
void ShowMessageOkByIdWithCallback(const std::string& titleId, const std::string& textId,
                                   const SharedPtr<cObjectHandler>& onOk);
void ShowMessageYesNo(const std::u16string& title, const std::u16string& text, const SharedPtr<cObjectHandler>& onYes,
                      const SharedPtr<cObjectHandler>& onNo);
// Enables "cancel" again; a caller that forbids cancelling disables it after.
void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& fieldText,
                 const SharedPtr<cObjectHandler>& onAccept, const SharedPtr<cObjectHandler>& onCancel,
                 const SharedPtr<cObjectHandler>& onEdit);
// The edit field's text, trimmed, as UTF-8; empty without the window.
std::string GetEditBoxText();

// Called by a window's destructor.
void ForgetMessageWindow(cMessageWindow* window);
