#pragma once
// The extra buttons of the options windows and the main menu: "support",
// "tell_a_friend" and "more_games" only close the options window, "about"
// closes it and opens the about window; the menu's "newsletter_qzm" does
// nothing. The menus hand their windows over each time they open them.
// Main thread only.

#include "foundation/SingletoneBase.h"
#include "scene/cGameObjectHandle.h"

class cGameForm;

class MainMenuExtras : public cSingleton<MainMenuExtras> {
 public:
  // Binds the window's four buttons (found anywhere below it) and remembers
  // the window until one of them closes it.
  void Attach(cGameForm* window);
  // Hides the remembered window once; nothing without one.
  void CloseWindow();
  // CloseWindow, then a new about window, shown.
  void ShowAbout();
  // The form's "newsletter_qzm" answers clicks with nothing; null forgets it.
  void SubscribeNewsletter(cGameForm* form);
  // The newsletter has no button of its own to show here.
  void ShowNewsletterButton() {}

  cGameForm* GetWindow() const;
  cGameForm* GetNewsletterForm() const;

 private:
  // Handles: windows are deleted when they have disappeared.
  cGameObjectHandle m_window;
  cGameObjectHandle m_newsletterForm;
};

MainMenuExtras* GetMainMenuExtras();
