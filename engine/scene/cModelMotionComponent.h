#pragma once
// The part the model component and the render-target component share: an
// owned model whose animation controller the motion operations drive. Every
// operation does nothing, or answers 0 or false, while the model has no
// controller.

#include "graphics/cModelInstance.h"
#include "scene/cGameComponent.h"

#include <string>

class cModelAnimController;

class cModelMotionComponent : public cGameComponent
{
public:
    float GetLength() override;
    float GetTime() override;
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float seconds) override;
    void Stop() override;
    bool IsAnyPlaying() override;
    bool IsPlaying(const std::string& name) override;
    bool IsLooping() override;
    void Update(float dt) override;
    void SetSpeed(const std::string& name, float value) override;
    void SetTextureOffset(float u, float v) override;

protected:
    cModelAnimController* Controller() const { return m_model.GetController(); }
    // Plays the clip at full weight with the same fade in and out.
    void PlayClip(const std::string& name, float fade);
    // The owner's local bounds become the mesh object's box (empty without
    // one) and are marked dirty.
    void SetOwnerBoundsFromMesh();

    cModelInstance m_model;
};
