/*
 * Keeps one collision shape for the holder's whole life and forwards loading, bounds and hit tests
 * to it.
 */
#include "scene/cCollisionShapeHolder.h"

#include "graphics/cCollisionShape.h"

cCollisionShapeHolder::cCollisionShapeHolder() : m_shape(std::make_unique<cCollisionShape>()) {}

// Defined here because unique_ptr needs the complete cCollisionShape to delete it.
cCollisionShapeHolder::~cCollisionShapeHolder() = default;

bool cCollisionShapeHolder::Load(const std::string& name)
{
    m_shape->Load(name);
    return IsValid();
}

void cCollisionShapeHolder::InitMesh(cModelInstance* model) { m_shape->InitMesh(model); }

void cCollisionShapeHolder::Release() { m_shape->Load(""); }

bool cCollisionShapeHolder::IsValid() const { return m_shape->HasSource(); }

const cBox3& cCollisionShapeHolder::GetBounds() const
{
    // The returned reference is to m_bounds, which the next call overwrites.
    const cBox3* box = m_shape->GetBox();
    m_bounds = box ? *box : cBox3();
    return m_bounds;
}

bool cCollisionShapeHolder::HitTest(const cRay& localRay) const { return m_shape->HitTest(localRay); }
