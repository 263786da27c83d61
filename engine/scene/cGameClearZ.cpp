#include "scene/cGameClearZ.h"

#include "graphics/cFullScreenQuad.h"

const std::string& cClearZComponent::GetCurrentName()
{
    static const std::string kNone;
    return kNone;
}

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
    SetComponent(nullptr);
}
