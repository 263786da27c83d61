#pragma once
// Plays an "emitter" particle resource on its owner. The motion name is the
// resource's name or the name stored in its file; every motion call does nothing (or answers 0, false or an
// empty name) while there is no runtime. Particles are simulated in world
// space, or relative to an ancestor when "sim_over_parent" asks for it.

#include "scene/EmitterRuntime.h"
#include "scene/cGameComponent.h"

#include <memory>
#include <string>

class cEmitterComponent : public cGameComponent
{
public:
    cEmitterComponent();
    ~cEmitterComponent() override;

    // Takes the named "emitter" resource (releasing the one held before),
    // drops the current runtime and builds one from the resource; an unknown
    // name leaves none.
    void SetEmitter(const std::string& name);
    void SetShader(const std::string& name);
    // levelsUp 0 is the owner itself, 1 its parent, and so on.
    void SetSimOverParent(bool on, int levelsUp);
    bool IsSimOverParent() const { return m_simOverParent; }
    int GetLevelsUp() const { return m_levelsUp; }
    cEmitterRuntime* GetRuntime() const { return m_runtime.get(); }
    cResource* GetResource() const { return m_resource; }
    const std::string& GetShaderName() const { return m_shaderName; }
    const cMatrix4& GetMatrix() const { return m_matrix; }

    float GetLength() override;
    float GetTime() override;
    void Play(const std::string& name) override;
    void SetLoop(const std::string& name, bool loop) override;
    void SetTime(float) override {}
    void SetProgress(float) override {}
    void Stop() override;
    bool IsAnyPlaying() override;
    bool IsPlaying(const std::string& name) override;
    bool IsCurrent(const std::string& name) override;
    const std::string& GetCurrentName() override;
    bool IsLooping() override;
    void* GetEmitter() override { return m_runtime.get(); }
    void Draw() override;
    void Update(float dt) override;
    void UpdateOwnerBounds() override {}
    void SetModel(const std::string&) override {}
    // value = play length in seconds.
    void SetSpeed(const std::string& name, float value) override;
    void SetTextureOffset(float, float) override {}

private:
    bool Matches(const std::string& name) const;
    void ReleaseResource();
    // The reference object of sim over parent: levels up from the owner.
    cGameObject* Reference() const;

    std::unique_ptr<cEmitterRuntime> m_runtime;
    cResource* m_resource = nullptr; // holds one reference
    bool m_skipNextUpdate = true;
    cMatrix4 m_matrix;
    std::string m_shaderName = "color";
    bool m_simOverParent = false;
    int m_levelsUp = 0;
};
