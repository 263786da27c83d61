#include "location/cScreenFade.h"

#include "foundation/Log.h"
#include "graphics/cDirectXTexture.h"
#include "resources/cResourceManager.h"
#include "scene/cCursorSystem.h"
#include "scene/cGameObject.h"
#include "scene/cSceneManager.h"
#include "scene/cSceneResource.h"

// The start-up loading thread may make it first.
cScreenFade* GetScreenFade() { return cScreenFade::SharedInstance(); }

cScreenFade::cScreenFade() {
  cGameObject* effect = NewEffect(kDefaultScene, true);
  if (!effect) {
    DK_WARNING("Screen fade: no scene \"%s\", switches do not fade", kDefaultScene);
    return;
  }
  m_defaultEffect = effect->GetHandle();
  m_effect = m_defaultEffect;
}

cScreenFade::~cScreenFade() {
  // Still waiting for its deferred attach: the scene does not own it yet.
  cGameObject* effect = m_defaultEffect.Get();
  if (effect && !effect->GetParent()) delete effect;
  m_texture.Release();
}

// An instance of the scene's root, hidden, under the scene camera; built
// detached and attached by a deferred action when another thread may be
// running the scene.
cGameObject* cScreenFade::NewEffect(const std::string& sceneName, bool deferred) {
  cSceneResource* resource = cSceneResource::Find(sceneName);
  if (!resource) return nullptr;
  cSceneManager* scene = GetSceneManager();
  cGameObject* camera = scene->GetDefaultCamera();
  cGameObject* effect = scene->CreateObject(resource->GetRootNode(), deferred ? nullptr : camera);
  cResourceManager::ReleaseResource(resource);
  if (!effect) return nullptr;
  effect->SetVisible(false);
  if (deferred) scene->PostDeferred(effect, camera, SharedPtr<cObjectHandler>());
  return effect;
}

void cScreenFade::StartWithScene(cGameObject* target, const std::string& effectScene) {
  if (m_state != kIdle || !target) return;
  m_effectScene = effectScene;
  if (!effectScene.empty()) {
    if (cGameObject* custom = NewEffect(effectScene, false)) m_customEffect = m_effect = custom->GetHandle();
  }
  cGameObject* effect = m_effect.Get();
  if (!effect) return;
  auto* renderTarget = dynamic_cast<cGameRenderTarget*>(effect->FindChild("rt"));
  if (!renderTarget || !renderTarget->FindChild("target")) {
    // A data error: the fade could never capture, so the switch goes on unfaded.
    DK_ERROR("Screen fade: effect scene \"%s\" has no render target \"rt\" with \"target\"",
             effectScene.empty() ? kDefaultScene : effectScene.c_str());
    if (m_customEffect) Finish();
    return;
  }
  m_renderTarget = renderTarget->GetHandle();
  m_target = target->GetHandle();
  cGameObject* parent = target->GetParent();
  m_targetParent = parent ? parent->GetHandle() : cGameObjectHandle();
  m_state = kStarted;
}

void cScreenFade::Update(float) {
  auto* renderTarget = static_cast<cGameRenderTarget*>(m_renderTarget.Get());
  if (!renderTarget || !m_effect) {
    if (m_state != kIdle) Finish();
    return;
  }
  switch (m_state) {
    case kStarted:
      Begin();
      m_state = kCapturing;
      break;
    case kCapturing:
      if (!renderTarget->IsCaptured()) break;
      if (cGameObject* target = m_target.Get()) target->SetParent(m_targetParent.Get(), true);
      m_target.Reset();
      m_targetParent.Reset();
      m_state = kPlaying;
      break;
    case kPlaying: {
      cGameObject* effect = m_effect.Get();
      if (effect->GetAnimation().IsPlaying(kEffectName) || effect->GetMotion().IsPlaying(kEffectName)) break;
      Finish();
      break;
    }
    default:
      m_renderTarget.Reset();
      break;
  }
}

void cScreenFade::Begin() {
  auto* renderTarget = static_cast<cGameRenderTarget*>(m_renderTarget.Get());
  // Made here, on the main thread: the texture touches the device.
  if (!m_texture.Get()) m_texture = SharedTexturePtr(cDirectXTexture::New());
  renderTarget->SetForce(true);
  renderTarget->SetTexture(m_texture);
  if (cGameObject* target = m_target.Get()) target->SetParent(renderTarget->FindChild("target"), true);
  cGameObject* effect = m_effect.Get();
  effect->SetVisible(true);
  effect->GetAnimation().Play(kEffectName);
  effect->GetMotion().Play(kEffectName);
  // The first frame of the effect is posed before it is drawn.
  effect->Update(0.0f);
  GetCursorSystem()->SetCursor("cursor");
}

// Also ends a fade whose effect or render target was deleted under it: the
// target goes back home so that nothing waits for ever.
void cScreenFade::Finish() {
  if (cGameObject* target = m_target.Get()) target->SetParent(m_targetParent.Get(), true);
  m_target.Reset();
  m_targetParent.Reset();
  if (auto* renderTarget = static_cast<cGameRenderTarget*>(m_renderTarget.Get())) renderTarget->SetForce(false);
  if (cGameObject* effect = m_effect.Get()) effect->SetVisible(false);
  m_renderTarget.Reset();
  if (cGameObject* custom = m_customEffect.Get()) custom->DeleteLater();
  m_customEffect.Reset();
  m_effect = m_defaultEffect;
  m_state = kIdle;
}
