/*
 * Connects a particle component to a scene object: two bound string properties pass names straight
 * to the component, while a third is read from the property store once loading ends.
 */
#include "scene/cGameEmitter.h"

#include "foundation/PropertyBinding.h"
#include "foundation/StringUtils.h"

cGameEmitter::cGameEmitter(const std::string& name, cGameObject* parent) : cGameObject(name, parent)
{
    m_emitter.SetOwner(this);
    SetComponent(&m_emitter);
    cBindingTable& bindings = GetProperties().GetBindings();
    BindStringPropertyMethods(bindings, "emitter", this, nullptr, &cGameEmitter::SetEmitterName);
    BindStringPropertyMethods(bindings, "shader", this, nullptr, &cGameEmitter::SetShaderName);
}

cGameEmitter::~cGameEmitter()
{
    // The component is a member and is destroyed before the base class, so the base must drop its
    // pointer first.
    SetComponent(nullptr);
}

void cGameEmitter::OnLoaded()
{
    const std::string levels = GetStringProperty(this, "sim_over_parent");
    if (!levels.empty())
        m_emitter.SetSimOverParent(true, ParseInt(levels));
}
