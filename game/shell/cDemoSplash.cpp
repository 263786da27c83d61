#include "shell/cDemoSplash.h"

#include "frontend/TextureRepacker.h"
#include "frontend/cPromoButtons.h"
#include "frontend/cRatePrompt.h"
#include "shell/FormsManager.h"

namespace {

// The screen manager's preloading takes this many steps.
constexpr int kDemoPreloadSteps = 2;

}  // namespace

cDemoSplash::cDemoSplash(bool withLogos, std::function<void()> ready)
    : cSplashScreen(withLogos, true), m_ready(std::move(ready)) {
  // The services the menu asks for are made here, on the main thread, not
  // first by the loading thread.
  TextureRepacker::Instance();
  GetPromoButtons();
  GetRatePrompt();
  GetFormsManager();
  GetEventSlot("on_complete") = SharedPtr<cObjectHandler>(MakeObjectHandler([this](cGameObject*) {
    m_complete = true;
    Finish();
  }));
  Resume();
}

cDemoSplash::~cDemoSplash() { Stop(); }

bool cDemoSplash::LoadNext() {
  const bool done = GetFormsManager()->PreloadStep();
  ++m_step;
  SetTargetProgress(done ? 1.0f : float(m_step) / float(kDemoPreloadSteps + 1));
  if (done) SetLoadingDone();
  return true;
}

void cDemoSplash::OnLoadingDone() {
  m_loaded = true;
  Finish();
}

// A form without a loading scene completes before its thread is done: the
// menu waits for both.
void cDemoSplash::Finish() {
  if (!m_loaded || !m_complete || !m_ready) return;
  std::function<void()> ready = std::move(m_ready);
  m_ready = nullptr;
  ready();
}
