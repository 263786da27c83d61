#include "shell/cStartupLoadingForm.h"

#include "foundation/cWin32Application.h"
#include "frontend/MessageBoxes.h"
#include "frontend/TextureRepacker.h"
#include "frontend/cPromoButtons.h"
#include "frontend/cRatePrompt.h"
#include "gui/cLoadingForm.h"
#include "location/cScreenFade.h"
#include "resources/cNamedResourceMap.h"
#include "resources/cResourceManager.h"
#include "scene/cGameObject.h"
#include "scene/cPreloadCache.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"
#include "shell/FormsManager.h"
#include "shell/cGameStatistics.h"

namespace {

// The i-spy completion effect, hidden, hung under the effect layer by the
// next scene update.
void BuildIspyCompleteEffect() {
  auto* effect = new cGameObject("cach", nullptr);
  effect->SetVisible(false);
  if (cSceneResource* scene = cSceneResource::Find("ispy_complete")) {
    if (const cSceneNode* root = scene->GetRootNode()) effect->Load(*root);
    cResourceManager::ReleaseResource(scene);
  }
  effect->PrepareMaterials();
  GetSceneManager()->PostDeferred(effect, GetFormsManager()->GetFormsParent(), SharedPtr<cObjectHandler>());
}

void StopLoopOnClose(bool) {
  if (cWin32Application* app = cWin32Application::Existing()) app->Stop();
}

}  // namespace

cStartupLoadingForm::cStartupLoadingForm(bool withLogos) : cSplashScreen(withLogos, true) {
  // The services the menu asks for are made here, on the main thread, not
  // first by the loading thread.
  TextureRepacker::Instance();
  GetPromoButtons();
  GetRatePrompt();
  // A form without a loading scene completes before its thread is done:
  // the handler waits for both.
  GetEventSlot("on_complete") = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
    m_complete = true;
    Finish();
  }));
}

cStartupLoadingForm::~cStartupLoadingForm() { Stop(); }

float cStartupLoadingForm::RunStep(int step) {
  switch (step) {
    case 0:
      SetMessageBoxOpenSound("window");
      SetMessageBoxCloseSound("close_window");
      break;
    case 1:
      GetFormsManager();
      GetGameStatistics();
      break;
    case 2:  // the effect layer
    case 6:  // the main menu, built, not shown
    case 7:  // nothing left
      GetFormsManager()->PreloadStep();
      break;
    case 3:
      BuildIspyCompleteEffect();
      break;
    case 4:
      if (cResource* trail = GetEmitterRegistry().Find("i_spy_trail")) GetPreloadCache()->AddEmitter(trail);
      break;
    case 5:
      cLoadingForm::ShowWorkingForm();
      break;
    case 8:
      GetScreenFade();
      break;
    default:
      break;
  }
  return float(step + 1) / float(kStepCount);
}

void cStartupLoadingForm::RunAllSteps() {
  for (int step = 0; step < kStepCount; ++step) RunStep(step);
}

void cStartupLoadingForm::InstallStopOnClose() {
  if (cWin32Application* app = cWin32Application::Existing())
    app->SetCloseHandler(cWin32Application::CloseHandler(&StopLoopOnClose));
}

bool cStartupLoadingForm::LoadNext() {
  if (m_step < kStepCount)
    SetTargetProgress(RunStep(m_step));
  else
    SetLoadingDone();
  ++m_step;
  return !IsLoadingDone();
}

void cStartupLoadingForm::OnLoadingDone() {
  InstallStopOnClose();
  m_loaded = true;
  Finish();
}

void cStartupLoadingForm::Finish() {
  if (!m_loaded || !m_complete || !m_completeHandler) return;
  const SharedPtr<cObjectHandler> handler = std::move(m_completeHandler);
  m_completeHandler = SharedPtr<cObjectHandler>();
  handler->Invoke(this);
}
