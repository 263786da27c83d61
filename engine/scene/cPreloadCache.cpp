#include "scene/cPreloadCache.h"

#include "foundation/Log.h"
#include "foundation/SingletoneBase.h"
#include "resources/cResource.h"
#include "scene/ISceneHooks.h"
#include "scene/cGameObject.h"

namespace {

// Dies with the other singletons, before the scene manager made earlier.
class cPreloadCacheHolder : public cSingleton<cPreloadCacheHolder> {
public:
    cPreloadCache cache;
};

}  // namespace

// The start-up loading thread may make it first.
cPreloadCache* GetPreloadCache()
{
    return &cPreloadCacheHolder::SharedInstance()->cache;
}

cPreloadCache::~cPreloadCache()
{
    DeleteEmitters();
    // The handle vectors release their references as they go.
}

bool cPreloadCache::AddEmitter(cResource* emitter)
{
    if (!emitter)
        return false;
    m_emitterResources.push_back(emitter);
    ISceneHooks* hooks = GetSceneHooks();
    cGameObject* object = hooks ? hooks->CreateObject("emitter", "emitter", nullptr) : nullptr;
    if (!object)
    {
        DK_WARNING("No \"emitter\" object for the preloaded emitter \"%s\"", emitter->GetName().c_str());
        return false;
    }
    SetStringPropertyFromString(object, "emitter", emitter->GetName());
    object->SetVisible(false);
    m_emitters.push_back(object);
    return true;
}

void cPreloadCache::AddResource(cResource* resource)
{
    if (resource)
        m_resources.push_back(resource);
}

void cPreloadCache::DeleteEmitters()
{
    for (cGameObject* object : m_emitters)
        delete object;
    m_emitters.clear();
}
