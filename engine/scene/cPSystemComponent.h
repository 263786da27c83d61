#pragma once
// Plays an engine particle system ("particle" resource) at its owner's
// place. Motion names are the resource's modes; every motion call does
// nothing (or answers 0 or false) while there is no system. With the
// shape flag (object "mode" "parent") bursts are scattered inside the
// outline of the parent's model.

#include "resources/cNamedResourceMap.h"
#include "resources/cResourceRef.h"
#include "scene/ParticleSystemRuntime.h"
#include "scene/cGameComponent.h"

#include <memory>
#include <string>

class cPSystemComponent : public cGameComponent
{
public:
    cPSystemComponent();
    ~cPSystemComponent() override;

    void SetParentShape(bool on) { m_parentShape = on; }
    bool UsesParentShape() const { return m_parentShape; }
    cParticleSystemRuntime* GetSystem() const { return m_system.get(); }

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& name) override;
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float) override {}
    void SetProgress(float) override {}
    void Stop() override;
    bool IsAnyPlaying() override;
    bool IsPlaying(const std::string&) override { return false; }
    bool IsCurrent(const std::string&) override { return false; }
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    void* GetParticleSystem() override { return m_system.get(); }
    void Draw() override;
    void Update(float dt) override;
    void UpdateOwnerBounds() override {}
    // Points the handle at the named "particle" resource and builds a new system from it.
    void SetModel(const std::string& name) override;
    // value = period (and remaining time) in seconds.
    void SetSpeed(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}

private:
    std::unique_ptr<cParticleSystemRuntime> m_system;
    cResourceRef<cResource, &GetParticleRegistry> m_resource;
    bool m_parentShape = false;
    bool m_skipUpdate = true;
};
