#pragma once
// Keeps preloaded effects and resources alive until it goes: hidden "emitter"
// objects outside the scene tree and two lists of held resource handles. The
// start-up loader fills it from its thread (the objects have no parent);
// everything else runs on the main thread.

#include "resources/cResourceHandleVector.h"

#include <vector>

class cGameObject;
class cResource;

class cPreloadCache
{
public:
    cPreloadCache() = default;
    virtual ~cPreloadCache();
    cPreloadCache(const cPreloadCache&) = delete;
    cPreloadCache& operator=(const cPreloadCache&) = delete;

    // Takes over the caller's reference on the "emitter" resource and keeps a
    // hidden "emitter" object without parent that holds the emitter of that
    // name. False for a null handle; false with one line when no object could
    // be made (the reference is kept all the same).
    bool AddEmitter(cResource* emitter);
    // Takes over the caller's reference.
    void AddResource(cResource* resource);
    // Deletes every kept emitter object.
    void DeleteEmitters();

    const std::vector<cGameObject*>& GetEmitters() const { return m_emitters; }

private:
    std::vector<cGameObject*> m_emitters;
    cResourceHandleVector m_emitterResources;
    cResourceHandleVector m_resources;
};

// The process's cache, made on first use; safe from any thread (the start-up
// loading thread may make it first). It lives until the singletons go.
cPreloadCache* GetPreloadCache();
