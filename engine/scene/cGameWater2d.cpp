/*
 * Advances a cycle time and turns it into a texture matrix that selects one cell of the sheet for
 * the effect.
 */
#include "scene/cGameWater2d.h"

#include "foundation/PropertyBinding.h"

cGameWater2d::cGameWater2d(const std::string& name, cGameObject* parent) : cGameGeometry(name, parent)
{
    cBindingTable& bindings = GetProperties().GetBindings();
    BindIntProperty(bindings, "frames", m_frames);
    BindIntProperty(bindings, "frames_per_line", m_framesPerLine);
    BindFloatProperty(bindings, "speed", m_speed);
}

cMatrix4 cGameWater2d::FrameMatrix(float time) const
{
    cMatrix4 m = cMatrix4::Identity();
    // A sheet without cells or a cycle without length shows the whole texture.
    if (m_framesPerLine <= 0 || m_speed <= 0.0f)
        return m;
    // With 60 frames, 8 per line and speed 2, time 0.5 gives frame 15: column 7, row 1, so the
    // offsets are 0.875 and 0.125.
    const int frame = static_cast<int>(static_cast<float>(m_frames) * time / m_speed);
    const float cell = 1.0f / static_cast<float>(m_framesPerLine);
    m.m[0][0] = m.m[1][1] = cell;
    m.m[2][0] = static_cast<float>(frame % m_framesPerLine) * cell;
    m.m[2][1] = static_cast<float>(frame / m_framesPerLine) * cell;
    return m;
}

void cGameWater2d::Update(float dt)
{
    cGameGeometry::Update(dt);
    m_time += dt;
    // The time restarts at 0 and any excess is dropped.
    if (m_speed <= m_time)
        m_time = 0.0f;
    cEffect* effect = m_model.GetModelInstance()->GetEffect();
    // The variable belongs to one effect, so it is looked up again only when the effect changes.
    if (effect != m_lastEffect)
    {
        m_lastEffect = effect;
        m_bumpMatrix = cDirectXShaderVariable::Find(effect, "g_BumpMatrix");
    }
    m_bumpMatrix.SetMatrix(FrameMatrix(m_time));
}
