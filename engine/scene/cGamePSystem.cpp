/*
 * Wires the particle component and its two text properties to the scene object and undoes this on
 * destruction.
 */
#include "scene/cGamePSystem.h"

#include "foundation/PropertyBinding.h"

cGamePSystem::cGamePSystem(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_psystem.SetOwner(this);
    SetComponent(&m_psystem);
    SetSortOrder(100);
    cBindingTable& bindings = GetProperties().GetBindings();
    BindStringPropertyMethods(bindings, "particles", this, nullptr, &cGamePSystem::SetParticles);
    BindStringPropertyMethods(bindings, "mode", this, nullptr, &cGamePSystem::SetMode);
}

cGamePSystem::~cGamePSystem()
{
    GetProperties().ClearBindings();
    // Detached here because m_psystem is destroyed before the base class destructor runs.
    SetComponent(nullptr);
}
