/*
 * Walks a component's model part by part and looks up the texture of each stage again by its name.
 */
#include "scene/cGameComponent.h"

#include "resources/cResourceManager.h"
#include "scene/ModelPartsView.h"

void cGameComponent::ReloadTextures()
{
    iModelParts* parts = GetModelParts(GetModelInstance());
    if (!parts)
        return;
    for (int part = 0; part < parts->GetPartCount(); ++part)
    {
        if (!parts->HasMaterial(part))
            continue;
        for (int stage = 0; stage < parts->GetStageCount(part); ++stage)
        {
            // The lookup's reference is dropped once the stage holds its own.
            cResource* texture = cResourceManager::FindTexture(parts->GetStageName(part, stage));
            // A texture that is not found is passed on as null, and then there is no reference to
            // drop.
            parts->SetStageTexture(part, stage, texture);
            if (texture)
                texture->Release();
        }
    }
}
