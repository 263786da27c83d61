/*
 * Collects the children into a private list, sorts it and has the geometry build batches from it,
 * which Draw() later submits. Collection must therefore come before drawing in a frame.
 */
#include "scene/cGameTargetObject.h"

#include "foundation/PropertyBinding.h"
#include "scene/cGameObjectRenderer.h"

#include <algorithm>

cGameTargetObject::cGameTargetObject(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    BindBoolProperty(GetProperties().GetBindings(), "texture_update", m_textureUpdate);
}

void cGameTargetObject::OnLoaded()
{
    SetTexture(cTargetGeometry::kFormat, GetStringProperty(this, "texture"));
}

void cGameTargetObject::SetTexture(int32_t format, const std::string& textureName)
{
    m_geometry.SetTexture(format, textureName);
}

void cGameTargetObject::Draw()
{
    m_geometry.Draw(GetTransform().m_world);
}

void cGameTargetObject::CollectRenderables(cRenderEntryList& entries, cCameraView*& camera)
{
    // Leaving here keeps the entries of the last visible collection, as the list is cleared
    // further down.
    if (GetProperties().HasFlag(ofHidden) || GetTransform().GetEffectiveAlpha() <= 0.0001f)
        return;
    entries.push_back(cRenderEntry{this, camera, 0});
    m_entries.clear();
    for (cGameObject* child : GetChildren())
        if (child->IsVisible())
            child->CollectRenderables(m_entries, camera);
    // The renderer's draw order; equal entries keep the order of the tree.
    std::stable_sort(m_entries.begin(), m_entries.end(), &cGameObjectRenderer::DrawsBefore);
    // The inverse matrix and the offset switch are inputs of Build(), so they are set first.
    // Draw() supplies the matching world matrix.
    m_geometry.SetInverseWorld(GetTransform().GetInverseWorld());
    m_geometry.SetApplyOffsets(m_textureUpdate);
    m_geometry.Build(m_entries, entries);
}
