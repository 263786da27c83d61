#pragma once
// Owner of the live scene tree: the root "root", the recursive scene lock,
// the type factory, the deferred actions through which loader threads and
// late code attach objects, the modal stack, the pick ray, the default
// camera, the scene lights and the renderer. Each frame the game calls
// ProcessInput and Update under the lock, then Render outside it.

#include "foundation/SharedPtr.h"
#include "foundation/SingletoneBase.h"
#include "foundation/cRay.h"
#include "scene/ISceneHooks.h"
#include "scene/cGameCamera.h"
#include "scene/cGameObjectFactory.h"
#include "scene/cGameObjectRenderer.h"
#include "scene/cObjectHandler.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class cGameObject;
class cSceneNode;
class cCameraView;

class cSceneManager : public cSingleton<cSceneManager>, public ISceneHooks
{
public:
    cSceneManager();
    ~cSceneManager() override;

    void Lock() override { m_lock.lock(); }
    void Unlock() override { m_lock.unlock(); }

    void ProcessInput();
    // Deferred actions first, then the tree's update and the propagation of
    // matrices, colours and flags. Also called with 0 while idle.
    void Update(float dt);
    void Render();
    void RenderObject(cGameObject* root, cRenderEntryList& entries, cCameraView* camera);

    // Any thread. At the next Update: the object moves to the new parent (a
    // null parent detaches it), then the handler is invoked with it. Counts of
    // SharedPtr are not atomic: a loader thread hands over a handler it keeps
    // no copy of (a temporary), so that only the main thread counts it.
    void PostDeferred(cGameObject* object, cGameObject* newParent, SharedPtr<cObjectHandler> handler);
    // Drops every queued action whose object or new parent is this object.
    void RemoveDeferredFor(cGameObject* object) override;
    size_t GetDeferredCount();

    // On: the object becomes the top of the modal stack; off: it leaves it.
    void SetModal(cGameObject* object, bool on);
    cGameObject* GetModalTop() override;
    bool IsModal(const cGameObject* object) const;
    // The modal layers the next frame draws, bottom first.
    const std::vector<cGameObject*>& GetDrawLayers()
    {
        PruneDrawLayers();
        return m_drawLayers;
    }

    void SetPickRay(const cRay& ray) { m_pickRay = ray; }
    cRay GetPickRay() override { return m_pickRay; }

    // Re-propagates a subtree moved or recoloured outside the frame update.
    void UpdateVisibility(cGameObject* object);

    cGameObject* GetRoot() const { return m_root.get(); }
    cGameCamera* GetDefaultCamera() const { return m_defaultCamera; }
    cGameObjectFactory& GetFactory() { return m_factory; }
    cGameObjectRenderer& GetRenderer() { return m_renderer; }

    bool IsDebugOutlines() const { return m_debugOutlines; }
    void SetDebugOutlines(bool on) { m_debugOutlines = on; }
    // The developer gesture's names for the same flag.
    bool IsInputBlocked() const { return m_debugOutlines; }
    void SetInputBlocked(bool on) { m_debugOutlines = on; }

    // The node's object by its type; null for an unregistered type. Without a
    // node, an empty plain object "empty".
    cGameObject* CreateObject(const cSceneNode* node, cGameObject* parent);
    cGameObject* CreateObjectNamed(const cSceneNode* node, const std::string& name, cGameObject* parent);

    // Scene lights, added and removed by their objects.
    void AddLight(iSceneLight* light);
    void RemoveLight(iSceneLight* light);
    // Null when the light is not in the list; set its flag while collected.
    cSceneLightRecord* FindLight(iSceneLight* light);

    // Ends the running input pass at once (a button that handled a click).
    static void StopInput() { s_inputStopped = true; }
    bool IsInputStopped() override { return s_inputStopped; }

    // Read by the model component: each model instance gets its own
    // material controllers (and its textures now) while set. Written on the
    // main thread only; other threads use cSharedMaterialsScope.
    bool m_perInstanceMaterials = true;
    // m_perInstanceMaterials, unless a cSharedMaterialsScope lives on the
    // calling thread (then false).
    bool UsesPerInstanceMaterials() const;

private:
    struct Deferred
    {
        cGameObject* object = nullptr;
        cGameObject* newParent = nullptr;
        SharedPtr<cObjectHandler> handler;
        bool dropped = false;
    };

    // Hooks of the scene objects.
    // An object going away leaves the modal stack and its draw layer.
    void RemoveModal(cGameObject* object) override;
    // Draw layers that left the modal stack go once their object is hidden.
    void PruneDrawLayers();
    bool IsEffectsOn() override;
    cGameObject* CreateObject(const std::string& typeName, const std::string& name, cGameObject* parent) override;
    void DrawOutline(const cBox3& localBounds, const cMatrix4& world, const cGameObject* object) override;

    void RunDeferred();
    void DeleteQueuedObjects();

    static inline bool s_inputStopped = false;

    cSceneLightList m_lights;
    cGameObjectRenderer m_renderer{m_lights};
    std::recursive_mutex m_lock;
    cGameObjectFactory m_factory;
    std::vector<Deferred> m_deferred;
    std::vector<Deferred>* m_running = nullptr; // the batch Update is running
    size_t m_runningIndex = 0;
    std::unique_ptr<cGameObject> m_root;
    cGameCamera* m_defaultCamera = nullptr; // a child of the root, which owns it
    cRay m_pickRay;
    std::vector<cGameObject*> m_modal;
    // What took the modal stack, bottom first, kept while it stays visible:
    // a window fading out after it let the input go still draws over the
    // screen below it.
    std::vector<cGameObject*> m_drawLayers;
    bool m_debugOutlines = false;
    bool m_alive = false; // cleared first thing in the destructor
};

cSceneManager* GetSceneManager();

// While it lives, models built on the calling thread share one material
// controller per subset and load their textures only when prepared
// (cGameObject::PrepareMaterials); other threads are not affected. Nests.
class cSharedMaterialsScope
{
public:
    cSharedMaterialsScope();
    ~cSharedMaterialsScope();
    cSharedMaterialsScope(const cSharedMaterialsScope&) = delete;
    cSharedMaterialsScope& operator=(const cSharedMaterialsScope&) = delete;
    // True while a scope lives on the calling thread.
    static bool IsActive();
};
