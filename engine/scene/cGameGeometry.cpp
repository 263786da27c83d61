/*
 * Gives an object its own model component and skips the object's render entry while that model has
 * nothing to draw.
 */
#include "scene/cGameGeometry.h"

cGameGeometry::cGameGeometry(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_model.SetOwner(this);
    GetProperties().SetFlag(ofNoBatching, false);
    SetComponent(&m_model);
}

cGameGeometry::~cGameGeometry()
{
    // The model member is destroyed before the base class, so the base must not keep its pointer.
    SetComponent(nullptr);
}

void cGameGeometry::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // Game code may install a component of its own.
    if (GetComponent() != &m_model)
    {
        cGameObject::CollectRenderables(entries, camera);
        return;
    }
    const bool drawsSomething = m_model.IsReserved() || m_model.GetModelInstance()->GetPartCount() > 0;
    CollectRenderablesEx(entries, camera, drawsSomething);
}
