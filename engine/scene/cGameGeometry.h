#pragma once
// "geometry": an object that shows one model through its own model
// component; the base of many game object types.

#include "scene/cGameObject.h"
#include "scene/cModelComponent.h"

#include <string>

class cGameGeometry : public cGameObject
{
public:
    cGameGeometry(const std::string& name, cGameObject* parent);
    ~cGameGeometry() override;

    const char* GetTypeName() const override { return "geometry"; }
    // Adds an entry only while the model has parts or is still loading its
    // textures; the children are collected either way.
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

    cModelComponent& GetModelComponent() { return m_model; }

protected:
    cModelComponent m_model;
};
