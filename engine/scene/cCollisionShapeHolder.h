#pragma once
// The transform's collision shape slot: a named shape of a gscene resource,
// or the triangles of the model the object shows.

#include "foundation/cBox3.h"
#include "foundation/cRay.h"

#include <memory>
#include <string>

class cCollisionShape;
class cModelInstance;

class cCollisionShapeHolder
{
public:
    cCollisionShapeHolder();
    ~cCollisionShapeHolder();

    // True when the name gave a valid shape.
    bool Load(const std::string& name);
    // Points the shape at a model's triangles as drawn.
    void InitMesh(cModelInstance* model);
    void Release();
    bool IsValid() const;
    // The shape's box, or an empty box.
    const cBox3& GetBounds() const;
    // Pick ray in the object's local space.
    bool HitTest(const cRay& localRay) const;
    cCollisionShape* GetShape() const { return m_shape.get(); }

private:
    std::unique_ptr<cCollisionShape> m_shape;
    mutable cBox3 m_bounds;
};
