#pragma once
// The start-up screen: plays the logo chain, then shows the loading form
// "loading" whose clip follows the work of a background loading thread, and
// raises "on_complete" when the bar is full and the form starts to close.
// What is loaded, step by step, and what happens when it is done come from
// a derived class (LoadNext on the loading thread, OnLoadingDone once on the
// main thread; not OnLoaded, which every scene object has already and Load
// calls). While it is up, closing the window ends the run without saving.
//
// Main thread, but for LoadStep and LoadNext, which run on the loading
// thread; the two share only atomics.

#include <atomic>
#include <string>
#include <vector>

#include "foundation/SharedPtr.h"
#include "foundation/cFrameSync.h"
#include "foundation/cThread.h"
#include "frontend/cGameLogo.h"
#include "scene/cGameForm.h"
#include "scene/cObjectHandler.h"

class cSplashScreen : public cGameForm, public cThread {
 public:
  // Built under the camera, hidden, the thread suspended: the creator
  // calls Resume.
  cSplashScreen(bool withLogos, bool withLoadingScene);
  ~cSplashScreen() override;

  void Show() override;
  void Update(float dt) override;
  void SelectState(int state) override;

  // One step of the loading thread; false ends the thread.
  bool LoadStep();
  // The window's close request while the screen is up.
  void OnCloseRequest();

  float GetDisplayedTime() const { return m_displayedTime; }
  float GetClipLength() const { return m_clipLength; }
  float GetTargetProgress() const { return m_targetProgress.load(); }
  bool IsLoadingDone() const { return m_loadingDone.load(); }
  bool AreMessageWindowsMade() const { return m_messageWindowsMade.load(); }
  const std::vector<cGameLogo*>& GetLogos() const { return m_logos; }

  // The window was closed while a start-up screen was up: the run ends and
  // nothing is saved.
  static bool WasClosedDuringStartup() { return s_closedDuringStartup.load(); }
  static void ResetClosedDuringStartup() { s_closedDuringStartup = false; }

 protected:
  // On the loading thread: one step of the work; sets the target progress
  // and, after the last step, loading done.
  virtual bool LoadNext() = 0;
  // Once, on the main thread, when loading is done.
  virtual void OnLoadingDone() = 0;

  void SetTargetProgress(float progress) { m_targetProgress = progress; }
  void SetLoadingDone() {
    m_loadingDone = true;
    m_loadingTicket.Release();
  }

 private:
  bool Run() override { return LoadStep(); }
  void BuildLogos(bool withLoadingScene, const std::vector<sLogoEntry>& logos);
  void InstallCloseHandler();
  void ClearCloseHandler();
  void OnWindowClose(bool quitting);

  SharedPtr<cObjectHandler>& m_onComplete;
  std::vector<cGameLogo*> m_logos;
  float m_displayedTime = 0;
  float m_clipLength = 0;
  bool m_finishedHookDone = false;
  std::atomic<bool> m_messageWindowsMade{false};
  std::string m_clipName = "loading";
  std::atomic<bool> m_loadingDone{false};
  std::atomic<float> m_targetProgress{0};
  bool m_closeHandlerInstalled = false;
  bool m_closed = false;
  // Held until the loading is done (or stopped): a counted run's frames wait
  // for the whole loading at the first frame boundary.
  cFrameSync::cTicket m_loadingTicket;
  static std::atomic<bool> s_closedDuringStartup;
};
