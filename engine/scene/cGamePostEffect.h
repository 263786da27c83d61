#pragma once
// "posteffect": draws its subtree through the chain of post effects named by
// its "effect" property. Registered only while the effects switch is on.

#include "scene/cGameObject.h"
#include "scene/cPostEffectComponent.h"

#include <string>

class cGamePostEffect : public cGameObject
{
public:
    cGamePostEffect(const std::string& name, cGameObject* parent);
    ~cGamePostEffect() override;

    const char* GetTypeName() const override { return "posteffect"; }
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    cPostEffectComponent& GetPostEffect() { return m_postEffect; }

protected:
    // The subtree with the default camera's view.
    void CollectWithDefaultCamera(cRenderEntryList& entries, cCameraView*& camera);

    cPostEffectComponent m_postEffect;
};
