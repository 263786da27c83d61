#include "scene/cCollisionShapeHolder.h"

bool cCollisionShapeHolder::Load(const std::string& name)
{
    m_valid = false;
    m_bounds.Reset();
    return false;
}

bool cCollisionShapeHolder::HitTest(const cRay& localRay) const
{
    return m_valid && m_bounds.IntersectRay(localRay);
}
