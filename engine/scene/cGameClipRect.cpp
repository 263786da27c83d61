/*
 * Passes its subtree a camera of its own during collection, copied from the one in force and
 * narrowed by a scissor box. The copy is renewed on each collection, so it follows the outer
 * camera.
 */
#include "scene/cGameClipRect.h"

#include "scene/cGameCamera.h"
#include "scene/cSceneManager.h"

cGameClipRect::cGameClipRect(const std::string& name, cGameObject* parent)
    : cGameObject(name, parent), m_model(std::make_unique<cModelComponent>())
{
    SetComponent(m_model.get());
    m_model->SetOwner(this);
    m_camera = new cGameCamera("camera", this);
    // Only for drawing: the pick ray stays the scene's.
    m_camera->SetPicking(false);
    cSceneManager* manager = cSceneManager::Existing();
    if (auto* source = manager ? dynamic_cast<cGameCamera*>(manager->GetDefaultCamera()) : nullptr)
        m_camera->GetView().Assign(source->GetView());
}

cGameClipRect::~cGameClipRect()
{
    GetProperties().ClearBindings();
    SetComponent(nullptr);
    m_model.reset();
}

void cGameClipRect::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    if (m_model->IsReserved())
        m_model->PrepareMaterials();
    cCameraView* const outer = camera;
    cCameraView& view = m_camera->GetView();
    // Copied before the scissor box is set, since the copy replaces the whole view.
    if (outer)
        view.Assign(*outer);
    cTransform& transform = GetTransform();
    if (transform.m_boundsDirty)
        transform.UpdateWorldBounds();
    const cBox3& world = transform.m_worldBounds;
    // x and y come from the world box, while z is fixed to 0..1.
    view.SetScissorBox(true, cBox3(cVector3(world.min.x, world.min.y, 0.0f), cVector3(world.max.x, world.max.y, 1.0f)));
    camera = &view;
    cGameObject::CollectRenderables(entries, camera);
    // Put back so that objects collected after this subtree are not clipped.
    camera = outer;
}
