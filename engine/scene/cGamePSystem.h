#pragma once
// "psystem": plays an engine particle system through its particle-system
// component. Set-only properties: "particles" (the "particle" resource) and
// "mode" (exactly "parent" scatters the bursts inside the outline of the parent's
// model; any other text turns that off).

#include "scene/cGameObject.h"
#include "scene/cPSystemComponent.h"

#include <string>

class cGamePSystem : public cGameObject
{
public:
    cGamePSystem(const std::string& name, cGameObject* parent);
    ~cGamePSystem() override;

    const char* GetTypeName() const override { return "psystem"; }

    cPSystemComponent& GetPSystemComponent() { return m_psystem; }

private:
    void SetParticles(const std::string& name) { m_psystem.SetModel(name); }
    void SetMode(const std::string& text) { m_psystem.SetParentShape(text == "parent"); }

    cPSystemComponent m_psystem;
};
