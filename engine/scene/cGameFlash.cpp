/*
 * Blinks a model by switching the alpha of its object's colour from a countdown. Update flips the
 * shown state when the timer falls below zero and sets the next duration, while ShowModel starts a
 * showing at any moment.
 */
#include "scene/cGameFlash.h"

#include "foundation/MathUtils.h"
#include "foundation/PropertyBinding.h"

cGameFlash::cGameFlash(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_model.SetOwner(this);
    SetComponent(&m_model);
    cBindingTable& bindings = GetProperties().GetBindings();
    BindFloatProperty(bindings, "visible_time", m_visibleTime);
    BindFloatProperty(bindings, "random_min", m_randomMin);
    BindFloatProperty(bindings, "random_max", m_randomMax);
    BindBoolProperty(bindings, "manual", m_manual);
    BindStringPropertyMethods(bindings, "show_model", this, nullptr, &cGameFlash::ShowModel);
}

cGameFlash::~cGameFlash()
{
    GetProperties().ClearBindings();
    SetComponent(nullptr);
}

void cGameFlash::ShowColour()
{
    GetTransform().SetColor(1.0f, 1.0f, 1.0f, m_shown ? 1.0f : 0.0f);
}

void cGameFlash::Update(float dt)
{
    m_timer -= dt;
    // The timer starts at 0 with the model shown, so unless ShowModel ran first, the first Update
    // with a positive dt hides it.
    if (m_timer < 0.0f)
    {
        // In manual mode this step can only hide, so a hidden flash just restarts its wait.
        m_shown = m_manual ? false : !m_shown;
        if (m_shown)
            m_timer = m_visibleTime;
        else
            m_timer = m_randomMin < m_randomMax ? m_randomMin + RandomUnit() * (m_randomMax - m_randomMin) : m_randomMin;
        ShowColour();
    }
    cGameObject::Update(dt);
}

void cGameFlash::ShowModel(const std::string&)
{
    m_timer = m_visibleTime;
    m_shown = true;
    ShowColour();
}
