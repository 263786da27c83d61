#pragma once
// "emitter": plays an "emitter" particle resource through its emitter
// component. "emitter" and "shader" are set-only properties;
// "sim_over_parent", read once when loading ends, makes the particles follow
// an ancestor (its leading integer says how many levels up, 0 the object).

#include "scene/cEmitterComponent.h"
#include "scene/cGameObject.h"

#include <string>

class cGameEmitter : public cGameObject
{
public:
    cGameEmitter(const std::string& name, cGameObject* parent);
    ~cGameEmitter() override;

    void OnLoaded() override;
    const char* GetTypeName() const override { return "emitter"; }

    cEmitterComponent& GetEmitterComponent() { return m_emitter; }

private:
    void SetEmitterName(const std::string& name) { m_emitter.SetEmitter(name); }
    void SetShaderName(const std::string& name) { m_emitter.SetShader(name); }

    cEmitterComponent m_emitter;
    std::string m_text; // kept for game types built on this one
};
