/*
 * Drives a motion blur post effect from the object's own movement. Update samples the world
 * position about every 0.03 seconds and derives a velocity, and CollectRenderables passes the
 * smoothed value to the shader.
 */
#include "scene/cGameMotionBlur.h"

#include "graphics/cResourceShader.h"

#include <cmath>

cGameMotionBlur::cGameMotionBlur(const std::string& name, cGameObject* parent) : cGamePostEffect(name, parent)
{
    m_postEffect.SetEffects("pe_motionblur");
    m_shader.SetByName("pe_motionblur");
    if (cResourceShader* shader = m_shader.Get())
        m_velocityParameter = cDirectXShaderVariable::Find(shader->GetEffect(), "g_velocity");
}

void cGameMotionBlur::Update(float dt)
{
    const cVector3& v = m_velocity;
    m_postEffect.SetEnabled(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) > 0.0f);
    cGameObject::Update(dt);
    m_sampleTimer -= dt;
    if (m_sampleTimer >= 0.0f)
        return;
    const cMatrix4& world = GetTransform().m_world;
    const cVector3 p(world.m[3][0], world.m[3][1], world.m[3][2]);
    if (m_sampled)
    {
        // The overshoot is added back to get the true interval: a timer at -0.01 means 0.04
        // seconds, so 2 units moved give a speed of 50. Previous minus current makes the vector
        // point against the movement.
        const float l = std::fabs(m_sampleTimer) + 0.03f;
        m_velocity = cVector3((m_previousPosition.x - p.x) / l, (m_previousPosition.y - p.y) / l,
                              (m_previousPosition.z - p.z) / l);
        m_smoothedVelocity = cVector3((m_velocity.x + m_smoothedVelocity.x) * 0.5f,
                                      (m_velocity.y + m_smoothedVelocity.y) * 0.5f,
                                      (m_velocity.z + m_smoothedVelocity.z) * 0.5f);
    }
    else
    {
        m_velocity = cVector3();
    }
    // Until the animation player has played at a sample, velocity stays zero and the effect
    // disabled.
    if (GetAnimation().IsPlayerPlaying())
        m_sampled = true;
    m_previousPosition = p;
    m_sampleTimer = 0.03f;
}

void cGameMotionBlur::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // Scales world speed down for the shader: 50 becomes 0.001.
    const float velocity[4] = {m_smoothedVelocity.x * 0.00002f, m_smoothedVelocity.y * 0.00002f,
                               m_smoothedVelocity.z * 0.00002f, 1.0f};
    m_velocityParameter.SetVector(velocity);
    CollectWithDefaultCamera(entries, camera);
}
