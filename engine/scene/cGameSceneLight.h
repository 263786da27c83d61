#pragma once
// "scene_light": a point light of the scene placed by the object. Its
// record sits in the scene manager's light list from construction to
// destruction; each frame the object is collected it takes the object's
// world matrix and is marked used, and the renderer gives used lights one
// of the four device slots.

#include "graphics/cDirectXLight.h"
#include "scene/cGameObject.h"
#include "scene/cGameObjectRenderer.h"

#include <string>

class cGameSceneLight : public cGameObject
{
public:
    cGameSceneLight(const std::string& name, cGameObject* parent);
    ~cGameSceneLight() override;

    const char* GetTypeName() const override { return "scene_light"; }
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

    // "r g b": the diffuse colour with alpha 1.
    void SetDiffuse(const std::string& text);
    cDirectXLight& GetLight() { return m_light.light; }
    // The record in the scene manager's list.
    iSceneLight* GetRecord() { return &m_light; }

private:
    // The list's view of the device light.
    struct cLightRecord : iSceneLight
    {
        void Enable() override { light.Enable(); }
        void Disable() override { light.Disable(); }
        bool HasSlot() const override { return light.GetSlot() >= 0; }
        cDirectXLight light;
    };

    cLightRecord m_light;
};
