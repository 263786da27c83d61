#include "scene/cSceneManager.h"

#include "foundation/VectorUtils.h"
#include "graphics/cDirectXGraphics.h"
#include "resources/cResourceManager.h"
#include "scene/BuiltinTypes.h"
#include "scene/cGameObject.h"
#include "scene/cOutlineDrawer.h"
#include "scene/cSceneNodeView.h"
#include "scene/cSceneResource.h"

#include <algorithm>

cSceneManager* GetSceneManager()
{
    return cSceneManager::Instance();
}

cSceneManager::cSceneManager() : m_root(std::make_unique<cGameObject>("root", nullptr))
{
    FixScenePropertyIds();
    RegisterBuiltinTypes(m_factory);
    cSceneResource::RegisterType();
    // Objects give their resources back as they go: the scene (its tree and
    // the objects still queued) goes right before the resource manager,
    // whichever of the two was made first.
    SingletoneBase::PlaceBefore(GetResourceManager(), this);
    // The subtitles resource type is registered by the movie library with its own types.

    // The game gives it its view; ortho cameras of scene files copy it.
    m_defaultCamera = new cGameCamera("camera", m_root.get());
    m_alive = true;
    SetSceneHooks(this);
}

cSceneManager::~cSceneManager()
{
    // No new modal or deferred steps from here on.
    m_alive = false;
    // The hooks stay while queued objects go: one that deletes another queued
    // object (a screen and the parent of its minigames) drops that object's
    // record, so nothing is deleted twice.
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        DeleteQueuedObjects();
    }
    // Objects destroyed from here on find no scene manager.
    if (GetSceneHooks() == this)
        SetSceneHooks(nullptr);
    m_modal.clear();
    m_drawLayers.clear();
    m_defaultCamera = nullptr;
    m_root.reset();
    for (cSceneLightRecord& record : m_lights)
        if (record.light)
            record.light->Disable();
    m_lights.clear();
}

bool cSceneManager::IsEffectsOn()
{
    return cDirectXGraphics::IsEffectsEnabled();
}

cGameObject* cSceneManager::CreateObject(const std::string& typeName, const std::string& name, cGameObject* parent)
{
    return m_factory.Create(typeName, name, parent);
}

void cSceneManager::DrawOutline(const cBox3& localBounds, const cMatrix4& world, const cGameObject* object)
{
    GetOutlineDrawer()->DrawOutline(localBounds, world, object);
}

// ---------------------------------------------------------------- frame

void cSceneManager::ProcessInput()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    s_inputStopped = false;
    m_root->DispatchInput(!m_modal.empty());
}

void cSceneManager::Update(float dt)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    RunDeferred();
    m_root->Update(dt);
    m_root->UpdateInheritedFlags(false, false);
}

void cSceneManager::Render()
{
    m_renderer.Render(m_root.get(), GetDrawLayers());
}

void cSceneManager::RenderObject(cGameObject* root, cRenderEntryList& entries, cCameraView* camera)
{
    m_renderer.RenderInto(root, entries, camera);
}

void cSceneManager::UpdateVisibility(cGameObject* object)
{
    if (object)
        object->UpdateInheritedFlags(true, true);
}

// ---------------------------------------------------------------- deferred actions

void cSceneManager::PostDeferred(cGameObject* object, cGameObject* newParent, SharedPtr<cObjectHandler> handler)
{
    if (!m_alive)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_deferred.push_back({object, newParent, std::move(handler), false});
}

size_t cSceneManager::GetDeferredCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return m_deferred.size();
}

void cSceneManager::RunDeferred()
{
    if (m_deferred.empty())
        return;
    // Actions posted while these run wait for the next update.
    std::vector<Deferred> batch;
    batch.swap(m_deferred);
    m_running = &batch;
    for (m_runningIndex = 0; m_runningIndex < batch.size(); ++m_runningIndex)
    {
        // Copied: a handler may delete objects and so drop later records.
        const Deferred record = batch[m_runningIndex];
        if (record.dropped)
            continue;
        if (record.object)
            record.object->SetParent(record.newParent, false);
        if (record.handler)
            record.handler->Invoke(record.object);
    }
    m_running = nullptr;
}

void cSceneManager::RemoveDeferredFor(cGameObject* object)
{
    if (!object)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    auto names = [object](const Deferred& d) { return d.object == object || d.newParent == object; };
    m_deferred.erase(std::remove_if(m_deferred.begin(), m_deferred.end(), names), m_deferred.end());
    if (m_running)
        for (size_t i = m_runningIndex + 1; i < m_running->size(); ++i)
            if (names((*m_running)[i]))
                (*m_running)[i].dropped = true;
}

namespace
{
bool IsWithin(const cGameObject* object, const cGameObject* ancestor)
{
    for (; object; object = object->GetParent())
        if (object == ancestor)
            return true;
    return false;
}
} // namespace

void cSceneManager::DeleteQueuedObjects()
{
    // From the last record: a record naming the deleted object, or an object
    // inside its subtree, forgets it, so nothing is deleted twice.
    while (!m_deferred.empty())
    {
        Deferred record = std::move(m_deferred.back());
        m_deferred.pop_back();
        cGameObject* doomed = record.object;
        if (!doomed)
            continue;
        for (Deferred& other : m_deferred)
        {
            if (IsWithin(other.object, doomed))
                other.object = nullptr;
            if (IsWithin(other.newParent, doomed))
                other.newParent = nullptr;
        }
        delete doomed;
    }
}

// ---------------------------------------------------------------- modal stack

void cSceneManager::SetModal(cGameObject* object, bool on)
{
    if (!m_alive)
        return;
    EraseFromPtrVector(m_modal, object);
    if (on)
    {
        m_modal.push_back(object);
        EraseFromPtrVector(m_drawLayers, object);
        m_drawLayers.push_back(object);
    }
}

void cSceneManager::RemoveModal(cGameObject* object)
{
    SetModal(object, false);
    EraseFromPtrVector(m_drawLayers, object);
}

void cSceneManager::PruneDrawLayers()
{
    std::erase_if(m_drawLayers, [this](cGameObject* object) {
        return !IsModal(object) && (!object->IsVisible() || !object->GetParent());
    });
}

bool cSceneManager::IsModal(const cGameObject* object) const
{
    return std::find(m_modal.begin(), m_modal.end(), object) != m_modal.end();
}

cGameObject* cSceneManager::GetModalTop()
{
    return m_modal.empty() ? nullptr : m_modal.back();
}

// ---------------------------------------------------------------- objects from scene nodes

cGameObject* cSceneManager::CreateObject(const cSceneNode* node, cGameObject* parent)
{
    if (!node)
        return new cGameObject("empty", parent);
    return CreateObjectNamed(node, node->GetName(), parent);
}

cGameObject* cSceneManager::CreateObjectNamed(const cSceneNode* node, const std::string& name, cGameObject* parent)
{
    if (!node)
        return nullptr;
    cGameObject* object = m_factory.Create(node->GetTypeName(), name, parent);
    if (object)
        object->Load(*node);
    return object;
}

// ---------------------------------------------------------------- lights

void cSceneManager::AddLight(iSceneLight* light)
{
    if (light && !FindLight(light))
        m_lights.push_back({light, false});
}

void cSceneManager::RemoveLight(iSceneLight* light)
{
    auto it = std::find_if(m_lights.begin(), m_lights.end(),
                           [light](const cSceneLightRecord& r) { return r.light == light; });
    if (it != m_lights.end())
        m_lights.erase(it);
}

cSceneLightRecord* cSceneManager::FindLight(iSceneLight* light)
{
    for (cSceneLightRecord& record : m_lights)
        if (record.light == light)
            return &record;
    return nullptr;
}

// ---------------------------------------------------------------- shared materials

namespace
{
thread_local int t_sharedMaterialScopes = 0;
}

cSharedMaterialsScope::cSharedMaterialsScope() { ++t_sharedMaterialScopes; }

cSharedMaterialsScope::~cSharedMaterialsScope() { --t_sharedMaterialScopes; }

bool cSharedMaterialsScope::IsActive() { return t_sharedMaterialScopes > 0; }

bool cSceneManager::UsesPerInstanceMaterials() const
{
    return m_perInstanceMaterials && !cSharedMaterialsScope::IsActive();
}
