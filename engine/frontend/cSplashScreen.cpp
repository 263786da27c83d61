/*
 * Runs the start-up sequence on two threads. The loading thread repeats LoadStep until it returns
 * false, raising the target progress, while Update on the main thread moves the clip towards that
 * target and hides the form once loading is done and the clip is at its end. SelectState then
 * raises the completion event on closing, and on finishing stops the thread and deletes logos and
 * form. A close request cuts this short at whatever stage it comes.
 */
#include "frontend/cSplashScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "foundation/Log.h"
#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "scene/AnimationUtils.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

// Static, so the answer outlives the screen that set it; it stays set until
// ResetClosedDuringStartup.
std::atomic<bool> cSplashScreen::s_closedDuringStartup{false};

namespace {

cGameObject* SplashCameraObject() {
  cSceneManager* manager = cSceneManager::Existing();
  return manager ? manager->GetDefaultCamera() : nullptr;
}

// With a "splash" texture the publisher's splash variant and its partner's
// logo come first; the studio's own logo always closes the chain.
std::vector<sLogoEntry> SplashLogoList() {
  // Listed in reverse playing order: BuildLogos makes each entry lead to the one before it, so the
  // last entry plays first and this one plays last, just before the loading form.
  std::vector<sLogoEntry> logos{{"droveks_logo", ""}};
  // Looked up only to learn whether the texture exists, so the reference is released at once.
  cResource* splash = GetTextureRegistry().Find("splash");
  if (splash) {
    logos.push_back({"brenvo_logo_splash", ""});
    logos.push_back({"redovo_logo", ""});
    cResourceManager::ReleaseResource(splash);
  } else {
    logos.push_back({"brenvo_logo", ""});
  }
  return logos;
}

}  // namespace

cSplashScreen::cSplashScreen(bool withLogos, bool withLoadingScene)
    : cGameForm("loading", SplashCameraObject()), m_onComplete(GetEventSlot("on_complete")) {
  BuildLogos(withLoadingScene, withLogos ? SplashLogoList() : std::vector<sLogoEntry>{});
  InstallCloseHandler();
  m_loadingTicket.Take();
}

cSplashScreen::~cSplashScreen() {
  Stop();
  m_loadingTicket.Release();
  ClearCloseHandler();
}

void cSplashScreen::BuildLogos(bool withLoadingScene, const std::vector<sLogoEntry>& logos) {
  if (withLoadingScene) {
    if (cSceneResource* scene = cSceneResource::Find("game_loading")) {
      if (const cSceneNode* root = scene->GetRootNode()) Load(*root);
      cResourceManager::ReleaseResource(scene);
    }
  }
  if (logos.empty()) {
    // Without logos nothing else would open the form. Show is posted, as a virtual call made
    // inside the constructor would not reach a derived class's override. The window may be closed
    // before the post runs, hence the check of m_closed.
    if (cSceneManager* manager = cSceneManager::Existing())
      manager->PostDeferred(nullptr, nullptr, SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
                              if (!m_closed) Show();
                            })));
    return;
  }
  // The first logo built leads to this form and each later one to the logo built before it, so the
  // chain starts at the back of m_logos.
  cGameForm* next = this;
  for (const sLogoEntry& entry : logos) {
    auto* logo = new cGameLogo(entry, next);
    logo->SetTexture(entry.texture);
    m_logos.push_back(logo);
    next = logo;
  }
  cGameLogo* first = m_logos.back();
  first->Show();
  first->GetAnimation().Play("fadein");
  first->GetMotion().Play("fadein");
}

void cSplashScreen::InstallCloseHandler() {
  if (cWin32Application* app = GetWin32Application()) {
    app->SetCloseHandler(cWin32Application::CloseHandler(this, &cSplashScreen::OnWindowClose));
    m_closeHandlerInstalled = true;
  }
}

void cSplashScreen::ClearCloseHandler() {
  // The flag keeps the screen from removing a handler it has not installed or has already given
  // up.
  if (!m_closeHandlerInstalled) return;
  m_closeHandlerInstalled = false;
  if (cWin32Application* app = cWin32Application::Existing()) app->SetCloseHandler({});
}

void cSplashScreen::OnWindowClose(bool) { OnCloseRequest(); }

void cSplashScreen::Show() {
  InstallCloseHandler();
  // The clip is started and then stopped, because Update sets its position by hand from the
  // loading progress.
  GetAnimation().Play(m_clipName);
  GetMotion().Play(m_clipName);
  GetAnimation().StopAll();
  GetMotion().StopAll();
  cGameForm::Show();
  m_clipLength = GetAnimationLength(this, m_clipName);
  // Loading may have ended while the logos played; the clip then jumps to its end and the form
  // closes at once instead of filling the bar.
  if (m_loadingDone.load() && m_targetProgress.load() >= 1.0f) {
    GetAnimation().SetTime(m_clipName, m_clipLength);
    GetMotion().SetProgress(m_clipName, 1.0f);
    Hide();
  }
}

void cSplashScreen::Update(float dt) {
  cGameForm::Update(dt);
  // Leaves the loading thread processor time while the screen is up.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const float target = m_targetProgress.load() * m_clipLength;
  // The clip advances by at most dt and never passes the target. With a 4 second clip and target
  // 0.5 the limit is 2 seconds, so 1.99 + 0.02 stops at 2.0. The loading code must therefore bring
  // the target to 1 as well as report done, or a clip with a length never reaches its end and the
  // form stays open.
  m_displayedTime = std::max(0.0f, std::min(m_displayedTime + dt, target));
  GetAnimation().SetTime(m_clipName, m_displayedTime);
  GetMotion().SetProgress(m_clipName, m_clipLength > 0 ? m_displayedTime / m_clipLength : 1.0f);
  // Runs the hook once, and not after a close request. The close handler is given up first, so
  // OnLoadingDone runs without it.
  if (m_loadingDone.load() && !m_finishedHookDone && !m_closed) {
    ClearCloseHandler();
    OnLoadingDone();
    m_finishedHookDone = true;
  }
  // Never before the loading is done: a clip of length 0 is "full" at once,
  // and finishing joins the loading thread while the scene is locked.
  if (m_loadingDone.load() && std::fabs(m_displayedTime - m_clipLength) < 0.001f && GetState() == gfsWorking) Hide();
}

void cSplashScreen::SelectState(int state) {
  cGameForm::SelectState(state);
  // OnCloseRequest sets m_closed before it hides the form, so a run that is ending does not raise
  // the completion event.
  if (state == gfsDisappear && !m_closed) {
    // The copy keeps the handler alive during the call even if the slot is changed by it.
    const SharedPtr<cObjectHandler> handler = m_onComplete;
    if (handler) handler->Invoke(this);
  }
  if (state == gfsFinished) {
    for (cGameLogo* logo : m_logos) logo->DeleteLater();
    Stop();
    m_loadingTicket.Release();
    DeleteLater();
  }
}

bool cSplashScreen::LoadStep() {
  // Making the message boxes is a step of its own, so LoadNext first runs in the following step,
  // when they exist.
  if (!m_messageWindowsMade.load()) {
    CreateMessageBoxes();
    m_messageWindowsMade = true;
    return true;
  }
  // The result of LoadNext is not used; m_loadingDone decides. With logos the thread keeps
  // stepping after the last load until none is counted as running.
  if (!m_loadingDone.load()) LoadNext();
  return !(m_loadingDone.load() && (m_logos.empty() || cGameLogo::RunningCount() == 0));
}

// The form stays in the tree (a logo may still point at it, the tree owns
// it): it is unhooked from the chain and deleted by the next update.
void cSplashScreen::OnCloseRequest() {
  DK_LOG("Splash screen: window closed during start-up");
  s_closedDuringStartup = true;
  // Set before Hide below: it holds back the completion event, the OnLoadingDone hook and a posted
  // Show still waiting.
  m_closed = true;
  Stop();
  m_loadingTicket.Release();
  ClearCloseHandler();
  for (cGameLogo* logo : m_logos) {
    logo->ClearNext();
    logo->DeleteLater();
  }
  if (IsOpen()) Hide();
  DeleteLater();
  if (cWin32Application* app = cWin32Application::Existing()) app->Stop();
}
