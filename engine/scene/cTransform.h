#pragma once
// Matrices, bounds and colour of one scene object. Game code writes the local
// matrix and the colour directly and sets the matching dirty flag; the
// per-frame propagation recomputes only what is dirty or forced.

#include "foundation/cBox3.h"
#include "foundation/cColorRGBA.h"
#include "foundation/cMatrix4.h"
#include "scene/cCollisionShapeHolder.h"

class cTransform
{
public:
    // World = local x parent's world. Runs when forced or dirty, and then raises force
    // so that the children follow.
    void UpdateWorld(bool& force);
    // Effective colour = component-wise minimum of the own colour and the parent's
    // effective colour: a child is never more opaque than its parent.
    void UpdateEffectiveColor(bool& force);
    const cMatrix4& GetInverseWorld();
    // Keeps the object's place in the world whatever its parent.
    void SetWorldMatrix(const cMatrix4& world);
    void UpdateWorldBounds();

    void SetColor(float r, float g, float b, float a) { SetColor(cColorRGBA{r, g, b, a}); }
    void SetColor(const cColorRGBA& color) { m_color = color; m_colorDirty = true; }
    float GetAlpha() const { return m_color.a; }
    float GetEffectiveAlpha() const { return m_effectiveColor.a; }

    cTransform* m_parent = nullptr;
    cCollisionShapeHolder m_shape;
    cBox3 m_localBounds;
    cBox3 m_worldBounds;
    cMatrix4 m_local;
    cMatrix4 m_world;
    cMatrix4 m_inverseWorld;
    cColorRGBA m_color;
    cColorRGBA m_effectiveColor;
    bool m_inverseValid = false;
    bool m_boundsDirty = true;
    bool m_worldDirty = true;
    bool m_colorDirty = true;

private:
    cMatrix4 ComputeWorld() const;
};
