#pragma once
// What a scene object needs of the scene manager. The scene manager implements
// it and installs itself while it is alive; without it, objects work on their
// own (no lock, no modal stack, no factory).

#include "foundation/cBox3.h"
#include "foundation/cMatrix4.h"
#include "foundation/cRay.h"

#include <string>

class cGameObject;

class ISceneHooks
{
public:
    virtual ~ISceneHooks() = default;

    // The recursive scene lock.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;

    // Destructor clean-up: the object leaves the modal stack and every deferred action
    // whose object or new parent it is.
    virtual void RemoveModal(cGameObject* object) = 0;
    virtual void RemoveDeferredFor(cGameObject* object) = 0;

    // The process-wide flag that ends the input pass.
    virtual bool IsInputStopped() = 0;
    virtual cGameObject* GetModalTop() = 0;
    virtual cRay GetPickRay() = 0;
    // The effects switch (programmable paths); it decides node conditions 1 and 2.
    virtual bool IsEffectsOn() = 0;

    // The type factory: a new object of the registered type, or null (a plain object
    // when the factory's fall-back flag is set).
    virtual cGameObject* CreateObject(const std::string& typeName, const std::string& name,
                                      cGameObject* parent) = 0;

    // The debug outline of objects in outline mode 2.
    virtual void DrawOutline(const cBox3& localBounds, const cMatrix4& world, const cGameObject* object) = 0;
};

// Null while no scene manager is alive.
ISceneHooks* GetSceneHooks();
void SetSceneHooks(ISceneHooks* hooks);

// Holds the scene lock for a scope; nothing without hooks.
class cSceneLockGuard
{
public:
    cSceneLockGuard() : m_hooks(GetSceneHooks()) { if (m_hooks) m_hooks->Lock(); }
    ~cSceneLockGuard() { if (m_hooks) m_hooks->Unlock(); }
    cSceneLockGuard(const cSceneLockGuard&) = delete;
    cSceneLockGuard& operator=(const cSceneLockGuard&) = delete;

private:
    ISceneHooks* m_hooks;
};
