/*
 * Connects the extra buttons of a menu window to actions on the singleton. Attach keeps a handle
 * to the window, and a later click finds the singleton again and runs CloseWindow or ShowAbout,
 * which resolve that handle at that moment. Attaching another window replaces the remembered one.
 */
#include "gui/MainMenuExtras.h"

#include "foundation/Log.h"
#include "gui/cAboutForm.h"
#include "scene/cGameForm.h"

namespace {

SharedPtr<cObjectHandler> MakeExtrasHandler(void (MainMenuExtras::*action)()) {
  return SharedPtr<cObjectHandler>(MakeObjectHandler([action](cGameObject*) {
    // The handler captures only the action, not the singleton, so a click that comes while none
    // exists does nothing.
    if (MainMenuExtras* extras = MainMenuExtras::Existing()) (extras->*action)();
  }));
}

}  // namespace

MainMenuExtras* GetMainMenuExtras() { return MainMenuExtras::Instance(); }

void MainMenuExtras::Attach(cGameForm* window) {
  m_window = window ? window->GetHandle() : cGameObjectHandle();
  if (!window) return;
  for (const char* button : {"support", "tell_a_friend", "more_games"})
    window->BindChildEvent(button, "on_click", MakeExtrasHandler(&MainMenuExtras::CloseWindow));
  window->BindChildEvent("about", "on_click", MakeExtrasHandler(&MainMenuExtras::ShowAbout));
}

void MainMenuExtras::CloseWindow() {
  cGameForm* window = GetWindow();
  if (!window) return;
  DK_LOG("Menu extras: \"%s\" closed", window->GetName().c_str());
  window->Hide();
  // The window may still be disappearing after Hide; forgetting it here keeps a second click from
  // hiding it again.
  m_window.Reset();
}

void MainMenuExtras::ShowAbout() {
  CloseWindow();
  DK_LOG("Menu extras: about window");
  (new cAboutForm())->Show();
}

void MainMenuExtras::SubscribeNewsletter(cGameForm* form) {
  m_newsletterForm = form ? form->GetHandle() : cGameObjectHandle();
  if (form) form->BindChildEvent("newsletter_qzm", "on_click", SharedPtr<cObjectHandler>(MakeObjectHandler([](cGameObject*) {})));
}

cGameForm* MainMenuExtras::GetWindow() const { return dynamic_cast<cGameForm*>(m_window.Get()); }

cGameForm* MainMenuExtras::GetNewsletterForm() const { return dynamic_cast<cGameForm*>(m_newsletterForm.Get()); }
