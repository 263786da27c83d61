#pragma once
// "clear_z": clears the depth and stencil buffers when drawn, so that what
// its sort order places after it is drawn over everything before it.

#include "scene/cStillComponent.h"
#include "scene/cGameObject.h"

#include <string>

// Only its draw does anything.
class cClearZComponent : public cStillComponent
{
public:
    void Draw() override;
};

class cGameClearZ : public cGameObject
{
public:
    cGameClearZ(const std::string& name, cGameObject* parent);
    ~cGameClearZ() override;
    const char* GetTypeName() const override { return "clear_z"; }

private:
    cClearZComponent m_clearZ;
};
