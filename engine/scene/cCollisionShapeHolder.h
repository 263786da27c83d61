#pragma once
// The transform's collision shape slot. Until collision shapes exist, a loaded
// name gives an invalid shape that never reports a hit.

#include "foundation/cBox3.h"
#include "foundation/cRay.h"

#include <string>

class cCollisionShapeHolder
{
public:
    // True when the name gave a valid shape.
    bool Load(const std::string& name);
    void Release() { m_valid = false; m_bounds.Reset(); }
    bool IsValid() const { return m_valid; }
    const cBox3& GetBounds() const { return m_bounds; }
    // Pick ray in the object's local space.
    bool HitTest(const cRay& localRay) const;

private:
    bool m_valid = false;
    cBox3 m_bounds;
};
