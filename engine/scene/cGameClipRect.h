#pragma once
// "clip_rect": draws nothing itself and limits the drawing of its subtree to
// the screen rectangle under its own world box. Every entry collected below
// it carries its own camera, a copy of the camera in force with a scissor
// box; that camera is its child "camera".

#include <memory>
#include <string>

#include "scene/cGameObject.h"
#include "scene/cModelComponent.h"

class cGameCamera;

class cGameClipRect : public cGameObject
{
public:
    cGameClipRect(const std::string& name, cGameObject* parent);
    ~cGameClipRect() override;

    const char* GetTypeName() const override { return "clip_rect"; }
    void Draw() override {}
    void CollectRenderables(cRenderEntryList& entries, cCameraView*& camera) override;

    cGameCamera* GetCamera() const { return m_camera; }

private:
    std::unique_ptr<cModelComponent> m_model;
    cGameCamera* m_camera = nullptr;  // a child, deleted with the others
};
