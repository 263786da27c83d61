#pragma once
// "anim_button": shows its state by playing the motion and keyframe clip
// "normal", "mouse_over", "pushed" or "disabled" (with variants the state
// name, "_" and the variant number plus 1), only when another one is current.

#include <memory>
#include <string>

#include "scene/cGameButtonBase.h"
#include "scene/cModelComponent.h"

class cGameAnimButton : public cGameButtonBase
{
public:
    cGameAnimButton(const std::string& name, cGameObject* parent);
    ~cGameAnimButton() override;

    const char* GetTypeName() const override { return "anim_button"; }
    void UpdateState() override;

    // The clip of the current state.
    std::string GetStateClip() const;

private:
    std::unique_ptr<cModelComponent> m_model;
};
