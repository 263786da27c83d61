/*
 * Gives a scene object a component whose draw clears the depth buffer.
 */
#include "scene/cGameClearZ.h"

#include "graphics/cFullScreenQuad.h"

void cClearZComponent::Draw()
{
    ClearDepthBuffer();
}

cGameClearZ::cGameClearZ(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_clearZ.SetOwner(this);
    SetComponent(&m_clearZ);
}

cGameClearZ::~cGameClearZ()
{
    // Detached first, as the member is destroyed before the base destructor runs.
    SetComponent(nullptr);
}
