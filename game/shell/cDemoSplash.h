#pragma once
// The stand-in start-up screen of the demo until the game's own loading
// form exists: the logo chain and the loading bar while its loading thread
// builds the screen manager's effect layer and main menu off the tree; once
// both the loading and the bar are done it calls `ready` on the main thread.

#include <functional>

#include "frontend/cSplashScreen.h"

class cDemoSplash : public cSplashScreen {
 public:
  // Built under the camera; the loading thread starts at once.
  cDemoSplash(bool withLogos, std::function<void()> ready);
  ~cDemoSplash() override;

 protected:
  bool LoadNext() override;
  void OnLoadingDone() override;

 private:
  void Finish();

  std::function<void()> m_ready;
  int m_step = 0;
  bool m_loaded = false;
  bool m_complete = false;
};
