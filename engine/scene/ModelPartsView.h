#pragma once
// What the component base needs of a model instance (its parts, their
// materials and texture stages) for ReloadTextures and the opaque property.
// The view presents the model library's instances; a test may install its
// own, for stand-in instances.

#include <cstdint>
#include <string>

class cModelInstance;
class cResource;

class iModelParts
{
public:
    virtual ~iModelParts() = default;
    virtual int GetPartCount() const = 0;
    // False for a part without material.
    virtual bool HasMaterial(int part) const = 0;
    virtual int GetStageCount(int part) const = 0;
    // Name of the stage's texture resource; empty when it has none.
    virtual std::string GetStageName(int part, int stage) const = 0;
    // Takes its own reference to the texture (null allowed) and releases the old one;
    // the stage's device texture follows the resource.
    virtual void SetStageTexture(int part, int stage, cResource* texture) = 0;
    virtual void SetMaterialFlags(int part, uint32_t bits, bool on) = 0;
};

using ModelPartsViewFn = iModelParts* (*)(cModelInstance* instance);
// Null puts the view of the model library's instances back.
void SetModelPartsView(ModelPartsViewFn view);
// Null for a null instance. The view answers until the next call on the
// same thread.
iModelParts* GetModelParts(cModelInstance* instance);
