/*
 * Keeps one atomic pointer per message window and sends show, hide and sound requests through it.
 * CreateMessageBoxes fills the empty pointers and posts the new windows to the scene;
 * ForgetMessageWindow empties a pointer again when its window is destroyed. A show call does
 * nothing when its pointer is null, so a message requested before creation is lost, not queued.
 */
#include "frontend/MessageBoxes.h"

#include <atomic>
#include <mutex>

#include "foundation/Log.h"
#include "frontend/cEditBoxWindow.h"
#include "frontend/cMessageBoxOk.h"
#include "frontend/cMessageBoxYesNo.h"
#include "resources/cTextManager.h"
#include "scene/cSceneManager.h"

namespace {

// Written by whichever thread creates the windows, read on the main thread.
std::atomic<cMessageBoxOk*> g_messageBoxOk{nullptr};
std::atomic<cMessageBoxYesNo*> g_messageBoxYesNo{nullptr};
std::atomic<cEditBoxWindow*> g_editBoxWindow{nullptr};
// Serialises the creators. Not a once-flag: windows that died with a scene
// tree are built again for the next one.
std::mutex g_messageBoxCreation;

// Call with g_messageBoxCreation held. The test and the store are separate steps, so two creators
// could otherwise both see null and build a window each.
template <class T>
void BuildMessageWindowOnce(std::atomic<T*>& slot, cSceneManager* scene) {
  if (slot.load()) return;
  T* window = new T();
  // Published before the attachment is posted, so the main thread can already get this window
  // while it is not yet under the camera.
  slot.store(window);
  scene->PostDeferred(window, scene->GetDefaultCamera(), nullptr);
}

// Compared as the base: the window is in its destructor.
template <class T>
void ForgetMessageWindowIn(std::atomic<T*>& slot, cMessageWindow* window) {
  T* held = slot.load();
  // The exchange clears the slot only if it still holds the pointer loaded above, so a value
  // stored in between by another thread is kept.
  if (held && static_cast<cMessageWindow*>(held) == window) slot.compare_exchange_strong(held, nullptr);
}

template <class Fn>
void ForEachMessageWindow(Fn fn) {
  // Works on one snapshot of the pointers. The casts bring the three window types to their common
  // base so that one function serves them all.
  const sMessageWindows windows = GetMessageWindows();
  for (cMessageWindow* window : {static_cast<cMessageWindow*>(windows.ok), static_cast<cMessageWindow*>(windows.yesNo),
                                 static_cast<cMessageWindow*>(windows.edit)})
    if (window) fn(window);
}

}  // namespace

sMessageWindows GetMessageWindows() {
  return {g_messageBoxOk.load(), g_messageBoxYesNo.load(), g_editBoxWindow.load()};
}

bool IsMessageBoxVisible() {
  const sMessageWindows windows = GetMessageWindows();
  if (!windows.ok || !windows.yesNo || !windows.edit) return false;
  return windows.ok->IsVisible() || windows.yesNo->IsVisible() || windows.edit->IsVisible();
}

void CreateMessageBoxes() {
  std::lock_guard<std::mutex> lock(g_messageBoxCreation);
  cSceneManager* scene = cSceneManager::Existing();
  if (!scene) {
    DK_WARNING("Message windows need the scene manager; none built");
    return;
  }
  BuildMessageWindowOnce(g_messageBoxOk, scene);
  BuildMessageWindowOnce(g_messageBoxYesNo, scene);
  BuildMessageWindowOnce(g_editBoxWindow, scene);
}

void ForgetMessageWindow(cMessageWindow* window) {
  // Only the base type is known here, so all three slots are tried; those holding another window
  // stay as they are.
  ForgetMessageWindowIn(g_messageBoxOk, window);
  ForgetMessageWindowIn(g_messageBoxYesNo, window);
  ForgetMessageWindowIn(g_editBoxWindow, window);
}

void HideMessageBoxes() {
  ForEachMessageWindow([](cMessageWindow* window) {
    if (window->IsVisible()) window->Hide();
  });
}

void SetMessageBoxOpenSound(const std::string& sound) {
  // Reaches only the windows that exist now. Windows built later do not get the sound from here,
  // so it must be set again after a rebuild.
  ForEachMessageWindow([&](cMessageWindow* window) { window->m_openSound.SetByName(sound); });
}

void SetMessageBoxCloseSound(const std::string& sound) {
  ForEachMessageWindow([&](cMessageWindow* window) { window->m_closeSound.SetByName(sound); });
}

void ShowMessageOk(const std::u16string& title, const std::u16string& text) {
  // An empty pointer stands for "no handler".
  ShowMessageOkWithCallback(title, text, SharedPtr<cObjectHandler>());
}

void ShowMessageOkWithCallback(const std::u16string& title, const std::u16string& text,
                               const SharedPtr<cObjectHandler>& onOk) {
  if (cMessageBoxOk* window = g_messageBoxOk.load()) window->Open(title, text, onOk);
}

void ShowMessageOkById(const std::string& titleId, const std::string& textId) {
  ShowMessageOkByIdWithCallback(titleId, textId, SharedPtr<cObjectHandler>());
}

void ShowMessageOkByIdWithCallback(const std::string& titleId, const std::string& textId,
                                   const SharedPtr<cObjectHandler>& onOk) {
  // Tested first to spare the text lookups when there is no window. The call below loads the
  // pointer again and makes its own test.
  if (!g_messageBoxOk.load()) return;
  cTextManager* texts = GetTextManager();
  ShowMessageOkWithCallback(texts->GetText(titleId), texts->GetText(textId), onOk);
}

void ShowMessageYesNo(const std::u16string& title, const std::u16string& text, const SharedPtr<cObjectHandler>& onYes,
                      const SharedPtr<cObjectHandler>& onNo) {
  if (cMessageBoxYesNo* window = g_messageBoxYesNo.load()) window->Open(title, text, onYes, onNo);
}

void ShowEditBox(const std::u16string& title, const std::u16string& text, const std::string& fieldText,
                 const SharedPtr<cObjectHandler>& onAccept, const SharedPtr<cObjectHandler>& onCancel,
                 const SharedPtr<cObjectHandler>& onEdit) {
  if (cEditBoxWindow* window = g_editBoxWindow.load()) window->Open(title, text, fieldText, onAccept, onCancel, onEdit);
}

std::string GetEditBoxText() {
  // Loaded once, so the test and the call use the same pointer.
  cEditBoxWindow* window = g_editBoxWindow.load();
  return window ? window->GetFieldText() : std::string();
}
