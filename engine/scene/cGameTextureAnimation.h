#pragma once
// "texture_animation": plays an animated texture resource through its
// cTextureAnimationComponent; "source" names the resource, and the current
// frame's box becomes the object's bounds.

#include "scene/cGameObject.h"
#include "scene/cTextureAnimationComponent.h"

#include <string>

class cGameTextureAnimation : public cGameObject
{
public:
    cGameTextureAnimation(const std::string& name, cGameObject* parent);
    ~cGameTextureAnimation() override;

    const char* GetTypeName() const override { return "texture_animation"; }
    void SetSource(const std::string& name);
    cTextureAnimationComponent& GetAnimationComponent() { return m_animation; }

private:
    cTextureAnimationComponent m_animation;
};
