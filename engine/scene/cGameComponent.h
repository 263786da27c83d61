#pragma once
// The drawing and behaviour part of a scene object. The object type that
// installs a component owns it; the object only forwards calls. A motion is a
// named timeline of the component; the current one is the last played.

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"

#include <string>

class cGameObject;
class cModelInstance;

class cGameComponent
{
public:
    virtual bool SetProperty(int id, const std::string& text) { return false; }
    virtual bool GetProperty(int id, std::string& text) { return false; }
    virtual float GetLength() = 0;
    virtual float GetTime() = 0;
    virtual void Play(const std::string& name) = 0;
    virtual void Restart() {}
    virtual void SetLoop(const std::string& name, bool loop) = 0;
    virtual void SetForward(bool forward) {}
    virtual void SetTime(float seconds) = 0;
    virtual void SetProgress(float fraction) = 0;
    virtual void Stop() = 0;
    virtual bool IsAnyPlaying() = 0;
    virtual bool IsPlaying(const std::string& name) = 0;
    virtual bool IsCurrent(const std::string& name) = 0;
    virtual void SetOwner(cGameObject* owner) { m_owner = owner; }
    virtual bool IsReserved() { return false; }
    virtual const std::string& GetCurrentName() = 0;
    virtual bool IsLooping() = 0;
    virtual bool IsForward() { return true; }
    virtual cModelInstance* GetModelInstance() { return nullptr; }
    virtual void* GetRenderInstance() { return nullptr; }
    virtual void* GetParticleSystem() { return nullptr; }
    virtual void* GetReservedObject() { return nullptr; }
    virtual const cMatrix4& GetTransform() { return cMatrix4::Identity(); }
    virtual const cBox3& GetBounds() { return cBox3::Empty(); }
    virtual void* GetEmitter() { return nullptr; }
    // Re-resolves every texture stage of the model instance by name, so textures
    // follow a change of the resource set without rebuilding objects.
    virtual void ReloadTextures();
    virtual ~cGameComponent() = default;
    virtual void Draw() = 0;
    virtual void Update(float dt) = 0;
    virtual void UpdateOwnerBounds() = 0;
    virtual void SetModel(const std::string& name) = 0;
    // value = play length in seconds of the named motion.
    virtual void SetSpeed(const std::string& name, float value) = 0;
    virtual void SetTextureOffset(float u, float v) = 0;
    virtual void PrepareMaterials() {}

    // The name most game code uses for SetLoop.
    void PlayMode(const std::string& name, bool loop) { SetLoop(name, loop); }
    cGameObject* GetOwner() const { return m_owner; }

private:
    cGameObject* m_owner = nullptr;
};
