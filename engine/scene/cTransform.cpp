/*
 * Derives an object's world matrix, inverse, colour and world bounds from its own values and its
 * parent's. Parents must be updated before their children, because the parent's stored results are
 * read as they stand.
 */
#include "scene/cTransform.h"

#include <algorithm>

cMatrix4 cTransform::ComputeWorld() const
{
    return m_parent ? m_local * m_parent->m_world : m_local;
}

void cTransform::UpdateWorld(bool& force)
{
    if (!force && !m_worldDirty)
        return;
    m_worldDirty = false;
    m_world = ComputeWorld();
    force = true;
    m_inverseValid = false;
    // The world bounds are built from m_world, so they are out of date too.
    m_boundsDirty = true;
}

void cTransform::UpdateEffectiveColor(bool& force)
{
    if (!force && !m_colorDirty)
        return;
    if (m_parent)
    {
        const cColorRGBA& p = m_parent->m_effectiveColor;
        m_effectiveColor = {std::min(p.r, m_color.r), std::min(p.g, m_color.g), std::min(p.b, m_color.b),
                            std::min(p.a, m_color.a)};
    }
    else
    {
        m_effectiveColor = m_color;
    }
    m_colorDirty = false;
    force = true;
}

const cMatrix4& cTransform::GetInverseWorld()
{
    if (!m_inverseValid)
    {
        // A dirty world is computed for the inverse but stays dirty for the propagation.
        // A singular world keeps the previous inverse.
        cMatrix4 inverse = m_worldDirty ? ComputeWorld() : m_world;
        if (inverse.Invert())
            m_inverseWorld = inverse;
        m_inverseValid = true;
    }
    return m_inverseWorld;
}

void cTransform::SetWorldMatrix(const cMatrix4& world)
{
    m_inverseValid = false;
    m_boundsDirty = true;
    m_worldDirty = true;
    m_world = world;
    // Solves local * parent world = world for local. With unrotated, unscaled matrices, a parent
    // at x = 10 and a target at x = 12 give a local x of 2.
    m_local = m_parent ? world * m_parent->GetInverseWorld() : world;
}

void cTransform::UpdateWorldBounds()
{
    m_worldBounds = m_localBounds;
    m_worldBounds.Transform(m_world);
    m_boundsDirty = false;
}
