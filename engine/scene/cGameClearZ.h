#pragma once
// "clear_z": clears the depth and stencil buffers when drawn, so that what
// its sort order places after it is drawn over everything before it.

#include "scene/cGameComponent.h"
#include "scene/cGameObject.h"

#include <string>

// Only its draw does anything.
class cClearZComponent : public cGameComponent
{
public:
    float GetLength() override { return 0.0f; }
    float GetTime() override { return 0.0f; }
    void Play(const std::string&) override {}
    void SetLoop(const std::string&, bool) override {}
    void SetTime(float) override {}
    void SetProgress(float) override {}
    void Stop() override {}
    bool IsAnyPlaying() override { return false; }
    bool IsPlaying(const std::string&) override { return false; }
    bool IsCurrent(const std::string&) override { return false; }
    const std::string& GetCurrentName() override;
    bool IsLooping() override { return false; }
    void Draw() override;
    void Update(float) override {}
    void UpdateOwnerBounds() override {}
    void SetModel(const std::string&) override {}
    void SetSpeed(const std::string&, float) override {}
    void SetTextureOffset(float, float) override {}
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
