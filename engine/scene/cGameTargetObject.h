#pragma once
// "target_object": draws its whole subtree as a few batches through its
// cTargetGeometry. "texture" (read when loading ends) puts every child with
// that texture into one draw call; "texture_update" adds the children's
// texture offsets to the batched coordinates.

#include "scene/cGameObject.h"
#include "scene/cTargetGeometry.h"

#include <cstdint>
#include <string>


class cGameTargetObject : public cGameObject
{
public:
    cGameTargetObject(const std::string& name, cGameObject* parent);

    const char* GetTypeName() const override { return "target_object"; }
    void OnLoaded() override;
    void Draw() override;
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;
    virtual void SetTexture(int32_t format, const std::string& textureName);

    cTargetGeometry& GetGeometry() { return m_geometry; }
    const cRenderEntryList& GetEntries() const { return m_entries; }

private:
    cTargetGeometry m_geometry;
    cRenderEntryList m_entries;
    bool m_textureUpdate = false;
};
