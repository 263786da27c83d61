#pragma once
// "flash": a model that blinks. It shows for "visible_time" seconds, hides
// for a random time between "random_min" and "random_max", and repeats; with
// "manual" it stays hidden after a showing until "show_model" is set.

#include "scene/cGameObject.h"
#include "scene/cModelComponent.h"

#include <string>

class cGameFlash : public cGameObject
{
public:
    cGameFlash(const std::string& name, cGameObject* parent);
    ~cGameFlash() override;

    const char* GetTypeName() const override { return "flash"; }
    void Update(float dt) override;

    // Shows the model now for the visible time.
    void ShowModel(const std::string& = std::string());

    bool IsShown() const { return m_shown; }
    float GetTimer() const { return m_timer; }
    cModelComponent& GetModelComponent() { return m_model; }

private:
    void ShowColour();

    cModelComponent m_model;
    float m_timer = 0.0f;
    float m_visibleTime = 0.3f;
    float m_randomMin = 5.0f;
    float m_randomMax = 10.0f;
    bool m_shown = true;
    bool m_manual = false;
};
