#pragma once
// "motionblur": blurs its subtree along its own movement. The velocity is
// sampled every 0.03 s from the world position once a keyframe animation of
// the object has played; the post effect runs only while it moves.
// Registered only while the effects switch is on.

#include "foundation/cVector3.h"
#include "graphics/cDirectXShaderVariable.h"
#include "graphics/cResourceShader.h"
#include "resources/cResourceRef.h"
#include "scene/cGamePostEffect.h"

#include <string>

class cGameMotionBlur : public cGamePostEffect
{
public:
    cGameMotionBlur(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "motionblur"; }
    void Update(float dt) override;
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

    const cVector3& GetVelocity() const { return m_velocity; }
    const cVector3& GetSmoothedVelocity() const { return m_smoothedVelocity; }

private:
    cVector3 m_previousPosition;
    cShaderRef m_shader;
    cDirectXShaderVariable m_velocityParameter;
    bool m_sampled = false;
    cVector3 m_smoothedVelocity;
    cVector3 m_velocity;
    float m_sampleTimer = 0.0f;
};
