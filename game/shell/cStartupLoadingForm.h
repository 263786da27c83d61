#pragma once
// The start-up screen of a normal start: the logo chain and the loading bar
// while its loading thread builds, in ten steps, what every later screen
// needs (message-window sounds, the screen manager with its effect layer and
// main menu, the statistics, the hidden i-spy completion effect "cach", the
// preloaded "i_spy_trail" emitter, the working form and the screen fade).
// Once both the loading and the bar are done it calls the complete handler
// on the main thread; from then on closing the window ends the loop with the
// normal shutdown (before, it ends the run without saving).

#include "foundation/SharedPtr.h"
#include "frontend/cSplashScreen.h"
#include "scene/cObjectHandler.h"

class cStartupLoadingForm : public cSplashScreen {
 public:
  static constexpr int kStepCount = 10;

  // Built under the camera; the creator calls Resume.
  explicit cStartupLoadingForm(bool withLogos = true);
  ~cStartupLoadingForm() override;

  // What "on_complete" runs; a later call replaces the earlier handler.
  void SetCompleteHandler(SharedPtr<cObjectHandler> handler) { m_completeHandler = std::move(handler); }
  int GetStep() const { return m_step; }

  // One loading step's work; the bar's target after it (0.1 per step).
  static float RunStep(int step);
  // Every step at once on the calling thread, without a form ("-nointro").
  static void RunAllSteps();
  // Closing the window ends the frame loop with the normal shutdown.
  static void InstallStopOnClose();

 protected:
  bool LoadNext() override;
  void OnLoadingDone() override;

 private:
  void Finish();

  SharedPtr<cObjectHandler> m_completeHandler;
  int m_step = 0;
  bool m_loaded = false;
  bool m_complete = false;
};
