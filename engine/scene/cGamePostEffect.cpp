/*
 * Starts the effect's capture while the subtree is collected, and collects that subtree with the
 * default camera's view where there is one.
 */
#include "scene/cGamePostEffect.h"

#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

cGamePostEffect::cGamePostEffect(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_postEffect.SetOwner(this);
    SetComponent(&m_postEffect);
}

cGamePostEffect::~cGamePostEffect()
{
    SetComponent(nullptr);
}

void cGamePostEffect::CollectWithDefaultCamera(cRenderEntryList& entries, cCameraView*& camera)
{
    cSceneManager* manager = cSceneManager::Existing();
    auto* defaultCamera = manager ? dynamic_cast<cGameCamera*>(manager->GetDefaultCamera()) : nullptr;
    // A local pointer, so camera changes made while collecting don't reach the caller's camera.
    cCameraView* view = defaultCamera ? &defaultCamera->GetView() : camera;
    cGameObject::CollectRenderables(entries, view);
}

void cGamePostEffect::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // An object at almost zero alpha skips the capture, but its subtree is still collected.
    if (GetTransform().GetEffectiveAlpha() > 0.0001f)
        m_postEffect.BeginCapture();
    CollectWithDefaultCamera(entries, camera);
}
